// The File, Edit and Help menu items the window runs: opening pictures,
// saving the code, exporting the preview, the clipboard and the help boxes.
#include "window1.h"

#include "drop_kinds.h"
#include "output_file.h"
#include "picture_data.h"
#include "png_writer.h"
#include "qt_bridge.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QUrl>

#include <future>

namespace monoslate {

namespace {

// The Open dialog's filter: the accepted extensions, in lower and in upper
// case, as dialogs may match names case by case.
QString pictureFilter(const FileType& accepted)
{
    QStringList patterns;
    for (const QString& extension : accepted.extensionList())
        patterns << u'*' + extension << u'*' + extension.toUpper();
    return QStringLiteral("JPEG or PNG pictures (%1)").arg(patterns.join(u' '));
}

// The local file a clipboard names: its first file, or text that is one
// path or file URL of a file that exists.
QString fileOnClipboard(const QMimeData& data)
{
    if (const QString file = FirstFile(data); !file.isEmpty())
        return file;
    const QString text = data.text().trimmed();
    if (text.isEmpty() || text.contains(u'\n'))
        return {};
    const QString path = text.startsWith(QStringLiteral("file:")) ? QUrl(text).toLocalFile() : text;
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

// Reads on a helper thread so that the busy cursor can be shown once the
// reading has taken long enough to notice (at once, for a wait of zero),
// and never flickers for a quick one. Nothing else runs meanwhile: the
// window waits for the result.
PictureReadResult Window1::readWithBusyCursor(std::function<PictureReadResult()> read)
{
    std::future<PictureReadResult> reading = std::async(std::launch::async, std::move(read));
    if (m_seams.busyAfter.count() > 0 && reading.wait_for(m_seams.busyAfter) == std::future_status::ready)
        return reading.get();
    m_seams.setBusy(true);
    const auto notBusy = qScopeGuard([this] { m_seams.setBusy(false); });
    return reading.get();
}

// Picture data dropped or pasted: a new image, or the reason on the status
// line ("The pasted picture is damaged: …").
void Window1::takePictureData(const QMimeData& item, const QString& source)
{
    PictureReadResult read = readWithBusyCursor([data = PictureDataOf(item)] { return ReadPictureData(data); });
    if (!read.picture) {
        QString what = source;
        what[0] = what[0].toUpper();
        showStatus(what + u' ' + ToQString(read.error));
        return;
    }
    takeNewPicture(std::move(*read.picture), source);
}

// A picture file, taken as a drop takes it. Returns why it was refused
// ("photo.jpg is damaged: …"), or an empty text.
QString Window1::takePictureFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    PictureReadResult read = readWithBusyCursor([file = LocalPath(path)] { return ReadPictureFile(file); });
    if (!read.picture)
        return name + u' ' + ToQString(read.error);
    m_lastFolder = QFileInfo(path).absolutePath();
    takeNewPicture(std::move(*read.picture), name);
    return {};
}

int Window1::OpenPictureFiles(const QStringList& paths)
{
    QStringList refusals;
    for (const QString& path : paths) {
        if (QString refusal = takePictureFile(path); !refusal.isEmpty())
            refusals << refusal;
    }
    // Every refusal stays in view, after the last conversion's news.
    if (!refusals.isEmpty())
        showStatus(refusals.join(QStringLiteral("; ")));
    return int(paths.size() - refusals.size());
}

void Window1::FileOpen_Action()
{
    const QStringList paths
        = m_seams.chooseFilesToOpen(this, QStringLiteral("Open Pictures"), m_lastFolder, pictureFilter(m_accepted));
    OpenPictureFiles(paths);
}

// Asks where to write, suggesting the image's name with `suffix` in the last
// folder used, and writes all or nothing, replacing a link that holds the
// name rather than writing through it (as monoslate-cli writes). A failure
// is told in a box: the user must know the file was not written. Returns
// the path written, or an empty text.
QString Window1::writeChosenFile(
    const QString& caption, const QString& suffix, const QString& filter, const std::string& bytes)
{
    const QString image
        = m_imageSelector->currentIndex() < 0 ? QStringLiteral("frame") : m_imageSelector->currentText();
    const QString folder = m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
    const QString path = m_seams.chooseFileToSave(this, caption, QDir(folder).filePath(image + suffix), filter);
    if (path.isEmpty())
        return {};
    if (const std::string error = WriteOutputFiles({{LocalPath(path), bytes}}); !error.empty()) {
        m_seams.showMessage(this, QStringLiteral("Nothing was written.\n") + ToQString(error));
        return {};
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    return QDir::toNativeSeparators(path);
}

void Window1::FileSaveCodeAs_Action()
{
    const QString path = writeChosenFile(QStringLiteral("Save Code As"), QStringLiteral(".h"),
        QStringLiteral("C headers (*.h);;All files (*)"), ToUtf8(m_taData->toPlainText()));
    if (!path.isEmpty())
        showStatus(QStringLiteral("Code saved to %1").arg(path));
}

void Window1::FileExportPng_Action()
{
    if (m_canvasPicture.isNull())
        return;
    const QString path = writeChosenFile(QStringLiteral("Export PNG"), QStringLiteral(".png"),
        QStringLiteral("PNG pictures (*.png)"), BlackAndWhitePng(ToPicture(m_canvasPicture)));
    if (!path.isEmpty())
        showStatus(QStringLiteral("Preview exported to %1").arg(path));
}

void Window1::EditCopyCode_Action()
{
    const QString code = m_taData->toPlainText();
    if (code.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(code);
    showStatus(QStringLiteral("Code copied to the clipboard"));
}

void Window1::EditPastePicture_Action()
{
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    if (held && HasPictureData(*held)) {
        takePictureData(*held, QStringLiteral("the pasted picture"));
        return;
    }
    if (const QString file = held ? fileOnClipboard(*held) : QString(); !file.isEmpty()) {
        if (const QString refusal = takePictureFile(file); !refusal.isEmpty())
            showStatus(refusal);
        return;
    }
    showStatus(QStringLiteral("The clipboard holds no picture"));
}

void Window1::HelpKeyboardShortcuts_Action()
{
    QString rows;
    auto row = [&rows](const QString& keys, const QString& what) {
        rows
            += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
    };
    for (const QMenu* menu : {m_items.FileMenu, m_items.EditMenu, m_items.HelpMenu}) {
        for (const QAction* item : menu->actions()) {
            if (!item->shortcut().isEmpty())
                row(item->shortcut().toString(QKeySequence::NativeText), QString(item->text()).remove(u'&'));
        }
    }
    row(QStringLiteral("Tab, Shift+Tab"), QStringLiteral("Next or previous control (the code area takes no tabs)"));
    row(QStringLiteral("Arrows, Page Up, Page Down"), QStringLiteral("Move the focused slider or popup"));
    m_seams.showInformation(this, QStringLiteral("Keyboard Shortcuts"),
        QStringLiteral("<table cellspacing=\"6\">") + rows + QStringLiteral("</table>"));
}

void Window1::HelpAbout_Action()
{
    m_seams.showInformation(this, QStringLiteral("About Monoslate"),
        QStringLiteral("<h3>Monoslate %1</h3>"
                       "<p>Turns pictures into frames for a 360 × 240 one-bit e-paper display.</p>"
                       "<p>A frame is 10,800 bytes: the columns from the right edge (x = 359) to the left, "
                       "30 bytes a column, the top pixel in the first byte's highest bit; bit 1 is white.<br>"
                       "The partial image is the placed picture alone, row by row, eight pixels a byte; "
                       "bit 1 is black.</p>"
                       "<p>Released under the MIT licence.</p>")
            .arg(QStringLiteral(MONOSLATE_VERSION)));
}

} // namespace monoslate

// The File, Edit and Help menu items the window runs: opening pictures,
// saving the code, exporting the preview, the clipboard and the help boxes.
#include "window1.h"

#include "drop_kinds.h"
#include "picture_data.h"
#include "qt_bridge.h"
#include "text/text.h"
#include "write/write.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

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

// Every read goes beside the window's thread, in order: the window keeps
// repainting and taking input, the status line says what is being read, and
// Esc stops the rest. The busy cursor shows once a batch has taken long
// enough to notice (at once, for a wait of zero), and never flickers for a
// quick one.
void Window1::readPicture(const QString& what, PictureReader::Read read, PictureReader::Then then)
{
    if (m_reading.asked == m_reading.done) {
        m_reading = {};
        m_cancelReading->setEnabled(true);
        if (m_seams.busyAfter.count() <= 0) {
            m_seams.setBusy(m_reading.busyShown = true);
        } else {
            QTimer::singleShot(m_seams.busyAfter, this, [this] {
                if (isReading() && !m_reading.busyShown)
                    m_seams.setBusy(m_reading.busyShown = true);
            });
        }
    }
    ++m_reading.asked;
    m_reading.names << what;
    m_reader.enqueue(std::move(read), [this, then = std::move(then)](Result<SourcePicture> result) {
        ++m_reading.done;
        then(std::move(result));
        if (m_reading.done == m_reading.asked)
            readingDone();
        else
            showReading();
    });
    showReading();
}

// "Reading photo.jpg… (3 of 34; Esc stops)".
void Window1::showReading()
{
    if (m_reading.done == m_reading.asked)
        return;
    const QString count
        = m_reading.asked > 1 ? QStringLiteral("%1 of %2; ").arg(m_reading.done + 1).arg(m_reading.asked) : QString();
    showStatus(QStringLiteral("Reading %1… (%2Esc stops)").arg(m_reading.names.value(m_reading.done), count));
}

void Window1::readingDone()
{
    m_cancelReading->setEnabled(false);
    if (m_reading.busyShown)
        m_seams.setBusy(false);
    // Every refusal stays in view, after the last conversion's news, and
    // how many of a batch did convert.
    if (!m_reading.refusals.isEmpty()) {
        const qsizetype converted = m_reading.asked - m_reading.refusals.size();
        showStatus((m_reading.asked > 1 ? QStringLiteral("%1 of %2 converted; ").arg(converted).arg(m_reading.asked)
                                        : QString())
            + m_reading.refusals.join(QStringLiteral("; ")));
    }
    m_reading = {};
}

void Window1::cancelReading()
{
    if (!isReading())
        return;
    const int done = m_reading.done, asked = m_reading.asked;
    m_reader.cancel();
    QStringList refusals = m_reading.refusals;
    readingDone();
    showStatus(QStringLiteral("Stopped reading: %1 of %2 read").arg(done).arg(asked)
        + (refusals.isEmpty() ? QString() : QStringLiteral("; ") + refusals.join(QStringLiteral("; "))));
}

// Picture data dropped or pasted: a new image, or the reason on the status
// line ("The pasted picture is damaged: …"). The data is taken here, on the
// window's thread, as the clipboard may have to be asked for it.
void Window1::takePictureData(const QMimeData& item, const QString& source)
{
    const auto carried = std::make_shared<const PictureData>(PictureDataOf(item));
    readPicture(
        source, [carried, target = readTarget()] { return ReadPictureData(*carried, target); },
        [this, source, carried](Result<SourcePicture> read) {
            if (!read) {
                QString what = source;
                what[0] = what[0].toUpper();
                m_reading.refusals << what + u' ' + ToQString(read.error());
                return;
            }
            // Picture data of another kind (a bitmap) is taken whole: nothing
            // to read again.
            takeNewPicture(std::move(*read), source, {{}, carried->bytes.isEmpty() ? nullptr : carried});
        });
}

void Window1::OpenPictureFiles(const QStringList& paths)
{
    QList<QByteArray> local;
    for (const QString& path : paths)
        local << QFile::encodeName(path);
    OpenPictureFiles(local);
}

void Window1::OpenPictureFiles(const QList<QByteArray>& localPaths)
{
    for (const QByteArray& path : localPaths) {
        const QString shown = QFile::decodeName(path);
        const QString name = QFileInfo(shown).fileName();
        readPicture(
            name,
            [read = m_seams.readPictureFile, file = path.toStdString(), target = readTarget()] {
                return read(file, target);
            },
            [this, name, shown, path](Result<SourcePicture> read) {
                if (!read) {
                    m_reading.refusals << name + u' ' + ToQString(read.error());
                    return;
                }
                m_lastFolder = QFileInfo(shown).absolutePath();
                takeNewPicture(std::move(*read), name, {path, nullptr});
            });
    }
}

void Window1::FileOpen_Action()
{
    const QStringList paths
        = m_seams.chooseFilesToOpen(this, QStringLiteral("Open Pictures"), m_lastFolder, pictureFilter(m_accepted));
    OpenPictureFiles(paths);
}

// A code area that does not hold exactly one frame's bytes would give
// firmware a damaged frame (a compiler pads a short array with zeros): the
// user is told, and asked.
bool Window1::confirmWholeFrame(const QString& proceed)
{
    const ParsedFrame parsed = ParseCodeText(ToUtf8(m_taData->toPlainText()), panelFormat());
    if (parsed.frame)
        return true;
    return m_seams.confirm(this,
        ToQString(ByteCountMessage(parsed.tokenCount, FrameByteCount(panelFormat())))
            + QStringLiteral("\n\nFirmware built from this text would show a damaged frame."),
        proceed);
}

// What was written or copied is kept: the code area's edits, and the image
// it shows.
void Window1::markKept()
{
    m_taData->markSaved();
    // The image is kept when the code written is its own, not the user's
    // edit of it.
    if (m_imageSelector->currentIndex() >= 0
        && m_state.Images.code(m_imageSelector->currentText()) == m_taData->toPlainText())
        m_state.Images.markKept(m_imageSelector->currentText());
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
    if (const Result<void> written = WriteOutputFiles({{LocalPath(path), bytes}}); !written) {
        m_seams.showMessage(this, QStringLiteral("Nothing was written.\n") + ToQString(written.error()));
        return {};
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    return QDir::toNativeSeparators(path);
}

void Window1::FileSaveCodeAs_Action()
{
    saveCode();
}

// Returns whether the code was written.
bool Window1::saveCode()
{
    finishSearch();
    if (!confirmWholeFrame(QStringLiteral("Save anyway")))
        return false;
    const QString path = writeChosenFile(QStringLiteral("Save Code As"), QStringLiteral(".h"),
        QStringLiteral("C headers (*.h);;All files (*)"), ToUtf8(m_taData->toPlainText()));
    if (path.isEmpty())
        return false;
    markKept();
    showStatus(QStringLiteral("Code saved to %1").arg(path));
    return true;
}

void Window1::FileExportPng_Action()
{
    finishSearch();
    if (m_canvasPicture.isNull())
        return;
    const QString path = writeChosenFile(QStringLiteral("Export PNG"), QStringLiteral(".png"),
        QStringLiteral("PNG pictures (*.png)"), PreviewPng(ToPicture(m_canvasPicture)));
    if (path.isEmpty())
        return;
    if (m_imageSelector->currentIndex() >= 0)
        m_state.Images.markKept(m_imageSelector->currentText());
    showStatus(QStringLiteral("Preview exported to %1").arg(path));
}

void Window1::EditCopyCode_Action()
{
    finishSearch();
    const QString code = m_taData->toPlainText();
    if (code.isEmpty() || !confirmWholeFrame(QStringLiteral("Copy anyway")))
        return;
    QGuiApplication::clipboard()->setText(code);
    markKept();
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
        OpenPictureFiles(QStringList{file});
        return;
    }
    showStatus(QStringLiteral("The clipboard holds no picture"));
}

void Window1::EditStampText_Action()
{
    if (m_canvasPicture.isNull()) {
        showStatus(QStringLiteral("There is no frame to stamp on yet"));
        return;
    }
    const QString text
        = m_seams.askForText(this, QStringLiteral("Stamp Text"), QStringLiteral("Text to stamp on the frame:"));
    // Where a drop near the frame's top-left corner would put it.
    if (!text.isEmpty())
        stampText(text, QPoint(8, 8));
}

void Window1::closeEvent(QCloseEvent* event)
{
    finishSearch();
    QStringList lost;
    if (m_taData->hasUnsavedEdits())
        lost << QStringLiteral("the code area holds edits that were not saved or copied");
    const QStringList images = m_state.Images.unkept();
    if (!images.isEmpty()) {
        QStringList named;
        for (const QString& name : images.mid(0, 5)) {
            const QString label = m_state.Images.label(name);
            named << (label.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, label));
        }
        if (images.size() > 5)
            named << QStringLiteral("%1 more").arg(images.size() - 5);
        lost << named.join(QStringLiteral(", "))
                + (images.size() == 1 ? QStringLiteral(" was not saved, copied or exported since it last changed")
                                      : QStringLiteral(" were not saved, copied or exported since they last changed"));
    }
    if (lost.isEmpty()) {
        event->accept();
        return;
    }
    // Save… writes the code area: offered when that keeps something.
    const QString shown = m_imageSelector->currentIndex() < 0 ? QString() : m_imageSelector->currentText();
    const bool offerSave = m_taData->hasUnsavedEdits() || (!shown.isEmpty() && images.contains(shown));
    const QString message = QStringLiteral("Quitting now loses work:\n• ") + lost.join(QStringLiteral("\n• "))
        + (offerSave ? QStringLiteral("\n\nSave the code area's text (%1) first?")
                           .arg(shown.isEmpty() ? QStringLiteral("as shown") : shown)
                     : QStringLiteral("\n\nTo keep them, choose each image and save, copy or export it."));
    switch (m_seams.askBeforeQuit(this, message, offerSave)) {
    case WindowSeams::QuitAnswer::Save: event->setAccepted(saveCode()); return;
    case WindowSeams::QuitAnswer::Discard: event->accept(); return;
    case WindowSeams::QuitAnswer::Cancel: event->ignore(); return;
    }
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
            QStringList keys;
            for (const QKeySequence& key : item->shortcuts())
                keys << key.toString(QKeySequence::NativeText);
            if (!keys.isEmpty())
                row(keys.join(QStringLiteral(", ")), QString(item->text()).remove(u'&'));
        }
    }
    row(m_cancelReading->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Stop reading pictures"));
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

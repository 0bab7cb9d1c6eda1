/*
 * Runs the window's dialogs for opening and saving, and works out what quitting would lose.
 * Dialogs and messages go through the WindowSeams reference, which must outlive the Files object.
 * Opening and saving share m_lastFolder: openedFrom() and a successful write() set it, and the
 * next dialog starts there. SaveFilter, AskBeforeQuit and FileOnClipboard are static and work from
 * their arguments, without that state.
 */
#include "files/files.h"

#include "drops/drop_kinds.h"
#include "library/image_library.h"
#include "qt_bridge.h"
#include "text/text.h"
#include "write/write.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace monoslate {

namespace {

// A filter's patterns for extensions, in lower and in upper case, as
// dialogs may match names case by case.
QString patternsOf(const QStringList& extensions)
{
    QStringList patterns;
    // ".png" gives "*.png *.PNG"; a name in mixed case, such as "a.Png", fits neither pattern
    // where the dialog minds case.
    for (const QString& extension : extensions)
        patterns << u'*' + extension << u'*' + extension.toUpper();
    return patterns.join(u' ');
}

// The Open dialog's filters: every picture first, then each format.
QString pictureFilter(const FileType& accepted)
{
    QStringList filters{QStringLiteral("Pictures (%1)").arg(patternsOf(accepted.extensionList()))};
    for (const PictureFormat& format : accepted.formats)
        filters << QStringLiteral("%1 (%2)").arg(format.name, patternsOf(format.extensions.split(u';')));
    // Two semicolons part the filters in Qt's dialogs, while the patterns within one filter are
    // parted by spaces.
    return filters.join(QStringLiteral(";;"));
}

} // namespace

Files::Files(FileType accepted, WindowSeams& seams) : m_accepted(std::move(accepted)), m_seams(seams) {}

QStringList Files::chooseToOpen(QWidget* parent) const
{
    return m_seams.chooseFilesToOpen(parent, QStringLiteral("Open Pictures"), m_lastFolder, pictureFilter(m_accepted));
}

void Files::openedFrom(const QString& path)
{
    m_lastFolder = QFileInfo(path).absolutePath();
}

bool Files::confirmWholeFrame(
    QWidget* parent, const QString& code, const FrameFormat& format, Target target, const QString& proceed)
{
    // The code is parsed by the rules of the target's own language, so the same text can hold a
    // whole frame for one target and not for another. A whole frame goes on without a question;
    // otherwise the message gives the count found beside the count the format needs.
    const ParsedFrame parsed = ParseTargetText(ToUtf8(code), format, target);
    if (parsed.frame)
        return true;
    return m_seams.confirm(parent,
        ToQString(ByteCountMessage(parsed.tokenCount, FrameByteCount(format)))
            + QStringLiteral("\n\nFirmware built from this text would show a damaged frame."),
        proceed);
}

std::optional<QString> Files::write(QWidget* parent, const QString& caption, const QString& image,
    const QString& suffix, const QString& filter, const std::string& bytes)
{
    // Before anything has been opened or written there is no last folder, and the dialog starts in
    // the home folder.
    const QString folder = m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
    const QString name = image.isEmpty() ? QStringLiteral("frame") : image;
    const QString path = m_seams.chooseFileToSave(parent, caption, QDir(folder).filePath(name + suffix), filter);
    // An empty path means the dialog was cancelled: nothing is written and no message is shown,
    // yet the caller gets the same empty result as after a failure.
    if (path.isEmpty())
        return std::nullopt;
    if (const Result<void> written = WriteOutputFiles({{LocalPath(path), bytes}}); !written) {
        m_seams.showMessage(parent, QStringLiteral("Nothing was written.\n") + ToQString(written.error()));
        return std::nullopt;
    }
    // Set only once the write has succeeded, so a cancelled or failed save leaves the folder as it
    // was.
    m_lastFolder = QFileInfo(path).absolutePath();
    return QDir::toNativeSeparators(path);
}

QString Files::SaveFilter(Target target)
{
    const QString extension = ToQString(ExtensionOf(target));
    QString kind;
    // The language picks the wording and the target's extension the pattern. Binary covers several
    // targets, so these are told apart by the target itself, and C by whether the extension is
    // ".c".
    switch (LanguageOf(target)) {
    case Language::Python: kind = QStringLiteral("Python modules"); break;
    case Language::Rust: kind = QStringLiteral("Rust sources"); break;
    case Language::Binary:
        kind = target == Target::Bmp ? QStringLiteral("BMP pictures")
            : target == Target::Raw  ? QStringLiteral("Raw frames")
                                     : QStringLiteral("LVGL image files");
        break;
    case Language::C: kind = extension == u".c" ? QStringLiteral("C sources") : QStringLiteral("C headers"); break;
    }
    return QStringLiteral("%1 (*%2);;All files (*)").arg(kind, extension);
}

Files::QuitQuestion Files::AskBeforeQuit(bool unsavedCode, const ImageLibrary& images, const QString& shown)
{
    QStringList lost;
    if (unsavedCode)
        lost << QStringLiteral("the code area holds edits that were not saved or copied");
    const QStringList unkept = images.unkept();
    if (!unkept.isEmpty()) {
        QStringList named;
        // At most five images are named, to keep the question short: with seven unkept, five names
        // are followed by "2 more".
        for (const QString& name : unkept.mid(0, 5)) {
            const QString label = images.label(name);
            named << (label.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, label));
        }
        if (unkept.size() > 5)
            named << QStringLiteral("%1 more").arg(unkept.size() - 5);
        // The verb follows the number of unkept images, not the number of entries listed.
        lost << named.join(QStringLiteral(", "))
                + (unkept.size() == 1 ? QStringLiteral(" was not saved, copied or exported since it last changed")
                                      : QStringLiteral(" were not saved, copied or exported since they last changed"));
    }
    if (lost.isEmpty())
        return {};
    // Save… writes the code area: offered when that keeps something.
    const bool offerSave = unsavedCode || (!shown.isEmpty() && unkept.contains(shown));
    // Each loss gets its own bullet. The ending either offers to save the code area or, when
    // saving it would keep nothing, tells how to keep the images.
    const QString message = QStringLiteral("Quitting now loses work:\n• ") + lost.join(QStringLiteral("\n• "))
        + (offerSave ? QStringLiteral("\n\nSave the code area's text (%1) first?")
                           .arg(shown.isEmpty() ? QStringLiteral("as shown") : shown)
                     : QStringLiteral("\n\nTo keep them, choose each image and save, copy or export it."));
    return {message, offerSave};
}

QString Files::FileOnClipboard(const QMimeData& data)
{
    // A file given as a URL goes before text, and is returned without a look at whether it exists;
    // only a path read from text is checked on disk.
    if (const QString file = FirstFile(data); !file.isEmpty())
        return file;
    const QString text = data.text().trimmed();
    // Trimming comes first, so a path copied with a trailing line feed still counts as one line.
    if (text.isEmpty() || text.contains(u'\n'))
        return {};
    const QString path = text.startsWith(QStringLiteral("file:")) ? QUrl(text).toLocalFile() : text;
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace monoslate

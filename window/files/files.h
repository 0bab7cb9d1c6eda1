#pragma once

#include "file_type.h"
#include "values/frame_format.h"
#include "values/target.h"
#include "window_seams.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <string>

class QMimeData;
class QWidget;

namespace monoslate {

class ImageLibrary;

// The window's files: which pictures to open, where the code and the preview
// are written (all or nothing, in the folder last used), and what quitting
// would lose.
class Files {
public:
    Files(FileType accepted, WindowSeams& seams);

    // The picture files the user chooses to open; none when cancelled.
    QStringList chooseToOpen(QWidget* parent) const;
    // A picture was opened from `path`: its folder is the one used last.
    void openedFrom(const QString& path);

    // Code that does not hold exactly one frame's bytes (read as the target's
    // text) would give firmware a damaged frame (a compiler pads a short array
    // with zeros): the user is told, and asked. Returns whether to go on.
    bool confirmWholeFrame(
        QWidget* parent, const QString& code, const FrameFormat& format, Target target, const QString& proceed);

    // Asks where to write, suggesting `image` (or "frame") with `suffix` in
    // the last folder used, and writes all or nothing, replacing a link
    // that holds the name rather than writing through it (as monoslate-cli
    // writes). A failure is told in a box: the user must know the file was
    // not written. Gives the path written; none when nothing was.
    std::optional<QString> write(QWidget* parent, const QString& caption, const QString& image, const QString& suffix,
        const QString& filter, const std::string& bytes);

    // The Save dialog's filter for what a target writes: "C headers (*.h)",
    // "Python modules (*.py)", "BMP pictures (*.bmp)", …, then all files.
    static QString SaveFilter(Target target);

    // What quitting now would lose, and whether saving the code area would
    // keep some of it: the question to ask, empty when nothing is lost.
    struct QuitQuestion {
        QString message;
        bool offerSave = false;
    };
    static QuitQuestion AskBeforeQuit(bool unsavedCode, const ImageLibrary& images, const QString& shown);

    // The local file a clipboard names: its first file, or text that is one
    // path or file URL of a file that exists.
    static QString FileOnClipboard(const QMimeData& data);

private:
    FileType m_accepted;
    WindowSeams& m_seams;
    QString m_lastFolder; // where the last file was opened or written
};

} // namespace monoslate

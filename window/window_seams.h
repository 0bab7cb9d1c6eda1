#pragma once

#include "read/read.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QDrag;
class QWidget;

namespace monoslate {

// The most pixels of an animation's frames the window reads to show them
// (four bytes a pixel): past it, the first frames up to it.
inline constexpr std::int64_t kShownAnimationBytes = std::int64_t(256) << 20;

// What the window does that would block or depend on the outside world: the
// modal boxes and file dialogs, the drag loop, the busy cursor and
// reading picture files. Tests replace them.
struct WindowSeams {
    std::function<void(QWidget* parent, const QString& message)> showMessage;
    // A question with two answers: `proceed` ("Save anyway") or Cancel,
    // which is the default. Returns whether the user chose to proceed.
    std::function<bool(QWidget* parent, const QString& message, const QString& proceed)> confirm;
    // Before quitting with unsaved work: Save… (when `offerSave`), Discard or
    // Cancel (the default).
    enum class QuitAnswer { Save, Discard, Cancel };
    std::function<QuitAnswer(QWidget* parent, const QString& message, bool offerSave)> askBeforeQuit;
    // A panel size of the user's, starting from `current`; nothing when the
    // user cancels.
    std::function<std::optional<QSize>(QWidget* parent, QSize current)> askForPanelSize;
    // A line of text to stamp on the frame; nothing when the user cancels.
    std::function<QString(QWidget* parent, const QString& caption, const QString& label)> askForText;
    // A box with a title and rich text (About, Keyboard Shortcuts).
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showInformation;
    // The files to open, none when the user cancels. `filter` as QFileDialog
    // takes it.
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>
        chooseFilesToOpen;
    // The file to write, the user having agreed to replace it if it exists;
    // an empty text when the user cancels. `suggested` is a path, whose
    // suffix is added to a name typed without one.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)>
        chooseFileToSave;
    // Runs a drag to its end; returns what the target did (IgnoreAction:
    // nothing took it).
    std::function<Qt::DropAction(QDrag* drag)> runDrag;
    // Shows or hides the busy cursor; shown only once a file has taken
    // `busyAfter` to read.
    std::function<void(bool busy)> setBusy;
    std::chrono::milliseconds busyAfter{100};
    // Reads a picture file (a system file name) for a panel and turn, an
    // animation with its frames; called beside the window's thread.
    std::function<Result<SourcePicture>(const std::string& path, const ReadTarget& target)> readPictureFile;

    // Modal Qt boxes and file dialogs, QDrag::exec, the
    // application's override cursor and the core's picture reader.
    static WindowSeams Standard();
};

} // namespace monoslate

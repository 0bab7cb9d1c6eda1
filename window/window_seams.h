#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QDrag;
class QWidget;

namespace monoslate {

// What the window does that would block or depend on the outside world: the
// modal boxes and file dialogs, the drag loop, the clock and the busy
// cursor. Tests replace them.
struct WindowSeams {
    std::function<void(QWidget* parent, const QString& message)> showMessage;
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
    std::function<void(QDrag* drag)> runDrag;
    std::function<QDateTime()> now;
    // Shows or hides the busy cursor; shown only once a file has taken
    // `busyAfter` to read.
    std::function<void(bool busy)> setBusy;
    std::chrono::milliseconds busyAfter{100};

    // Modal Qt boxes and file dialogs, QDrag::exec, the local clock and the
    // application's override cursor.
    static WindowSeams Standard();
};

} // namespace monoslate

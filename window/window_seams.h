#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class QDrag;
class QWidget;

namespace monoslate {

// What the window does that would block or depend on the outside world: the
// modal message box, the drag loop and the clock. Tests replace them.
struct WindowSeams {
    std::function<void(QWidget* parent, const QString& message)> showMessage;
    std::function<void(QDrag* drag)> runDrag;
    std::function<QDateTime()> now;

    // A modal QMessageBox, QDrag::exec and the local clock.
    static WindowSeams Standard();
};

} // namespace monoslate

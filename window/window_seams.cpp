#include "window_seams.h"

#include <QDrag>
#include <QMessageBox>

namespace monoslate {

WindowSeams WindowSeams::Standard()
{
    WindowSeams seams;
    seams.showMessage = [](QWidget* parent, const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Monoslate"), message, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText); // a note's "<b>" is shown, not obeyed
        box.exec();
    };
    seams.runDrag = [](QDrag* drag) { drag->exec(Qt::CopyAction); };
    seams.now = [] { return QDateTime::currentDateTime(); };
    return seams;
}

} // namespace monoslate

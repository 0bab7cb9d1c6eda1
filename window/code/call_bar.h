#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QPushButton;

namespace monoslate {

// The row under the code area: the call that draws the code's frame with
// its target's library, and a button that copies it. Monoslate's own arrays
// have no call: the row says how to get one.
class CallBar : public QObject {
    Q_OBJECT
public:
    // The controls are the window's to place, and to own.
    explicit CallBar(QObject* parent);

    // Shows a call, a statement a line; none when empty.
    void show(const QString& call);
    const QString& call() const { return m_call; }

    QLabel* lbCall = nullptr;
    QPushButton* pbCopyCall = nullptr;

private:
    QString m_call;
};

} // namespace monoslate

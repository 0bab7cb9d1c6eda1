#pragma once

#include <QLineEdit>

#include <functional>

namespace monoslate {

// A note field placed by a click on the canvas. It opens with "Text" in
// 12-point Courier, selects its text whenever it takes the focus, and shows
// its text in a message box when the focus moves from it to another control
// of the window. Enter stamps its text (`stamped`) and closes it; Esc, or
// the focus leaving it empty, closes it.
class TextAdder : public QLineEdit {
    Q_OBJECT
public:
    using ShowMessage = std::function<void(QWidget* parent, const QString& message)>;

    TextAdder(QWidget* parent, ShowMessage showMessage);

    // Hides the field and deletes it once control returns to the event loop.
    void close();

signals:
    void stamped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Event_Opening();
    void Event_FocusReceived();
    void Event_FocusLost();

    ShowMessage m_showMessage;
    bool m_closing = false;
};

} // namespace monoslate

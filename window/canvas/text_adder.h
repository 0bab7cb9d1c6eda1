#pragma once

#include <QLineEdit>

#include <functional>

namespace monoslate {

// A note field placed by a click on the canvas. It opens with "Text" in
// 12-point Courier, selects its text whenever it takes the focus, and shows
// its text in a message box when the focus moves from it to another control
// of the window. Nothing reads it otherwise.
class TextAdder : public QLineEdit {
    Q_OBJECT
public:
    using ShowMessage = std::function<void(QWidget* parent, const QString& message)>;

    TextAdder(QWidget* parent, ShowMessage showMessage);

protected:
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
};

} // namespace monoslate

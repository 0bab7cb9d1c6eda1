#include "canvas/text_adder.h"

#include "canvas/dropped_text.h"
#include "drops/drop_kinds.h"

#include <QApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace monoslate {

TextAdder::TextAdder(QWidget* parent, ShowMessage showMessage)
    : QLineEdit(parent), m_showMessage(std::move(showMessage))
{
    Event_Opening();
}

void TextAdder::Event_Opening()
{
    setText(QStringLiteral("Text"));
    QFont courier = FontForName(QStringLiteral("Courier"), 12);
    courier.setPointSize(12);
    setFont(courier);
}

void TextAdder::Event_FocusReceived()
{
    selectAll();
}

void TextAdder::Event_FocusLost()
{
    m_showMessage(window(), text());
}

void TextAdder::close()
{
    // Hiding moves the focus on; a closing field shows no message.
    m_closing = true;
    hide();
    deleteLater();
}

void TextAdder::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!text().isEmpty())
            emit stamped(text());
        close();
        return;
    case Qt::Key_Escape: close(); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void TextAdder::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    Event_FocusReceived();
}

// Text dragged in from another program is copied, never moved out of it.
void TextAdder::dragEnterEvent(QDragEnterEvent* event)
{
    QLineEdit::dragEnterEvent(event);
    if (event->isAccepted() && event->source() != this)
        AnswerCopy(event);
}

void TextAdder::dragMoveEvent(QDragMoveEvent* event)
{
    QLineEdit::dragMoveEvent(event);
    if (event->isAccepted() && event->source() != this)
        AnswerCopy(event);
}

void TextAdder::dropEvent(QDropEvent* event)
{
    const bool outside = event->source() != this;
    QLineEdit::dropEvent(event);
    if (event->isAccepted() && outside)
        AnswerCopy(event);
}

void TextAdder::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Qt has already given the focus to its new holder. Only a move to
    // another control of this window shows the text: the message box itself,
    // a menu or another window taking the focus must not start a cascade.
    const QWidget* next = QApplication::focusWidget();
    if (m_closing || event->reason() == Qt::PopupFocusReason || !next || next == this || next->window() != window())
        return;
    if (text().isEmpty()) {
        close();
        return;
    }
    Event_FocusLost();
}

} // namespace monoslate

#include "code/find_field.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace monoslate {

FindField::FindField(QPlainTextEdit* code) : m_code(code)
{
    setObjectName(QStringLiteral("findField"));
    setPlaceholderText(QStringLiteral("Find in the code"));
    setAccessibleName(QStringLiteral("Find in the code"));
    setToolTip(QStringLiteral("Enter finds the next, Shift+Enter the one before, Esc goes back to the code"));
    setClearButtonEnabled(true);
    hide();
    // Each letter typed finds again from where the match starts.
    connect(this, &QLineEdit::textEdited, this, [this] { find(false, true); });
}

void FindField::open()
{
    show();
    selectAll();
    setFocus(Qt::ShortcutFocusReason);
}

void FindField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: find(event->modifiers() & Qt::ShiftModifier, false); return;
    case Qt::Key_Escape:
        hide();
        m_code->setFocus(Qt::OtherFocusReason);
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void FindField::find(bool backward, bool fromStart)
{
    if (text().isEmpty())
        return;
    QTextCursor from = m_code->textCursor();
    if (fromStart)
        from.setPosition(from.selectionStart());
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = m_code->document()->find(text(), from, flags);
    if (found.isNull()) {
        // Round from the end to the start, or the other way.
        QTextCursor edge(m_code->document());
        edge.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = m_code->document()->find(text(), edge, flags);
    }
    if (found.isNull()) {
        emit notFound(text());
        return;
    }
    m_code->setTextCursor(found);
    m_code->ensureCursorVisible();
}

} // namespace monoslate

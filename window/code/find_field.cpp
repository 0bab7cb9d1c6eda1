/*
 * Searches the code view's text, ignoring case, and shows a match by selecting it there. That
 * selection is the only search state: the next search, from a typed letter or from Enter, starts
 * at one of its ends, so moving the cursor in the code moves the search too.
 */
#include "code/find_field.h"

#include "code/code_view.h"

#include <QKeyEvent>

namespace monoslate {

FindField::FindField(CodeView* code) : m_code(code)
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
    const QString& code = m_code->text();
    const CodeView::TextCursor at = m_code->textCursor();
    // Round from the end to the start, or the other way.
    qsizetype found = -1;
    if (backward) {
        // A match at the selection's start is the present one, hence one less. At 0 this gives -1,
        // which lastIndexOf would take as the last character, so it is kept from the call.
        const qsizetype before = at.selectionStart() - 1;
        found = before >= 0 ? code.lastIndexOf(text(), before, Qt::CaseInsensitive) : -1;
        if (found < 0)
            found = code.lastIndexOf(text(), -1, Qt::CaseInsensitive);
    } else {
        // With "ab" selected at 0 in "abcab", Enter searches from 2 and finds 3; typing "c"
        // searches from 0 and extends the match to "abc".
        found = code.indexOf(text(), fromStart ? at.selectionStart() : at.selectionEnd(), Qt::CaseInsensitive);
        if (found < 0)
            found = code.indexOf(text(), 0, Qt::CaseInsensitive);
    }
    if (found < 0) {
        emit notFound(text());
        return;
    }
    m_code->setTextCursor({found, found + text().size()});
}

} // namespace monoslate

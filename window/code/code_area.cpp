/*
 * Keeps the user's text within reach of undo while the program writes over it. User edits come
 * from the view through userEdited and become history steps; the program's writes use the view's
 * replacing calls, which skip userEdited, so the code here decides what the history keeps. Two
 * flags steer that: whether the text shown is the user's, and whether the user's text lies one
 * undo away; they are never both true. Pasted and dropped data is first sorted by the window's
 * diversion into inserted, taken or refused.
 */
#include "code/code_area.h"

#include "drops/drop_kinds.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace monoslate {

namespace {

// A text's first and last lines.
QString firstLine(const ViewText& text)
{
    const qsizetype end = text.indexOf(u'\n');
    return text.sliced(0, end < 0 ? text.size() : end);
}

QString lastLine(const ViewText& text)
{
    const qsizetype start = text.lastIndexOf(u'\n') + 1;
    return text.sliced(start, text.size() - start);
}

// Where a position of `before` lands in `after`, a text made from it by
// inserting characters only (line breaking inserts indentation and line
// feeds): the characters of `before` are matched in order.
qsizetype positionAfterInsertions(QStringView before, QStringView after, qsizetype position)
{
    // With "a,b" broken into "a,", a line feed, two spaces and "b", position 2 stays 2, before the
    // break, while position 3 becomes 6, since the search for "b" skips the three inserted
    // characters.
    qsizetype j = 0;
    for (qsizetype i = 0; i < position && i < before.size(); ++i) {
        while (j < after.size() && after[j] != before[i])
            ++j;
        if (j < after.size())
            ++j;
    }
    return j;
}

} // namespace

void CodeArea::setCode(const ViewText& text)
{
    write(text, [&] { replaceAll(text); });
}

void CodeArea::setCode(LinedText text)
{
    const ViewText written = text.text;
    // The lambda moves the text out, which works because write calls it at most once.
    write(written, [&] { replaceAll(std::move(text)); });
}

void CodeArea::write(const ViewText& text, const std::function<void()>& put)
{
    if (m_userText) {
        if (text == content())
            return; // nothing of the user's is replaced
        // The difference is taken before put runs, while the view still holds the user's text.
        m_history.record(Difference(this->text(), text.string()));
        m_userBehind = true;
    } else if (m_userBehind) {
        // Still one step from the user's text, whatever the program wrote since.
        m_history.replaceLast(Difference(Reverted(this->text(), m_history.last()), text.string()));
    } else {
        m_history.clear();
    }
    m_userText = false;
    // Compared before put replaces the content. Both ends must differ: a write that changes the
    // first line alone keeps the cursor and the scroll position.
    const bool fresh = firstLine(text) != firstLine(content()) && lastLine(text) != lastLine(content());
    put();
    if (fresh) {
        // A new text, shown from its start as any new text is.
        setTextCursor({});
        verticalScrollBar()->setValue(0);
    }
    reportHistory();
}

void CodeArea::amendEdit(const QString& text)
{
    // With a step to amend, that step is rebuilt to lead from the text before the user's edit
    // straight to the new text; otherwise the change becomes a step of its own. No edited signal
    // is sent from here.
    if (m_history.canUndo())
        m_history.replaceLast(Difference(Reverted(this->text(), m_history.last()), text));
    else
        m_history.record(Difference(this->text(), text));
    replaceText(0, this->text().size(), text);
    reportHistory();
}

void CodeArea::declareInPlace(const QString& declaration, qsizetype start, qsizetype length)
{
    const QString before = text();
    const QStringView frameList = QStringView(before).sliced(start, length);
    const qsizetype bodyStart = declaration.indexOf(u'\n') + 1;
    // The body runs from after the first line feed to three characters before the end, so the
    // declaration must hold at least those three after its first line.
    const QStringView body = QStringView(declaration).sliced(bodyStart, declaration.size() - bodyStart - 3);
    auto mapped = [&](qsizetype position) {
        // A cursor before the list lands at the body's start, one after it at the end of the
        // list's last character.
        const qsizetype inList = std::clamp<qsizetype>(position - start, 0, frameList.size());
        return bodyStart + positionAfterInsertions(frameList, body, inList);
    };
    // Read before amendEdit, whose replacement of the whole text moves the cursor.
    const TextCursor user = textCursor();
    const int scroll = verticalScrollBar()->value();
    amendEdit(declaration);
    setTextCursor({mapped(user.anchor), mapped(user.position)});
    verticalScrollBar()->setValue(scroll);
    ensureCursorVisible();
}

void CodeArea::userEdited(TextEdit edit)
{
    m_history.record(std::move(edit));
    changedByUser();
}

void CodeArea::changedByUser()
{
    m_userText = true;
    m_userBehind = false;
    m_unsaved = true;
    reportHistory();
    emit edited();
}

void CodeArea::reportHistory()
{
    if (m_history.canUndo() != m_couldUndo)
        emit undoAvailable(m_couldUndo = m_history.canUndo());
    if (m_history.canRedo() != m_couldRedo)
        emit redoAvailable(m_couldRedo = m_history.canRedo());
}

void CodeArea::replay(const TextEdit& edit, bool back)
{
    // Undo swaps the two halves of the edit: for an "x" typed at 5 it takes one character out at 5
    // and puts nothing in, leaving the cursor at 5; redo puts it back and leaves the cursor at 6.
    // Going through replaceText keeps the replay from being recorded as a new step.
    const QString& out = back ? edit.inserted : edit.removed;
    const QString& in = back ? edit.removed : edit.inserted;
    const QScopedValueRollback replaying(m_replaying, true);
    replaceText(edit.position, out.size(), in);
    setTextCursor({edit.position + in.size(), edit.position + in.size()});
    changedByUser();
}

void CodeArea::undo()
{
    if (m_history.canUndo())
        replay(m_history.undo(), true);
    reportHistory();
}

void CodeArea::redo()
{
    if (m_history.canRedo())
        replay(m_history.redo(), false);
    reportHistory();
}

CodeArea::Fate CodeArea::fateOf(const QMimeData* source) const
{
    return source && m_diversion.fateOf ? m_diversion.fateOf(*source) : Fate::Insert;
}

bool CodeArea::fromOutside(const QDropEvent* event) const
{
    return event->source() != this && event->source() != viewport();
}

bool CodeArea::canInsertFromMimeData(const QMimeData* source) const
{
    switch (fateOf(source)) {
    case Fate::Insert: return CodeView::canInsertFromMimeData(source);
    // Data to be taken must count as insertable, or the view would ignore the drag and no drop
    // would follow.
    case Fate::Take: return true;
    case Fate::Refuse: return false;
    }
    return false;
}

void CodeArea::insertFromMimeData(const QMimeData* source)
{
    switch (fateOf(source)) {
    case Fate::Insert: break;
    // A fateOf that can answer Take needs take set as well: it is called without a check, unlike
    // refused.
    case Fate::Take: m_diversion.take(*source); return;
    case Fate::Refuse:
        if (m_diversion.refused)
            m_diversion.refused(*source);
        return;
    }
    const QScopedValueRollback inserting(m_inserting, true);
    CodeView::insertFromMimeData(source);
}

void CodeArea::dragEnterEvent(QDragEnterEvent* event)
{
    // What would be refused is said as the drag comes in.
    if (fateOf(event->mimeData()) == Fate::Refuse && m_diversion.refused)
        m_diversion.refused(*event->mimeData());
    CodeView::dragEnterEvent(event);
    if (event->isAccepted() && fromOutside(event))
        AnswerCopy(event);
}

void CodeArea::dragMoveEvent(QDragMoveEvent* event)
{
    CodeView::dragMoveEvent(event);
    if (event->isAccepted() && fromOutside(event))
        AnswerCopy(event);
}

void CodeArea::dropEvent(QDropEvent* event)
{
    const Fate fate = fateOf(event->mimeData());
    if (fate == Fate::Refuse) {
        if (m_diversion.refused)
            m_diversion.refused(*event->mimeData());
        event->ignore();
        return;
    }
    if (fate == Fate::Take) {
        // Taken whole, outside the view's own drop: the window may replace
        // the text.
        if (AnswerCopy(event))
            m_diversion.take(*event->mimeData());
        return;
    }
    const bool outside = fromOutside(event);
    {
        // The whole drop counts as inserting, a move within the text too.
        const QScopedValueRollback inserting(m_inserting, true);
        CodeView::dropEvent(event);
    }
    if (event->isAccepted() && outside)
        AnswerCopy(event);
}

} // namespace monoslate

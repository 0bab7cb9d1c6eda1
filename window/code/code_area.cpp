#include "code/code_area.h"

#include "code/long_lines.h"

#include "drops/drop_kinds.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace monoslate {

namespace {

// Keys that type or erase: their edits follow on from one another.
bool types(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return !event->text().isEmpty() && event->text().front().isPrint();
    }
}

} // namespace

CodeArea::CodeArea()
{
    setWordWrapMode(QTextOption::WordWrap);
    // The history is the code area's own.
    document()->setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this, &CodeArea::takeChange);
    m_rest = new QTimer(this);
    m_rest->setSingleShot(true);
    m_rest->setInterval(kRestMs);
    connect(m_rest, &QTimer::timeout, this, &CodeArea::catchUp);
    // A selection (Select All from the menu, say) is of the whole text.
    connect(this, &QPlainTextEdit::selectionChanged, this, &CodeArea::catchUp);
}

QString CodeArea::toPlainText()
{
    catchUp();
    return QPlainTextEdit::toPlainText();
}

bool CodeArea::event(QEvent* event)
{
    // Whatever a key, a focus or a resize does, it does to the whole text.
    if (event->isInputEvent() || event->type() == QEvent::FocusIn || event->type() == QEvent::InputMethod
        || event->type() == QEvent::InputMethodQuery || event->type() == QEvent::Resize)
        catchUp();
    return QPlainTextEdit::event(event);
}

bool CodeArea::viewportEvent(QEvent* event)
{
    // A click, the wheel or a drop on the text.
    if (event->isInputEvent() || event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)
        catchUp();
    return QPlainTextEdit::viewportEvent(event);
}

void CodeArea::scrollContentsBy(int dx, int dy)
{
    catchUp(); // lines come into view
    QPlainTextEdit::scrollContentsBy(dx, dy);
}

// Every change that is not the program's own write: typed, pasted, dropped,
// cut, undone or done again.
void CodeArea::takeChange()
{
    if (m_writing)
        return;
    // The document as it is: lines a Live write left out are not written
    // into the middle of an edit. (Every way a user edits writes them first;
    // if one did not, the missing lines are part of what the edit changed,
    // and Undo brings them back.)
    const QString now = QPlainTextEdit::toPlainText();
    if (now == m_shown) {
        emit edited();
        return;
    }
    if (!m_replaying) {
        TextEdit edit = Difference(m_shown, now);
        edit.typed = m_typing;
        m_history.record(std::move(edit));
    }
    m_shown = now;
    m_written = now;
    // An edit that removes the last long line lets the text wrap at word
    // boundaries again.
    if (wordWrapMode() != QTextOption::WordWrap && !hasLongLine(now))
        setWordWrapMode(QTextOption::WordWrap);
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

// Switches to wrapping anywhere before a long line is laid out.
void CodeArea::wrapFor(QStringView text)
{
    if (wordWrapMode() == QTextOption::WordWrap && hasLongLine(text))
        setWordWrapMode(QTextOption::WrapAnywhere);
}

void CodeArea::replay(const TextEdit& edit, bool back)
{
    const QString& out = back ? edit.inserted : edit.removed;
    const QString& in = back ? edit.removed : edit.inserted;
    {
        // The change is reported as any edit is, and recorded as none.
        const QScopedValueRollback replaying(m_replaying, true);
        replaceRange(edit.position, out.size(), in, back ? Reverted(m_shown, edit) : Applied(m_shown, edit));
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(edit.position + in.size()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CodeArea::undo()
{
    catchUp();
    if (m_history.canUndo())
        replay(m_history.undo(), true);
    reportHistory();
}

void CodeArea::redo()
{
    catchUp();
    if (m_history.canRedo())
        replay(m_history.redo(), false);
    reportHistory();
}

void CodeArea::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        event->accept();
        return;
    }
    const QScopedValueRollback typing(m_typing, types(event));
    QPlainTextEdit::keyPressEvent(event);
}

void CodeArea::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        const bool isUndo = action->objectName() == u"edit-undo";
        if (!isUndo && action->objectName() != u"edit-redo")
            continue;
        // The document keeps no history: these are the code area's.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(isUndo ? isUndoAvailable() : isRedoAvailable());
        connect(action, &QAction::triggered, this, isUndo ? &CodeArea::undo : &CodeArea::redo);
    }
    menu->popup(event->globalPos());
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
    case Fate::Insert: return QPlainTextEdit::canInsertFromMimeData(source);
    case Fate::Take: return true;
    case Fate::Refuse: return false;
    }
    return false;
}

void CodeArea::insertFromMimeData(const QMimeData* source)
{
    switch (fateOf(source)) {
    case Fate::Insert: break;
    case Fate::Take: m_diversion.take(*source); return;
    case Fate::Refuse: return;
    }
    catchUp();
    const QScopedValueRollback inserting(m_inserting, true);
    const QScopedValueRollback typing(m_typing, false);
    if (source)
        wrapFor(source->text());
    QPlainTextEdit::insertFromMimeData(source);
}

void CodeArea::dragEnterEvent(QDragEnterEvent* event)
{
    QPlainTextEdit::dragEnterEvent(event);
    if (event->isAccepted() && fromOutside(event))
        AnswerCopy(event);
}

void CodeArea::dragMoveEvent(QDragMoveEvent* event)
{
    QPlainTextEdit::dragMoveEvent(event);
    if (event->isAccepted() && fromOutside(event))
        AnswerCopy(event);
}

void CodeArea::dropEvent(QDropEvent* event)
{
    if (fateOf(event->mimeData()) == Fate::Take) {
        // Taken whole, outside the editor's own drop: the window may replace
        // the text, which must not happen inside the editor's edit block.
        if (AnswerCopy(event))
            m_diversion.take(*event->mimeData());
        return;
    }
    const bool outside = fromOutside(event);
    {
        // The editor reports the change when its drop's edit block ends,
        // after inserting: the whole drop counts as inserting.
        const QScopedValueRollback inserting(m_inserting, true);
        QPlainTextEdit::dropEvent(event);
    }
    if (event->isAccepted() && outside)
        AnswerCopy(event);
}

} // namespace monoslate

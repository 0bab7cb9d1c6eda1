#include "code/code_area.h"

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

bool hasLongLine(QStringView text)
{
    constexpr qsizetype kLongLine = 1000;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (end - start > kLongLine)
            return true;
        start = end + 1;
    }
    return false;
}

QTextOption::WrapMode wrapModeFor(QStringView text)
{
    return hasLongLine(text) ? QTextOption::WrapAnywhere : QTextOption::WordWrap;
}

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

// The lines of a text, as views into it.
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    lines.reserve(text.size() / 64 + 1);
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf(u'\n', start)) >= 0; start = end + 1)
        lines << text.sliced(start, end - start);
    lines << text.sliced(start);
    return lines;
}

// Where a position of `before` lands in `after`, a text made from it by
// inserting characters only (line breaking inserts indentation and line
// feeds): the characters of `before` are matched in order.
qsizetype positionAfterInsertions(QStringView before, QStringView after, qsizetype position)
{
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

void CodeArea::catchUp()
{
    if (m_writing || !isBehind())
        return;
    const QScopedValueRollback writing(m_writing, true);
    // The text itself is as it was: nobody is told of a change.
    const QSignalBlocker quiet(this);
    rewrite(m_shown, Pace::Now);
}

std::pair<qsizetype, qsizetype> CodeArea::linesAroundView() const
{
    const qsizetype first = firstVisibleBlock().blockNumber();
    const qsizetype screenful = std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
    return {std::max<qsizetype>(0, first - screenful), first + 2 * screenful};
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

void CodeArea::setCode(const QString& text, Pace pace)
{
    const QScopedValueRollback writing(m_writing, true);
    if (m_userText) {
        if (text == m_shown)
            return; // nothing of the user's is replaced
        m_history.record(Difference(m_shown, text));
        m_userBehind = true;
    } else if (m_userBehind) {
        // Still one step from the user's text, whatever the program wrote since.
        m_history.replaceLast(Difference(Reverted(m_shown, m_history.last()), text));
    } else {
        m_history.clear();
    }
    m_userText = false;
    rewrite(text, pace);
    reportHistory();
}

void CodeArea::amendEdit(const QString& text)
{
    catchUp();
    const QScopedValueRollback writing(m_writing, true);
    if (m_history.canUndo())
        m_history.replaceLast(Difference(Reverted(m_shown, m_history.last()), text));
    else
        m_history.record(Difference(m_shown, text));
    replaceRange(0, m_shown.size(), text, text);
    reportHistory();
}

void CodeArea::declareInPlace(const QString& declaration, qsizetype start, qsizetype length)
{
    const QString text = toPlainText();
    const QStringView frameList = QStringView(text).sliced(start, length);
    const qsizetype bodyStart = declaration.indexOf(u'\n') + 1;
    const QStringView body = QStringView(declaration).sliced(bodyStart, declaration.size() - bodyStart - 3);
    auto mapped = [&](int position) {
        const qsizetype inList = std::clamp<qsizetype>(position - start, 0, frameList.size());
        return static_cast<int>(bodyStart + positionAfterInsertions(frameList, body, inList));
    };
    QTextCursor user = textCursor();
    const int anchor = mapped(user.anchor());
    const int position = mapped(user.position());
    const int scroll = verticalScrollBar()->value();
    amendEdit(declaration);
    user.setPosition(anchor);
    user.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(user);
    verticalScrollBar()->setValue(scroll);
    ensureCursorVisible();
}

void CodeArea::rewrite(const QString& text, Pace pace)
{
    const QStringView before(m_written);
    if (before == text) {
        m_shown = text;
        m_rest->stop();
        return;
    }
    const QList<QStringView> old = linesOf(before);
    const QList<QStringView> now = linesOf(text);
    qsizetype head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < now.size() - head
        && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    if (head == 0 && tail == 0) {
        // Nothing in common: a new text, shown from its start as any new text is.
        replaceRange(0, before.size(), text, text);
        setTextCursor(QTextCursor(document()));
        verticalScrollBar()->setValue(0);
        return;
    }
    if (old.size() != now.size() || wrapModeFor(text) != wordWrapMode()) {
        const TextEdit changed = Difference(before, text);
        replaceRange(changed.position, changed.removed.size(), changed.inserted, text);
        return;
    }
    // The same lines, some of them changed (a slider step): each changed
    // line's text is replaced alone, its line break kept, so the document's
    // blocks stay and the rest is not laid out again. Live, and with no text
    // selected, only the lines around the view are written now.
    qsizetype from = head, until = old.size() - tail;
    if (pace == Pace::Live && !textCursor().hasSelection()) {
        const auto [first, last] = linesAroundView();
        from = std::max(from, first);
        until = std::min(until, last);
    }
    QTextCursor edit(document());
    edit.beginEditBlock();
    int position = from < until ? document()->findBlockByNumber(int(from)).position() : 0; // of line i
    for (qsizetype i = from; i < until; position += int(now[i].size()) + 1, ++i) {
        if (old[i] == now[i])
            continue;
        edit.setPosition(position);
        edit.setPosition(position + int(old[i].size()), QTextCursor::KeepAnchor);
        // The document copies the line's text: no copy of its own is made.
        edit.insertText(QString::fromRawData(now[i].data(), now[i].size()));
    }
    edit.endEditBlock();
    m_shown = text;
    if (from == head && until == old.size() - tail) {
        m_written = text;
        m_rest->stop();
        return;
    }
    // What the document now holds: the new lines around the view, the old
    // ones elsewhere.
    QString written;
    written.reserve(std::max(text.size(), before.size()));
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (i > 0)
            written += u'\n';
        written += i >= from && i < until ? now[i] : old[i];
    }
    m_written = std::move(written);
    if (isBehind())
        m_rest->start();
    else
        m_rest->stop();
}

// Replaces `length` characters at `position` by `by`, giving `result`; the
// wrap mode is settled first, so no long line is laid out at word boundaries.
void CodeArea::replaceRange(qsizetype position, qsizetype length, const QString& by, const QString& result)
{
    const QTextOption::WrapMode mode = wrapModeFor(result);
    if (mode != wordWrapMode()) {
        {
            // Emptied first, so the old text is not laid out again in the new mode.
            const QSignalBlocker quiet(this);
            clear();
            setWordWrapMode(mode);
        }
        setPlainText(result);
    } else {
        QTextCursor edit(document());
        edit.beginEditBlock();
        edit.setPosition(int(position));
        edit.setPosition(int(position + length), QTextCursor::KeepAnchor);
        edit.insertText(by);
        edit.endEditBlock();
    }
    m_shown = result;
    m_written = result;
    m_rest->stop();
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

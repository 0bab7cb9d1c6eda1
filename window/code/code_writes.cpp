// The code area's own writes: the program's text put in place line by line,
// the lines out of view caught up when a drag rests, and the user's edit
// amended.
#include "code/code_area.h"

#include "code/long_lines.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace monoslate {

namespace {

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

} // namespace monoslate

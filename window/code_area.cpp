#include "code_area.h"

#include "drop_kinds.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QSignalBlocker>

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

} // namespace

CodeArea::CodeArea()
{
    setWordWrapMode(QTextOption::WordWrap);
    // An edit that removes the last long line lets the text wrap at word
    // boundaries again.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (wordWrapMode() != QTextOption::WordWrap && !hasLongLine(toPlainText()))
            setWordWrapMode(QTextOption::WordWrap);
        if (!m_writing) {
            m_userText = true;
            m_userBehind = false;
            m_userCode.clear();
        }
    });
}

// Switches to wrapping anywhere before a long line is laid out.
void CodeArea::wrapFor(QStringView text)
{
    if (wordWrapMode() == QTextOption::WordWrap && hasLongLine(text))
        setWordWrapMode(QTextOption::WrapAnywhere);
}

void CodeArea::setCode(const QString& text)
{
    const QScopedValueRollback writing(m_writing, true);
    const QTextOption::WrapMode mode = hasLongLine(text) ? QTextOption::WrapAnywhere : QTextOption::WordWrap;
    if (m_userBehind || (m_userText && !hasLongLine(toPlainText()))) {
        if (!m_userBehind)
            m_userCode = toPlainText();
        // The user's text afresh, then the program's over it as one edit:
        // the history holds that one step, and the document lets go of the
        // text of earlier writes, which it keeps while there is history.
        setPlainText(m_userCode);
        replaceUndoably(text);
        m_userBehind = true;
    } else {
        if (wordWrapMode() != mode) {
            // Emptied first, so the old text is not laid out again in the new mode.
            const QSignalBlocker quiet(this);
            clear();
            setWordWrapMode(mode);
        }
        setPlainText(text);
        m_userBehind = false;
        m_userCode.clear();
    }
    m_userText = false;
}

// One edit block, as setPlainText would leave it: the cursor at the start,
// the view at the top.
void CodeArea::replaceUndoably(const QString& text)
{
    if (hasLongLine(text))
        setWordWrapMode(QTextOption::WrapAnywhere);
    QTextCursor all(document());
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.insertText(text);
    all.endEditBlock();
    QTextCursor start(document());
    setTextCursor(start);
    ensureCursorVisible();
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
    const QScopedValueRollback inserting(m_inserting, true);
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

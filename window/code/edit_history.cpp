#include "code/edit_history.h"

#include <algorithm>

namespace monoslate {

namespace {

// Whether `next`, typed, carries on `last`: characters typed at its end,
// or deleted just before or just after it.
bool continues(const TextEdit& last, const TextEdit& next)
{
    if (!last.typed || !next.typed)
        return false;
    const qsizetype end = last.position + last.inserted.size();
    if (next.removed.isEmpty())
        return next.position == end; // typed on
    if (!next.inserted.isEmpty())
        return false;
    if (!last.inserted.isEmpty())
        return next.position >= last.position && next.position + next.removed.size() == end; // erasing typing
    return next.position + next.removed.size() == last.position || next.position == last.position;
}

TextEdit joined(TextEdit last, const TextEdit& next)
{
    const qsizetype end = last.position + last.inserted.size();
    if (next.removed.isEmpty()) {
        last.inserted += next.inserted;
    } else if (!last.inserted.isEmpty()) {
        // Backspace over typed characters: they were never there.
        last.inserted.chop(end - next.position);
    } else if (next.position == last.position) {
        last.removed += next.removed; // Delete
    } else {
        last.position = next.position; // Backspace
        last.removed.prepend(next.removed);
    }
    return last;
}

} // namespace

TextEdit Difference(QStringView before, QStringView after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    TextEdit edit;
    edit.position = start;
    edit.removed = before.sliced(start, before.size() - start - end).toString();
    edit.inserted = after.sliced(start, after.size() - start - end).toString();
    return edit;
}

QString Applied(QString text, const TextEdit& edit)
{
    return text.replace(edit.position, edit.removed.size(), edit.inserted);
}

QString Reverted(QString text, const TextEdit& edit)
{
    return text.replace(edit.position, edit.inserted.size(), edit.removed);
}

void EditHistory::record(TextEdit edit)
{
    for (const TextEdit& e : m_redo)
        m_bytes -= e.bytes();
    m_redo.clear();
    if (!m_undo.empty() && continues(m_undo.back(), edit)) {
        replaceLast(joined(m_undo.back(), edit));
        return;
    }
    m_bytes += edit.bytes();
    m_undo.push_back(std::move(edit));
    trim();
}

void EditHistory::replaceLast(TextEdit edit)
{
    m_bytes += edit.bytes() - m_undo.back().bytes();
    m_undo.back() = std::move(edit);
    trim();
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_bytes = 0;
}

TextEdit EditHistory::undo()
{
    TextEdit edit = std::move(m_undo.back());
    m_undo.pop_back();
    edit.typed = false; // a step done again never joins new typing
    m_redo.push_back(edit);
    return edit;
}

TextEdit EditHistory::redo()
{
    TextEdit edit = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(edit);
    return edit;
}

void EditHistory::trim()
{
    // The steps furthest from the present go first: the oldest undo steps,
    // then the furthest redo steps; the last undo step stays.
    while (m_bytes > m_cap && m_undo.size() > 1) {
        m_bytes -= m_undo.front().bytes();
        m_undo.pop_front();
    }
    while (m_bytes > m_cap && !m_redo.empty()) {
        m_bytes -= m_redo.front().bytes();
        m_redo.pop_front();
    }
}

} // namespace monoslate

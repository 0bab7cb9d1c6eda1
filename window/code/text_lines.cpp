/*
 * Splits a text into lines at its line feeds and wraps those into rows of a fixed number of
 * columns, then maps between positions, lines, rows and columns. ReadLined finds the line starts
 * while reading; TextLines takes them through adopt, finds them itself in index, or patches them
 * in replaced. All three lead to setColumns when rows must be counted anew, and the lookups rest
 * on its row table. Without tabs, rows follow from line lengths by division; with a tab anywhere,
 * lines are walked character by character.
 */
#include "code/text_lines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace monoslate {

namespace {

// Appends where each line after a line feed starts: eight characters a step
// where the processor can compare them at once.
// Returns whether the text holds a tab.
bool appendLineStarts(QStringView text, std::vector<qsizetype>& starts)
{
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool tabs = false;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi16(u'\n');
    const __m128i tab = _mm_set1_epi16(u'\t');
    __m128i anyTab = _mm_setzero_si128();
    // Takes full groups of eight only; the plain loop below handles the rest, or the whole text
    // without SSE2.
    for (; i + 8 <= size; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        anyTab = _mm_or_si128(anyTab, _mm_cmpeq_epi16(eight, tab));
        // Two mask bits a character.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, feed)));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            // A feed at the third character of the eight sets bits 4 and 5: the lowest, 4, halves
            // to 2, and the line starts at i + 3. Both bits are then cleared, or the feed would
            // count twice.
            starts.push_back(i + bit / 2 + 1);
            mask &= ~(3u << bit);
        }
    }
    tabs = _mm_movemask_epi8(anyTab) != 0;
#endif
    for (; i < size; ++i) {
        if (chars[i] == u'\n')
            starts.push_back(i + 1);
        tabs = tabs || chars[i] == u'\t';
    }
    return tabs;
}

// The same over bytes, sixty-four a step (a branch a line, not a branch a
// sixteen bytes); false at a byte beyond ASCII.
bool appendAsciiLineStarts(std::string_view bytes, std::vector<qsizetype>& starts, bool& tabs)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = qsizetype(bytes.size());
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    __m128i anyTab = _mm_setzero_si128();
    __m128i anyHigh = _mm_setzero_si128();
    for (; i + 64 <= size; i += 64) {
        quint64 feeds = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * k));
            anyHigh = _mm_or_si128(anyHigh, sixteen);
            anyTab = _mm_or_si128(anyTab, _mm_cmpeq_epi8(sixteen, tab));
            // Four 16-bit masks side by side: bit n stands for byte i + n, so feeds come out in
            // ascending order and the starts stay sorted for the binary searches.
            feeds |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, feed)))) << (16 * k);
        }
        for (; feeds != 0; feeds &= feeds - 1)
            starts.push_back(i + __builtin_ctzll(feeds) + 1);
    }
    // The top bit of a byte is set just from 0x80 on. This is looked at after the whole loop, so
    // on false the vector already holds starts that the caller must drop.
    if (_mm_movemask_epi8(anyHigh) != 0)
        return false;
    tabs = tabs || _mm_movemask_epi8(anyTab) != 0;
#endif
    for (; i < size; ++i) {
        if (data[i] >= 0x80)
            return false;
        if (data[i] == '\n')
            starts.push_back(i + 1);
        tabs = tabs || data[i] == '\t';
    }
    return true;
}

// The columns a character takes at a column of its row.
int widthAt(QChar c, int column)
{
    // A tab reaches to the next tab stop: kTabColumns wide at column 0, one wide just before a
    // stop.
    return c == u'\t' ? TextLines::kTabColumns - column % TextLines::kTabColumns : 1;
}

} // namespace

LinedText ReadLined(std::string utf8)
{
    LinedText lined;
    lined.lineStarts.reserve(utf8.size() / 64 + 1);
    // The first line starts at 0 even in an empty text; the scans add only what follows a line
    // feed.
    lined.lineStarts.push_back(0);
    // ASCII, as code almost always is, is kept as it is; anything else is
    // read by Qt and its lines found after.
    if (appendAsciiLineStarts(utf8, lined.lineStarts, lined.hasTabs)) {
        lined.text = ViewText::FromAscii(std::move(utf8));
        return lined;
    }
    lined.text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // Byte offsets are no use for UTF-16 text: after "é\n" the next line starts at byte 3 but at
    // character 2. Only the leading 0 is kept.
    lined.lineStarts.resize(1);
    lined.hasTabs = appendLineStarts(lined.text.string(), lined.lineStarts);
    return lined;
}

void TextLines::index(const ViewText& text, int columns)
{
    // Only the address is kept, so the text must outlive its use here.
    m_text = &text;
    m_indexedSize = text.size();
    m_lineStart.clear();
    m_lineStart.reserve(std::size_t(text.size() / 64 + 1));
    m_lineStart.push_back(0);
    m_hasTabs = false;
    if (const std::string* ascii = text.ascii())
        appendAsciiLineStarts(*ascii, m_lineStart, m_hasTabs);
    else
        m_hasTabs = appendLineStarts(text.string(), m_lineStart);
    setColumns(columns);
}

void TextLines::adopt(const ViewText& text, std::vector<qsizetype> lineStarts, bool hasTabs, int columns)
{
    if (lineStarts.empty() || lineStarts.front() != 0) {
        index(text, columns); // not found with the text: found here
        return;
    }
    // Lines as long as before (a slider step's code) keep their rows.
    const bool sameRows = !hasTabs && !m_hasTabs && std::max(1, columns) == m_columns && text.size() == m_indexedSize
        && lineStarts == m_lineStart;
    // Set even when the rows are kept, since the lookups must read the new text and not the old
    // one.
    m_text = &text;
    m_indexedSize = text.size();
    // Without tabs, a line's row count depends on its length and the columns alone. The size is
    // compared as well because the last line's end is not among the starts.
    if (sameRows)
        return;
    m_lineStart = std::move(lineStarts);
    m_hasTabs = hasTabs;
    setColumns(columns);
}

// To be called once the text itself has changed: the tabbed case indexes it afresh, and the new
// size is read from it.
void TextLines::replaced(qsizetype position, qsizetype removed, QStringView inserted)
{
    if (m_hasTabs || inserted.contains(u'\t')) {
        index(*m_text, m_columns); // rows of a tabbed line depend on all of it
        return;
    }
    // A line starts after each line feed: those removed go, those after
    // move by what the change added, those inserted come in.
    const auto gone = std::upper_bound(m_lineStart.begin(), m_lineStart.end(), position);
    // Starts after position, up to and including position + removed, belong to removed feeds. In
    // "ab\ncd\nef" (starts 0, 3, 6), replacing "b\nc" by "x\ny\nz" drops 3, moves 6 to 8 and adds
    // 3 and 5.
    const auto kept = std::upper_bound(gone, m_lineStart.end(), position + removed);
    const qsizetype moved = inserted.size() - removed;
    std::vector<qsizetype> added;
    for (qsizetype i = inserted.indexOf(u'\n'); i >= 0; i = inserted.indexOf(u'\n', i + 1))
        added.push_back(position + i + 1);
    // Moved before the erase, which invalidates the iterator `kept`.
    for (auto start = kept; start != m_lineStart.end(); ++start)
        *start += moved;
    const auto at = m_lineStart.erase(gone, kept);
    m_lineStart.insert(at, added.begin(), added.end());
    m_indexedSize = textSize();
    setColumns(m_columns);
}

void TextLines::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    // One entry more than there are lines: the last holds the total number of rows.
    m_rowOfLine.resize(m_lineStart.size() + 1);
    qsizetype rows = 0;
    for (qsizetype line = 0; line < lineCount(); ++line) {
        m_rowOfLine[std::size_t(line)] = rows;
        rows += rowsIn(lineStart(line), lineEnd(line));
    }
    m_rowOfLine.back() = rows;
}

qsizetype TextLines::lineEnd(qsizetype line) const
{
    // The line feed is not part of the line, hence the one less; the last line runs to the end of
    // the text.
    return line + 1 < lineCount() ? lineStart(line + 1) - 1 : textSize();
}

qsizetype TextLines::lineOf(qsizetype position) const
{
    const auto after = std::upper_bound(m_lineStart.begin(), m_lineStart.end(), position);
    return std::max<qsizetype>(0, (after - m_lineStart.begin()) - 1);
}

qsizetype TextLines::lineOfRow(qsizetype row) const
{
    // The closing total is left out of the search, so a row past the end falls to the last line;
    // the clamp catches a negative row.
    const auto after = std::upper_bound(m_rowOfLine.begin(), m_rowOfLine.end() - 1, row);
    return std::clamp<qsizetype>((after - m_rowOfLine.begin()) - 1, 0, lineCount() - 1);
}

qsizetype TextLines::rowsIn(qsizetype start, qsizetype end) const
{
    // Rounded up, and at least one for an empty line: at 80 columns, lengths 0 and 80 take one
    // row, 81 takes two.
    if (!m_hasTabs)
        return std::max<qsizetype>(1, (end - start + m_columns - 1) / m_columns);
    qsizetype rows = 1;
    int column = 0;
    for (qsizetype i = start; i < end; ++i) {
        int width = widthAt(m_text->at(i), column);
        // A character wider than the whole row stays on an empty row, or an empty row would come
        // before it. One that is moved down is measured again, as a tab's width depends on its
        // column.
        if (column > 0 && column + width > m_columns) {
            ++rows;
            column = 0;
            width = widthAt(m_text->at(i), 0);
        }
        column += width;
    }
    return rows;
}

std::vector<TextLines::Row> TextLines::rowsOf(qsizetype line) const
{
    const qsizetype start = lineStart(line), end = lineEnd(line);
    std::vector<Row> rows{{start, 0}};
    if (!m_hasTabs) {
        for (qsizetype at = start; at < end; at += m_columns) {
            if (at > start)
                rows.push_back({at, 0});
            rows.back().length = std::min<qsizetype>(m_columns, end - at);
        }
        return rows;
    }
    int column = 0;
    for (qsizetype i = start; i < end; ++i) {
        int width = widthAt(m_text->at(i), column);
        // The same break rule as in rowsIn; were they to differ, the row table would no longer
        // match the rows.
        if (column > 0 && column + width > m_columns) {
            rows.push_back({i, 0});
            column = 0;
            width = widthAt(m_text->at(i), 0);
        }
        column += width;
        ++rows.back().length;
    }
    return rows;
}

TextLines::Row TextLines::row(qsizetype row) const
{
    const qsizetype line = lineOfRow(row);
    const qsizetype nth = row - firstRowOf(line);
    if (!m_hasTabs) {
        // Held to the line's end, so a row number past the last gives an empty row there.
        const qsizetype start = std::min(lineStart(line) + nth * m_columns, lineEnd(line));
        return {start, std::min<qsizetype>(m_columns, lineEnd(line) - start)};
    }
    const std::vector<Row> rows = rowsOf(line);
    return rows[std::size_t(std::clamp<qsizetype>(nth, 0, qsizetype(rows.size()) - 1))];
}

int TextLines::columnsOf(Row row, qsizetype count) const
{
    if (!m_hasTabs)
        return int(std::min(count, row.length));
    int column = 0;
    for (qsizetype i = row.start; i < row.start + std::min(count, row.length); ++i)
        column += widthAt(m_text->at(i), column);
    return column;
}

TextLines::Spot TextLines::spotOf(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, textSize());
    const qsizetype line = lineOf(position);
    const qsizetype start = lineStart(line), end = lineEnd(line);
    qsizetype nth = 0;
    qsizetype rowStart = start;
    if (!m_hasTabs) {
        // At 80 columns the end of a 160-character line gives 2, a row that rowsIn did not count
        // and that belongs to the next line; it becomes row 1, column 80.
        nth = (position - start) / m_columns;
        // The end of a full last row is shown at its end.
        if (nth > 0 && position == end && (position - start) % m_columns == 0)
            --nth;
        rowStart = start + nth * m_columns;
    } else {
        const std::vector<Row> rows = rowsOf(line);
        // A position where a row breaks belongs to the row it starts, not to the end of the one
        // before.
        for (std::size_t i = 1; i < rows.size() && rows[i].start <= position; ++i) {
            nth = qsizetype(i);
            rowStart = rows[i].start;
        }
    }
    const Row shown{rowStart, end - rowStart};
    return {firstRowOf(line) + nth, columnsOf(shown, position - rowStart)};
}

qsizetype TextLines::positionAt(qsizetype rowNumber, int column) const
{
    const Row shown = row(std::clamp<qsizetype>(rowNumber, 0, std::max<qsizetype>(0, rowCount() - 1)));
    if (!m_hasTabs)
        return shown.start + std::clamp<qsizetype>(column, 0, shown.length);
    int at = 0;
    for (qsizetype i = 0; i < shown.length; ++i) {
        const int width = widthAt(m_text->at(shown.start + i), at);
        // The nearer side of the character wins: on a tab four columns wide from column 0, columns
        // 0 and 1 give the position before it, 2 and 3 the one after.
        if (column < at + (width + 1) / 2)
            return shown.start + i;
        at += width;
    }
    return shown.start + shown.length;
}

} // namespace monoslate

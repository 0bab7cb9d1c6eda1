#pragma once

#include "code/view_text.h"

#include <string>
#include <vector>

namespace monoslate {

// A text read from UTF-8 with where its lines start, found in the same pass:
// a conversion's code, megabytes for the largest panels, is read once and
// kept as it came when it is ASCII.
struct LinedText {
    ViewText text;
    std::vector<qsizetype> lineStarts; // 0 first
    bool hasTabs = false;
};
LinedText ReadLined(std::string utf8);

// Where a text's lines start, and how they fall into rows of a fixed number
// of columns: each character takes a column, a tab reaches the next multiple
// of kTabColumns within its row, and a line longer than a row goes on in the
// next one (wrapped anywhere, as a byte list without spaces must be). Built
// in one pass over the text; nothing is laid out but the rows asked for.
class TextLines {
public:
    static constexpr int kTabColumns = 8;

    // A row of a line: its characters from `start`, `length` of them.
    struct Row {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    // A place in the rows.
    struct Spot {
        qsizetype row = 0;
        int column = 0;
    };

    // Indexes `text`, which is read from where it stands until it is
    // indexed again; rows are `columns` wide (at least one).
    void index(const ViewText& text, int columns);
    void index(ViewText&&, int) = delete; // it would be read after it is gone
    // Takes `text` with its lines already found (ReadLined).
    void adopt(const ViewText& text, std::vector<qsizetype> lineStarts, bool hasTabs, int columns);
    void adopt(ViewText&&, std::vector<qsizetype>, bool, int) = delete;
    // The text it reads had `removed` characters at `position` replaced by
    // `inserted`: the lines after the change move, those in it are found
    // again, and nothing else is read.
    void replaced(qsizetype position, qsizetype removed, QStringView inserted);
    // Rows of another width, the lines as they are.
    void setColumns(int columns);

    qsizetype lineCount() const { return qsizetype(m_lineStart.size()); }
    qsizetype lineStart(qsizetype line) const { return m_lineStart[std::size_t(line)]; }
    // Where the line ends, before its line feed.
    qsizetype lineEnd(qsizetype line) const;
    // The line that holds a position (a line feed belongs to the line it ends).
    qsizetype lineOf(qsizetype position) const;

    int columns() const { return m_columns; }
    qsizetype rowCount() const { return m_rowOfLine.empty() ? 0 : m_rowOfLine.back(); }
    qsizetype firstRowOf(qsizetype line) const { return m_rowOfLine[std::size_t(line)]; }
    // The line a row belongs to.
    qsizetype lineOfRow(qsizetype row) const;
    // The rows of one line.
    std::vector<Row> rowsOf(qsizetype line) const;
    // A row's characters.
    Row row(qsizetype row) const;

    // Where a position is shown; a position at the end of a full row is
    // shown there, not at the start of the next.
    Spot spotOf(qsizetype position) const;
    // The position nearest a column of a row.
    qsizetype positionAt(qsizetype row, int column) const;
    // The columns a row's characters take, up to `count` of them.
    int columnsOf(Row row, qsizetype count) const;

private:
    qsizetype rowsIn(qsizetype start, qsizetype end) const;
    qsizetype textSize() const { return m_text ? m_text->size() : 0; }

    const ViewText* m_text = nullptr;
    qsizetype m_indexedSize = 0; // the text's size when it was indexed
    int m_columns = 1;
    bool m_hasTabs = false;
    std::vector<qsizetype> m_lineStart;
    std::vector<qsizetype> m_rowOfLine; // the first row of each line, and the row count last
};

} // namespace monoslate

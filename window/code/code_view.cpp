/*
 * Shows and edits a text laid out in rows of equal character cells. Key, mouse, input method and
 * drop handlers boil down to moving the cursor or calling edit, which reports the change to
 * userEdited; replaceText and replaceAll go through rewrite instead, which keeps the cursor near
 * its text and reports nothing there. The text and its row index must change together, before
 * anything asks for a position on screen. Each change also raises a generation number, by which a
 * drag notices that the text is no longer the one it started from.
 */
#include "code/code_view.h"

#include "code/code_view_access.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace monoslate {

namespace {

constexpr int kMargin = 4; // around the text, as an editor's document has

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Line ends as the view keeps them: a line feed alone.
QString withLineFeeds(QString text)
{
    // Pairs go first: replacing lone carriage returns first would turn each pair into two line
    // feeds. Text handed to replaceText or replaceAll does not pass through here and is kept as it
    // comes.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

// A row as drawn: tabs as the spaces they take, other control characters as
// their visible pictures, so that every character keeps its column.
QString shownRow(QStringView row)
{
    const bool plain = std::all_of(row.begin(), row.end(), [](QChar c) { return c.unicode() >= 0x20 && c != u'\x7f'; });
    if (plain)
        return row.toString();
    QString shown;
    shown.reserve(row.size() + 16);
    for (const QChar c : row) {
        // The width depends on the columns already filled, not on the index in the row: if
        // kTabColumns were 4, a tab after 5 columns would take 3 spaces, and one after 8 would
        // take 4.
        if (c == u'\t')
            shown += QString(TextLines::kTabColumns - shown.size() % TextLines::kTabColumns, u' ');
        else if (c.unicode() < 0x20)
            shown += QChar(0x2400 + c.unicode());
        else if (c == u'\x7f')
            shown += QChar(0x2421);
        else
            shown += c;
    }
    return shown;
}

} // namespace

CodeView::CodeView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A static's initializer runs once, so the accessibility factory is installed with the first
    // view and not again for later ones.
    static const bool accessible = (QAccessible::installFactory(CodeViewAccess), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    takeFont();
}

// ---- the text

void CodeView::takeFont()
{
    m_rawFont = QRawFont::fromFont(font());
    // Zero marks a character without a ready glyph. The table is filled for printable ASCII except
    // the space; glyphsOf gives up on a row that holds anything else, and the row is then drawn as
    // ordinary text.
    m_glyph.fill(0);
    for (char16_t c = 0x21; c < 0x7f && m_rawFont.isValid(); ++c)
        m_glyph[c] = m_rawFont.glyphIndexesForString(QString(QChar(c))).value(0);
    reindex();
    viewport()->update();
}

int CodeView::columns() const
{
    // The advance of "0" stands for the width of each character, so the grid fits a fixed-pitch
    // font. A viewport 808 pixels wide with cells of 8 gives (808 - 8) / 8 = 100 columns.
    return int((viewport()->width() - 2 * kMargin) / QFontMetricsF(font()).horizontalAdvance(u'0'));
}

void CodeView::reindex()
{
    m_lines.index(m_text, columns());
    updateScrollBars();
}

void CodeView::setPlainText(const QString& text)
{
    // Goes through edit, so userEdited hears of it like any other edit. That leaves the cursor at
    // the end of the new text, hence the move to the start.
    edit(0, m_text.size(), withLineFeeds(text), false);
    moveCursor(To::Start);
}

void CodeView::clear()
{
    if (!m_text.isEmpty())
        edit(0, m_text.size(), {}, false);
}

void CodeView::replaceText(qsizetype position, qsizetype length, const QString& by)
{
    // Unlike edit, this does not clamp the range: the caller must pass one that lies within the
    // text. A change to a part updates the index for that part, while a whole replacement indexes
    // anew.
    rewrite(position, length, by.size(), [&] {
        if (position == 0 && length == m_text.size()) {
            m_text = by; // shared, not copied
            m_lines.index(m_text, columns());
        } else {
            m_text.replace(position, length, by);
            m_lines.replaced(position, length, by);
        }
    });
}

void CodeView::replaceAll(const ViewText& text)
{
    rewrite(0, m_text.size(), text.size(), [&] {
        m_text = text;
        m_lines.index(m_text, columns());
    });
}

void CodeView::replaceAll(LinedText text)
{
    rewrite(0, m_text.size(), text.text.size(), [&] {
        m_text = std::move(text.text);
        // The line starts come with the text and are handed over as they are, so they must belong
        // to exactly this text.
        m_lines.adopt(m_text, std::move(text.lineStarts), text.hasTabs, columns());
    });
}

void CodeView::rewrite(qsizetype position, qsizetype length, qsizetype byLength, const std::function<void()>& change)
{
    const TextCursor before = m_cursor;
    // A place after the change moves with the text after it; one inside it
    // keeps its offset as far as the new text reaches.
    auto moved = [&](qsizetype at) {
        // With 5 characters at 10 replaced by 2, a cursor at 20 moves to 17, one at 11 stays, and
        // one at 14 is pulled back to 12, the end of the new text.
        if (at <= position)
            return at;
        if (at >= position + length)
            return at + byLength - length;
        return std::min(at, position + byLength);
    };
    // The rows in view as they were, to draw again only those that change
    // (a slider step changes a few bytes of a long text).
    const qsizetype top = topRow();
    // One row more than fits whole, for the row cut off at the bottom edge.
    const qsizetype shown = std::min(m_lines.rowCount() - top, qsizetype(visibleRows()) + 1);
    // The rows are copied because change overwrites the text they would be compared with.
    std::vector<QString> rowsBefore;
    for (qsizetype r = top; r < top + shown; ++r) {
        const TextLines::Row row = m_lines.row(r);
        rowsBefore.push_back(m_text.sliced(row.start, row.length));
    }
    // Measured with the old index; after the change the same position may lie in another row, and
    // the old caret would stay on the screen.
    const QRect cursorBefore = cursorRect(m_cursor.position);
    change();
    updateScrollBars();
    m_cursor = {moved(m_cursor.anchor), moved(m_cursor.position)};
    ++m_generation;
    // A shorter text can shrink the scroll range and so move the top row, and then each row shows
    // something else. A selection also calls for a full repaint, since comparing the characters of
    // a row says nothing of its highlight.
    if (topRow() != top || before.hasSelection() || m_cursor.hasSelection()) {
        viewport()->update();
    } else {
        // Covers the rows in view before and after the change. If 10 rows shrink to 7, the last
        // three existed before and do not now, so they are painted over as empty.
        const qsizetype last = std::max(top + shown, std::min(m_lines.rowCount(), top + qsizetype(visibleRows()) + 1));
        for (qsizetype r = top; r < last; ++r) {
            const std::size_t i = std::size_t(r - top);
            const bool was = i < rowsBefore.size(), is = r < m_lines.rowCount();
            if (was != is || (is && rowsBefore[i] != m_text.sliced(m_lines.row(r).start, m_lines.row(r).length)))
                viewport()->update(rowRect(r));
        }
        viewport()->update(cursorBefore);
        viewport()->update(cursorRect(m_cursor.position));
    }
    // The signals come last, when the text, index, scroll range and cursor agree, so that a
    // handler may read any of them.
    emit textChanged();
    if (m_cursor.position != before.position)
        emit cursorPositionChanged();
    if (before.hasSelection() || m_cursor.hasSelection())
        emit selectionChanged();
}

void CodeView::edit(qsizetype position, qsizetype length, const QString& by, bool typed)
{
    // The position is clamped first, because the room left for the length depends on it. Callers
    // lean on this: Delete at the end of the text asks for one character, gets a length of 0 and
    // changes nothing.
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    length = std::clamp<qsizetype>(length, 0, m_text.size() - position);
    if (length == 0 && by.isEmpty())
        return;
    const TextCursor before = m_cursor;
    // The removed text is saved before the replacement; it is what an undo puts back.
    TextEdit made{position, m_text.sliced(position, length), by, typed};
    m_text.replace(position, length, by);
    m_cursor = {position + by.size(), position + by.size()};
    m_goalColumn = -1;
    ++m_generation;
    // The index must be updated before selectionMoved, which looks up the cursor's row to scroll
    // it into view.
    m_lines.replaced(position, length, by);
    updateScrollBars();
    viewport()->update();
    selectionMoved(before);
    emit textChanged();
    // Comes after textChanged, so a handler of that signal runs before a derived class has heard
    // of the edit.
    userEdited(std::move(made));
}

QString CodeView::selectedText() const
{
    return m_text.sliced(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart());
}

void CodeView::removeSelectedText()
{
    if (m_cursor.hasSelection())
        edit(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart(), {}, false);
}

void CodeView::insertTyped(const QString& text)
{
    // Without a selection its start and end are equal, and the same call is a plain insertion.
    edit(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart(), text, true);
}

// ---- the cursor

void CodeView::setTextCursor(TextCursor cursor)
{
    // The cursor before the change is kept so that selectionMoved can tell what moved and send
    // just the signals that fit. Both ends are clamped, so a caller may pass positions that lie
    // outside the text.
    const TextCursor before = m_cursor;
    m_cursor = {std::clamp<qsizetype>(cursor.anchor, 0, m_text.size()),
        std::clamp<qsizetype>(cursor.position, 0, m_text.size())};
    m_goalColumn = -1;
    selectionMoved(before);
}

void CodeView::moveCursor(To to, bool keepAnchor)
{
    moveTo(to == To::Start ? 0 : m_text.size(), keepAnchor);
}

void CodeView::moveTo(qsizetype position, bool keep)
{
    const TextCursor before = m_cursor;
    m_cursor.setPosition(std::clamp<qsizetype>(position, 0, m_text.size()), keep);
    m_goalColumn = -1;
    selectionMoved(before);
}

// Follows up a cursor change that has already been made: `before` is the old cursor, m_cursor the
// new one. It sends the signals, scrolls the cursor into view and restarts its blinking. The index
// must match the text by then.
void CodeView::selectionMoved(const TextCursor& before)
{
    if (m_cursor.position != before.position)
        emit cursorPositionChanged();
    const bool selectionMoved
        = m_cursor.selectionStart() != before.selectionStart() || m_cursor.selectionEnd() != before.selectionEnd();
    // A bare cursor moving from 3 to 5 changes both edges too, but as nothing is selected before
    // or after, it is no selection change.
    if (selectionMoved && (before.hasSelection() || m_cursor.hasSelection())) {
        emit selectionChanged();
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Losing the selection does not clear the clipboard's copy, so the text selected last can
        // still be put in with the middle button.
        if (m_cursor.hasSelection() && clipboard->supportsSelection())
            clipboard->setText(selectedText(), QClipboard::Selection);
    }
    if (m_cursor.position != before.position && QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(m_cursor.position));
        QAccessible::updateAccessibility(&moved);
    }
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
}

void CodeView::selectAll()
{
    const TextCursor before = m_cursor;
    m_cursor = {0, m_text.size()};
    selectionMoved(before);
}

qsizetype CodeView::wordStartBefore(qsizetype position) const
{
    // Skips what parts the words, then the word itself: from 8, the end of "foo, bar", it stops at
    // 5, and from 5 it passes the space and the comma and stops at 0.
    while (position > 0 && !isWordChar(m_text.at(position - 1)))
        --position;
    while (position > 0 && isWordChar(m_text.at(position - 1)))
        --position;
    return position;
}

// In "foo, bar" a step from 0 passes the word to 3, then the comma and the space to 5. Line feeds
// are no word characters, so a step can cross lines.
qsizetype CodeView::wordEndAfter(qsizetype position) const
{
    // To the start of the next word, as the editors here move.
    while (position < m_text.size() && isWordChar(m_text.at(position)))
        ++position;
    while (position < m_text.size() && !isWordChar(m_text.at(position)))
        ++position;
    return position;
}

// Steps over rows as drawn, so a long wrapped line takes several steps. Going above the first row
// gives the start of the text, going below the last its end. The goal column wins over the present
// one: from column 40 through a row of 10 characters, the next long row is entered at 40 again.
qsizetype CodeView::rowStep(qsizetype position, qsizetype rows) const
{
    const TextLines::Spot spot = m_lines.spotOf(position);
    const qsizetype row = spot.row + rows;
    if (row < 0)
        return 0;
    if (row >= m_lines.rowCount())
        return m_text.size();
    return m_lines.positionAt(row, m_goalColumn >= 0 ? m_goalColumn : spot.column);
}

// ---- geometry

int CodeView::rowHeight() const
{
    // Never below 1, as other methods divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int CodeView::visibleRows() const
{
    // Counts the rows that fit whole; where the row cut off at the bottom matters, one is added.
    return std::max(1, (viewport()->height() - kMargin) / rowHeight());
}

qsizetype CodeView::topRow() const
{
    return verticalScrollBar()->value();
}

void CodeView::updateScrollBars()
{
    QScrollBar* bar = verticalScrollBar();
    // The scroll value is the number of the top row. With 100 rows and 30 visible it ends at 70,
    // where the last row sits at the bottom of the view.
    bar->setRange(0, int(std::max<qsizetype>(0, m_lines.rowCount() - visibleRows())));
    bar->setPageStep(visibleRows());
    bar->setSingleStep(1);
}

qsizetype CodeView::positionAt(QPoint point, bool nearest) const
{
    const qreal cell = QFontMetricsF(font()).horizontalAdvance(u'0');
    // Floor, not truncation, for points above the view: with rows of 20 pixels, y = -5 gives
    // -0.45, which must become the row above the top one and not the top row itself. Selecting
    // past the upper edge relies on it.
    const qsizetype row = topRow() + qsizetype(std::floor(qreal(point.y() - kMargin) / rowHeight()));
    if (row < 0)
        return 0;
    if (row >= m_lines.rowCount())
        return m_text.size();
    const qreal column = (point.x() - kMargin) / cell;
    // Rounding picks the gap between characters closest to the pointer, flooring the character
    // under it: with cells of 8, x = 25 is column 2.625, so the cursor goes to 3 while a double
    // click means character 2.
    return m_lines.positionAt(row, int(nearest ? std::round(column) : std::floor(column)));
}

QRect CodeView::rowRect(qsizetype row) const
{
    return QRect(0, kMargin + int(row - topRow()) * rowHeight(), viewport()->width(), rowHeight());
}

// Serves for the drop mark as well as the cursor. A position scrolled out of view gives a
// rectangle outside the viewport, so painting it shows nothing.
QRect CodeView::cursorRect(qsizetype position) const
{
    const TextLines::Spot spot = m_lines.spotOf(position);
    const qreal cell = QFontMetricsF(font()).horizontalAdvance(u'0');
    return QRect(kMargin + int(std::lround(spot.column * cell)), kMargin + int(spot.row - topRow()) * rowHeight(), 1,
        rowHeight());
}

void CodeView::ensureCursorVisible()
{
    // Scrolls no further than needed: with 30 visible rows starting at 0, a cursor in row 50 makes
    // row 21 the top one, so that row 50 is the last in view.
    const qsizetype row = m_lines.spotOf(m_cursor.position).row;
    QScrollBar* bar = verticalScrollBar();
    if (row < topRow())
        bar->setValue(int(row));
    else if (row >= topRow() + visibleRows())
        bar->setValue(int(row - visibleRows() + 1));
}

void CodeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The text at the top of the view stays there.
    const qsizetype top = m_lines.rowCount() > 0 ? m_lines.row(topRow()).start : 0;
    // A new width wraps the lines differently, so the old top row number no longer names the same
    // text. That is why the place is held as a text position, taken before this call.
    m_lines.setColumns(columns());
    updateScrollBars();
    viewport()->update();
    // Set after the scroll bar has its new range; against the old one the value could be cut
    // short.
    verticalScrollBar()->setValue(int(m_lines.spotOf(top).row));
}

void CodeView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        takeFont();
}

void CodeView::scrollContentsBy(int, int)
{
    // The viewport is painted anew rather than shifted, since paintEvent works out each row's
    // place from the top row.
    viewport()->update();
}

// ---- painting

std::optional<QGlyphRun> CodeView::glyphsOf(const QString& shown, qreal cell) const
{
    // Puts each character at its column times the cell width, so that rounding in the font cannot
    // make the text drift from the cursor. Without a result the caller draws the row as text.
    if (!m_rawFont.isValid())
        return std::nullopt;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(shown.size());
    positions.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i].unicode();
        // A space needs no glyph; the next character keeps its place because positions come from
        // the index in the row.
        if (c == u' ')
            continue;
        // One character outside the table sends the whole row to ordinary text drawing, not that
        // character alone.
        if (c >= m_glyph.size() || m_glyph[c] == 0)
            return std::nullopt;
        glyphs << m_glyph[c];
        positions << QPointF(qreal(i) * cell, 0);
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

void CodeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QPalette colours = palette();
    painter.fillRect(event->rect(), colours.brush(group, QPalette::Base));
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const qreal cell = metrics.horizontalAdvance(u'0');
    const int height = rowHeight();
    const qsizetype top = topRow();
    // The rows the update covers: a slider step changes a few of them.
    const QRect dirty = event->rect();
    // With rows of 20 pixels, an update from y = 44 to 63 covers just the third row in view: (44 -
    // 4) / 20 = 2 is the first, and (63 - 4) / 20 + 1 = 3 is where the loop stops.
    const qsizetype first = top + std::max(0, (dirty.top() - kMargin) / height);
    const qsizetype last
        = std::min({m_lines.rowCount(), top + visibleRows() + 1, top + (dirty.bottom() - kMargin) / height + 1});
    const qsizetype from = m_cursor.selectionStart(), to = m_cursor.selectionEnd();
    for (qsizetype r = first; r < last; ++r) {
        const TextLines::Row row = m_lines.row(r);
        const QRectF line(kMargin, kMargin + qreal(r - top) * height, viewport()->width() - kMargin, height);
        const QString shown = shownRow(m_text.sliced(row.start, row.length));
        const QPointF baseline(line.left(), line.top() + metrics.ascent());
        const std::optional<QGlyphRun> glyphs = glyphsOf(shown, cell);
        auto draw = [&] {
            if (glyphs)
                painter.drawGlyphRun(baseline, *glyphs);
            else
                painter.drawText(baseline, shown);
        };
        painter.setPen(colours.color(group, QPalette::Text));
        draw();
        // The selected part: over the row's characters, and a cell for the
        // line feed it takes.
        const qsizetype end = row.start + row.length;
        // Tells the end of a line from the end of a wrapped row: after a wrapped row comes an
        // ordinary character, which belongs to the next row and gets no extra cell here.
        const bool takesLineFeed = end < m_text.size() && m_text.at(end) == u'\n' && from <= end && to > end;
        // A selection that begins at the end of a wrapped row shows on the next row alone. An
        // empty line within the selection passes this test and shows as one highlighted cell.
        if (to <= row.start || from > end || (from == to) || (from == end && !takesLineFeed))
            continue;
        const qreal left = line.left() + m_lines.columnsOf(row, std::max(from, row.start) - row.start) * cell;
        const qreal right
            = line.left() + m_lines.columnsOf(row, std::min(to, end) - row.start) * cell + (takesLineFeed ? cell : 0);
        const QRectF selected(left, line.top(), right - left, height);
        // The row is drawn a second time in the highlight colours, clipped to the selected part.
        // Its characters thus keep exactly the places they had in the first drawing.
        painter.save();
        painter.setClipRect(selected);
        painter.fillRect(selected, colours.brush(group, QPalette::Highlight));
        painter.setPen(colours.color(group, QPalette::HighlightedText));
        draw();
        painter.restore();
    }
    const QColor caret = colours.color(group, QPalette::Text);
    if (hasFocus() && m_blinkOn)
        painter.fillRect(cursorRect(m_cursor.position), caret);
    if (m_dropAt >= 0)
        painter.fillRect(cursorRect(m_dropAt), caret);
}

void CodeView::restartBlink()
{
    // Turned on at once, so that the cursor stays visible while it is being moved instead of
    // vanishing in mid-blink.
    m_blinkOn = true;
    // The flash time covers both on and off, so the timer gets half of it. At 0 or below, the
    // platform's way to turn blinking off, the timer stops and the cursor stays lit.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void CodeView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_blinkOn = !m_blinkOn;
        viewport()->update(cursorRect(m_cursor.position));
    } else if (event->timerId() == m_autoScroll.timerId()) {
        // Selecting past the edge of the view scrolls it.
        const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
        // One row for each tick of the timer. The timer is needed because a pointer held still
        // outside the view sends no more move events, yet the selection should go on growing.
        const int step = at.y() < 0 ? -1 : at.y() > viewport()->height() ? 1 : 0;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        const TextCursor before = m_cursor;
        // Found after the scrolling, so the selection reaches the row that has just come into
        // view.
        m_cursor.setPosition(positionAt(at), true);
        selectionMoved(before);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void CodeView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void CodeView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

// ---- keys

namespace {

// The keys that edit or move in the text, taken before any shortcut.
const QKeySequence::StandardKey kEditingKeys[]
    = {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
        QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator, QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToNextLine, QKeySequence::MoveToPreviousLine, QKeySequence::MoveToNextPage,
        QKeySequence::MoveToPreviousPage, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
        QKeySequence::SelectNextLine, QKeySequence::SelectPreviousLine, QKeySequence::SelectNextPage,
        QKeySequence::SelectPreviousPage, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument};

bool typesText(const QKeyEvent* event)
{
    // Each character must be printable or a tab, so keys that send control characters are not
    // typed. The Tab key itself is left out here because event deals with it.
    const QString text = event->text();
    // Alt with a letter is the menus' (AltGr types: it is not Alt here).
    return !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) && !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; })
        && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
}

} // namespace

bool CodeView::event(QEvent* event)
{
    // Qt asks this before it tries a shortcut. Accepting makes the key arrive as an ordinary key
    // press, so a window shortcut on the same keys does not take it from the text.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editing = std::any_of(std::begin(kEditingKeys), std::end(kEditingKeys),
                                 [key](QKeySequence::StandardKey k) { return key->matches(k); })
            || typesText(key) || key->key() == Qt::Key_Backspace;
        if (editing) {
            event->accept();
            return true;
        }
    }
    // Tab is caught here because QWidget's own event handling would use it to move the focus
    // before keyPressEvent is called. With Shift, Ctrl or Alt it goes on to that handling.
    if (event->type() == QEvent::KeyPress && !m_tabChangesFocus) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier)) {
            insertTyped(QStringLiteral("\t"));
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool CodeView::moveKey(QKeyEvent* event)
{
    struct Move {
        QKeySequence::StandardKey move, select;
        std::function<qsizetype(qsizetype)> to;
    };
    // Start and end of line work by the line as the text has it, not by the wrapped row that
    // rowStep counts in.
    const qsizetype line = m_lines.lineOf(m_cursor.position);
    const Move moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar,
            [this](qsizetype at) {
                // A character outside the basic plane takes two units in the text; stepping by one
                // would leave the cursor between its halves, where an edit would break it.
                const bool pair = at + 1 < m_text.size() && m_text.at(at).isHighSurrogate();
                return std::min(m_text.size(), at + (pair ? 2 : 1));
            }},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
            [this](qsizetype at) {
                const bool pair = at >= 2 && m_text.at(at - 1).isLowSurrogate();
                return std::max<qsizetype>(0, at - (pair ? 2 : 1));
            }},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, [this](qsizetype at) { return wordEndAfter(at); }},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
            [this](qsizetype at) { return wordStartBefore(at); }},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, [this](qsizetype at) { return rowStep(at, 1); }},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
            [this](qsizetype at) { return rowStep(at, -1); }},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage,
            [this](qsizetype at) { return rowStep(at, visibleRows()); }},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
            [this](qsizetype at) { return rowStep(at, -visibleRows()); }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
            [this, line](qsizetype) { return m_lines.lineStart(line); }},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
            [this, line](qsizetype) { return m_lines.lineEnd(line); }},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, [](qsizetype) { return 0; }},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
            [this](qsizetype) { return m_text.size(); }},
    };
    for (const Move& m : moves) {
        // The selecting variant moves the position and keeps the anchor; the plain one moves both,
        // which drops the selection.
        const bool select = event->matches(m.select);
        if (!select && !event->matches(m.move))
            continue;
        const bool vertical = m.move == QKeySequence::MoveToNextLine || m.move == QKeySequence::MoveToPreviousLine
            || m.move == QKeySequence::MoveToNextPage || m.move == QKeySequence::MoveToPreviousPage;
        // Worked out before moveTo, which resets the goal column that rowStep reads.
        qsizetype to = m.to(m_cursor.position);
        // Left and Right with text selected go to its edge.
        if (!select && m_cursor.hasSelection() && m.move == QKeySequence::MoveToNextChar)
            to = m_cursor.selectionEnd();
        if (!select && m_cursor.hasSelection() && m.move == QKeySequence::MoveToPreviousChar)
            to = m_cursor.selectionStart();
        // The first vertical step takes the goal from the cursor's column and later ones keep it.
        // Any other move gives -1, so the next vertical step starts afresh.
        const int goal = vertical ? (m_goalColumn >= 0 ? m_goalColumn : m_lines.spotOf(m_cursor.position).column) : -1;
        if (m.move == QKeySequence::MoveToNextPage || m.move == QKeySequence::MoveToPreviousPage) {
            QScrollBar* bar = verticalScrollBar();
            // The view moves by as many rows as the cursor will, so the cursor keeps its height on
            // the screen where the scroll range allows.
            bar->setValue(bar->value() + (m.move == QKeySequence::MoveToNextPage ? 1 : -1) * visibleRows());
        }
        moveTo(to, select);
        // Stored after moveTo, which has just cleared it.
        m_goalColumn = goal;
        return true;
    }
    return false;
}

// Tells whether the key was one of its own, not whether the text changed: Backspace at the start
// of the text is used up here without any effect.
bool CodeView::editKey(QKeyEvent* event)
{
    const qsizetype at = m_cursor.position;
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
        insertTyped(QStringLiteral("\n"));
    } else if (m_cursor.hasSelection()
        && (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace
            || event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord))) {
        // Tested before the single deletions, so that with a selection the word keys remove just
        // the selection and no word beside it.
        edit(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart(), {}, true);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        const qsizetype from = wordStartBefore(at);
        edit(from, at - from, {}, true);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        edit(at, wordEndAfter(at) - at, {}, true);
    } else if (event->matches(QKeySequence::Delete)) {
        const bool pair = at + 1 < m_text.size() && m_text.at(at).isHighSurrogate();
        edit(at, pair ? 2 : 1, {}, true);
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        const bool pair = at >= 2 && m_text.at(at - 1).isLowSurrogate();
        // At the start of the text the count is 0, and edit then does nothing.
        const qsizetype count = std::min<qsizetype>(at, pair ? 2 : 1);
        edit(at - count, count, {}, true);
    } else {
        return false;
    }
    return true;
}

void CodeView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (event->matches(QKeySequence::Redo))
        redo();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (moveKey(event) || editKey(event))
        ;
    else if (typesText(event))
        insertTyped(event->text());
    else {
        // Keys without a use here are left unaccepted, so that Qt offers them to the parent
        // widget.
        event->ignore();
        return;
    }
    event->accept();
}

void CodeView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = m_cursor.selectionStart(), to = m_cursor.selectionEnd();
        if (event->replacementLength() > 0 && !m_cursor.hasSelection()) {
            // The replacement is given relative to the cursor: at 10, a start of -3 and a length
            // of 3 replace 7 to 10. A selection takes precedence, and the commit text then
            // replaces that.
            from = std::clamp<qsizetype>(from + event->replacementStart(), 0, m_text.size());
            to = std::clamp<qsizetype>(from + event->replacementLength(), 0, m_text.size());
        }
        edit(from, to - from, event->commitString(), true);
    }
    event->accept();
}

QVariant CodeView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype line = m_lines.lineOf(m_cursor.position);
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return cursorRect(m_cursor.position);
    case Qt::ImFont: return font();
    // Positions are counted from the start of the cursor's line, because that line is all the
    // surrounding text the input method is given.
    case Qt::ImCursorPosition: return int(m_cursor.position - m_lines.lineStart(line));
    case Qt::ImAnchorPosition:
        // An anchor in another line is brought to the near edge of this one, so that it stays
        // within the surrounding text.
        return int(std::clamp<qsizetype>(m_cursor.anchor, m_lines.lineStart(line), m_lines.lineEnd(line))
            - m_lines.lineStart(line));
    case Qt::ImSurroundingText:
        return m_text.sliced(m_lines.lineStart(line), m_lines.lineEnd(line) - m_lines.lineStart(line));
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- the clipboard

void CodeView::copy()
{
    if (m_cursor.hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void CodeView::cut()
{
    if (!m_cursor.hasSelection())
        return;
    copy();
    // Must follow copy, which reads the selection that this removes.
    removeSelectedText();
}

void CodeView::paste()
{
    // Goes through the virtual insertFromMimeData, as the middle button and drops from outside do,
    // so one override governs them all.
    insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

bool CodeView::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void CodeView::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    edit(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart(), withLineFeeds(source->text()),
        false);
}

QMenu* CodeView::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    auto add = [&](const char* name, const QString& caption, QKeySequence::StandardKey key, bool enabled, auto run) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        // Qt shows what follows a tab in the caption in the shortcut column without registering a
        // shortcut; the keys themselves are handled in keyPressEvent. A command without a key gets
        // no tab.
        QAction* action = menu->addAction(shortcut.isEmpty() ? caption : caption + u'\t' + shortcut);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
    };
    const bool selected = m_cursor.hasSelection();
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add("edit-redo", tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), QKeySequence::Cut, selected, [this] { cut(); });
    add("edit-copy", tr("&Copy"), QKeySequence::Copy, selected, [this] { copy(); });
    add("edit-paste", tr("&Paste"), QKeySequence::Paste,
        canInsertFromMimeData(QGuiApplication::clipboard()->mimeData()), [this] { paste(); });
    add("edit-delete", tr("Delete"), QKeySequence::UnknownKey, selected, [this] { removeSelectedText(); });
    menu->addSeparator();
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !m_text.isEmpty(), [this] { selectAll(); });
    return menu;
}

void CodeView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu cannot be deleted here; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- the mouse

void CodeView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const qsizetype at = positionAt(event->position().toPoint());
    if (event->button() == Qt::MiddleButton) {
        // The X11 way: the selection elsewhere is put where the click is.
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            // Clears the selection first, so the text is inserted at the click and replaces
            // nothing. If that selection was the view's own, its text is still on the clipboard,
            // since selectionMoved does not empty it.
            moveTo(at, false);
            insertFromMimeData(clipboard->mimeData(QClipboard::Selection));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A press inside the selection may begin a drag, so the cursor is left alone for now. The
    // release moves it if the pointer never went far enough to drag.
    m_mayDrag = !shift && m_cursor.hasSelection() && at >= m_cursor.selectionStart() && at < m_cursor.selectionEnd();
    m_pressAt = event->position().toPoint();
    if (!m_mayDrag) {
        moveTo(at, shift);
        m_selecting = true;
    }
}

void CodeView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (m_mayDrag) {
        if ((at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag starts, so that a release after it is not taken for a click
            // in the selection.
            m_mayDrag = false;
            startDrag();
        }
        return;
    }
    if (!m_selecting)
        return;
    const TextCursor before = m_cursor;
    m_cursor.setPosition(positionAt(at), true);
    selectionMoved(before);
    if (at.y() < 0 || at.y() > viewport()->height())
        m_autoScroll.start(50, this);
    else
        m_autoScroll.stop();
}

void CodeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_mayDrag && event->button() == Qt::LeftButton)
        moveTo(positionAt(event->position().toPoint()), false); // a click in the selection
    m_mayDrag = false;
    m_selecting = false;
    m_autoScroll.stop();
}

void CodeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = positionAt(event->position().toPoint(), false); // the character under the pointer
    if (at < m_text.size() && isWordChar(m_text.at(at))) {
        // Grows from the character under the pointer both ways: at 5 in "foo bar" it selects 4 to
        // 7.
        qsizetype start = at, end = at;
        while (start > 0 && isWordChar(m_text.at(start - 1)))
            --start;
        while (end < m_text.size() && isWordChar(m_text.at(end)))
            ++end;
        const TextCursor before = m_cursor;
        m_cursor = {start, end};
        selectionMoved(before);
    }
    // Moving the pointer before the button is let go then leaves the selected word as it is.
    m_selecting = false;
}

// ---- dragging and dropping

void CodeView::startDrag()
{
    auto* dragged = new QMimeData;
    dragged->setText(selectedText());
    QDrag drag(this);
    drag.setMimeData(dragged);
    m_dragging = true;
    m_dragFrom = m_cursor;
    // The drag runs an event loop of its own, in which the text may change. The saved cursor
    // counts only as long as this number still matches at the drop.
    m_dragGeneration = m_generation;
    drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    m_dragging = false;
}

bool CodeView::ownDrag(const QDropEvent* event) const
{
    return m_dragging && (event->source() == this || event->source() == viewport());
}

void CodeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!canInsertFromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_dropAt = positionAt(event->position().toPoint());
    viewport()->update();
}

void CodeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!canInsertFromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    // The own selection moves, unless Ctrl copies it.
    if (ownDrag(event) && !(event->modifiers() & Qt::ControlModifier)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    m_dropAt = positionAt(event->position().toPoint());
    viewport()->update();
}

void CodeView::dragLeaveEvent(QDragLeaveEvent*)
{
    // A negative position means that no drop mark is drawn.
    m_dropAt = -1;
    viewport()->update();
}

void CodeView::dropEvent(QDropEvent* event)
{
    m_dropAt = -1;
    viewport()->update();
    if (!canInsertFromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    const qsizetype at = positionAt(event->position().toPoint());
    const TextCursor from = m_dragFrom;
    // The own selection, moved within the text as one edit: unless the text
    // changed while it was dragged, or it is dropped onto itself.
    if (ownDrag(event) && !(event->modifiers() & Qt::ControlModifier) && m_dragGeneration == m_generation) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        const qsizetype start = from.selectionStart(), end = from.selectionEnd();
        // Dropped within the selection or at either edge, the text would stay as it is, so no edit
        // is made and no undo step arises.
        if (at >= start && at <= end)
            return;
        // In "abcdef" with "bc" dragged to 5, the four characters from 1 become "debc", giving
        // "adebcf". Dragged to 0, the first three become "bca". One edit over the whole stretch,
        // not a removal and an insertion, makes one undo step.
        const QString moved = m_text.sliced(start, end - start);
        if (at < start)
            edit(at, end - at, moved + m_text.sliced(at, start - at), false);
        else
            edit(start, at - start, m_text.sliced(end, at - end) + moved, false);
        // Dropped further on, the text starts before the drop point by its own length, as its old
        // place has closed up: 5 - 2 = 3 in "adebcf", which is then selected from 3 to 5.
        const qsizetype movedTo = at < start ? at : at - moved.size();
        setTextCursor({movedTo, movedTo + moved.size()});
        return;
    }
    event->acceptProposedAction();
    if (ownDrag(event))
        event->setDropAction(Qt::CopyAction);
    const TextCursor before = m_cursor;
    // Setting both ends to the drop point drops the selection, so that the insertion adds a copy
    // there and does not replace what was selected.
    m_cursor = {at, at};
    selectionMoved(before);
    insertFromMimeData(event->mimeData());
}

} // namespace monoslate

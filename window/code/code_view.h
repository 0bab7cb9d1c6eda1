#pragma once

#include "code/edit_history.h"
#include "code/text_lines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QGlyphRun>
#include <QPoint>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

class QMenu;
class QMimeData;

namespace monoslate {

// A plain-text editor that keeps its text as one piece of data: replacing
// the whole text costs one pass to find its lines, and painting lays out
// only the rows in view. Rows are as wide as the view in a fixed-pitch font;
// a longer line goes on in the next row.
//
// Every change the user makes (typing, erasing, paste, drop, cut) is one
// TextEdit handed to userEdited(); replaceText() is the program's.
class CodeView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The cursor, and where the selection it makes began.
    struct TextCursor {
        qsizetype anchor = 0;
        qsizetype position = 0;
        bool hasSelection() const { return anchor != position; }
        qsizetype selectionStart() const { return std::min(anchor, position); }
        qsizetype selectionEnd() const { return std::max(anchor, position); }
        void setPosition(qsizetype at, bool keepAnchor = false)
        {
            position = at;
            if (!keepAnchor)
                anchor = at;
        }
    };
    enum class To { Start, End };

    explicit CodeView(QWidget* parent = nullptr);

    // The text as one QString (widened from the program's bytes the first
    // time it is asked for).
    const QString& text() const { return m_text.string(); }
    QString toPlainText() const { return m_text.string(); }
    // The text as it is kept: read it without widening it.
    const ViewText& content() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // The user's way to put a whole text in (as a paste over everything),
    // the cursor at its start.
    void setPlainText(const QString& text);

    TextCursor textCursor() const { return m_cursor; }
    void setTextCursor(TextCursor cursor);
    void moveCursor(To to, bool keepAnchor = false);
    QString selectedText() const;
    void ensureCursorVisible();
    // Where a point of the viewport falls in the text: the nearest place
    // between two characters, or the character under it.
    qsizetype positionAt(QPoint point, bool nearest = true) const;
    // The rectangle of the viewport a position is shown in.
    QRect cursorRect(qsizetype position) const;

    bool tabChangesFocus() const { return m_tabChangesFocus; }
    void setTabChangesFocus(bool changes) { m_tabChangesFocus = changes; }
    // Rows of the text at the view's width.
    qsizetype rowCount() const { return m_lines.rowCount(); }

    virtual bool isUndoAvailable() const { return false; }
    virtual bool isRedoAvailable() const { return false; }

public slots:
    virtual void undo() {}
    virtual void redo() {}
    void selectAll();
    void copy();
    void cut();
    void paste();
    // Removes the whole text, as the user's edit.
    void clear();
    void removeSelectedText();

signals:
    // The text changed, by anyone.
    void textChanged();
    void selectionChanged();
    void cursorPositionChanged();
    void undoAvailable(bool available);
    void redoAvailable(bool available);

protected:
    // The program's write: `length` characters at `position` give way to
    // `by`. The cursor keeps its place in the text around the change.
    void replaceText(qsizetype position, qsizetype length, const QString& by);
    // The program's write of a whole text, kept as it comes.
    void replaceAll(const ViewText& text);
    // The program's write of a whole text whose lines were found as it was
    // read (one pass over a megabyte of code instead of two).
    void replaceAll(LinedText text);
    // The user's edit, made and handed to userEdited(); the cursor after it.
    void edit(qsizetype position, qsizetype length, const QString& by, bool typed);
    // Told of each of the user's edits once it is made.
    virtual void userEdited(TextEdit) {}

    virtual bool canInsertFromMimeData(const QMimeData* source) const;
    virtual void insertFromMimeData(const QMimeData* source);
    virtual QMenu* createStandardContextMenu();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void reindex();
    int columns() const;
    // Changes the text as `change` does (the text and its lines), keeping
    // the cursor with the text around the `length` characters at
    // `position` that became `byLength`; only rows in view that changed are
    // drawn again.
    void rewrite(qsizetype position, qsizetype length, qsizetype byLength, const std::function<void()>& change);
    // The font's glyphs and sizes, taken again when it changes.
    void takeFont();
    // A row's characters as glyphs in their columns, or none when the row
    // holds a character outside printable ASCII (drawn as text instead).
    std::optional<QGlyphRun> glyphsOf(const QString& shown, qreal cell) const;
    void updateScrollBars();
    int cellWidth() const;
    int rowHeight() const;
    int visibleRows() const;
    // The viewport's strip a row of the text is drawn in.
    QRect rowRect(qsizetype row) const;

    qsizetype topRow() const;
    // Moves the cursor as a key does; `keep` extends the selection.
    void moveTo(qsizetype position, bool keep);
    bool moveKey(QKeyEvent* event);
    bool editKey(QKeyEvent* event);
    qsizetype wordStartBefore(qsizetype position) const;
    qsizetype wordEndAfter(qsizetype position) const;
    qsizetype rowStep(qsizetype position, qsizetype rows) const;
    void insertTyped(const QString& text);
    void selectionMoved(const TextCursor& before);
    void restartBlink();
    void startDrag();
    bool ownDrag(const QDropEvent* event) const;

    ViewText m_text;
    TextLines m_lines; // reads m_text
    // The font's glyphs of printable ASCII, so that a row is drawn without
    // being shaped: a code row's characters stand each in its column.
    QRawFont m_rawFont;
    std::array<quint32, 128> m_glyph{};

    TextCursor m_cursor;
    int m_goalColumn = -1; // the column Up and Down keep to
    bool m_tabChangesFocus = false;
    bool m_blinkOn = true;
    QBasicTimer m_blink;
    QBasicTimer m_autoScroll;
    // A press in the selection may start a drag; a press elsewhere selects.
    QPoint m_pressAt;
    bool m_mayDrag = false;
    bool m_selecting = false;
    qsizetype m_dropAt = -1; // where a drag over the view would drop
    bool m_dragging = false; // a drag of this view's own text is under way
    TextCursor m_dragFrom; // what it drags
    quint64 m_dragGeneration = 0; // the text it drags from
    quint64 m_generation = 0; // counts the changes of the text
};

} // namespace monoslate

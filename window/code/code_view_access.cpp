/*
 * Lets assistive technology read and steer a CodeView as text. CodeViewAccess wraps the view in an
 * accessible object that keeps no copy of text or cursor: answers are read from the view at the
 * time of the call, and changes to cursor or selection go through setTextCursor. Offsets are
 * positions in the view's content, narrowed to the int of Qt's interface.
 */
#include "code/code_view_access.h"

#include "code/code_view.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace monoslate {

namespace {

class CodeViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CodeViewAccessible(CodeView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the text interface lies at another address than
        // the object, and a void pointer has no type to correct it by.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        return s;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const CodeView::TextCursor cursor = view()->textCursor();
        const bool selected = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = selected ? int(cursor.selectionStart()) : 0;
        *endOffset = selected ? int(cursor.selectionEnd()) : 0;
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { view()->setTextCursor({startOffset, endOffset}); }
    void removeSelection(int) override
    {
        const qsizetype at = view()->textCursor().position;
        view()->setTextCursor({at, at});
    }
    void setSelection(int, int startOffset, int endOffset) override { view()->setTextCursor({startOffset, endOffset}); }
    int cursorPosition() const override { return int(view()->textCursor().position); }
    void setCursorPosition(int position) override { view()->setTextCursor({position, position}); }
    QString text(int startOffset, int endOffset) const override
    {
        const ViewText& text = view()->content();
        const qsizetype from = std::clamp<qsizetype>(startOffset, 0, text.size());
        // A negative end means the end of the text. An end before the start gives an empty string:
        // text(8, 3) on ten characters makes both ends 8.
        const qsizetype to = endOffset < 0 ? text.size() : std::clamp<qsizetype>(endOffset, from, text.size());
        return text.sliced(from, to - from);
    }
    int characterCount() const override { return int(view()->content().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect at = view()->cursorRect(offset);
        const QRect next = view()->cursorRect(offset + 1);
        // At a row's end the next cursor place is on another row, so the distance to it is no
        // width; one pixel is given then.
        const int width = next.top() == at.top() ? std::max(1, next.left() - at.left()) : 1;
        return QRect(view()->viewport()->mapToGlobal(at.topLeft()), QSize(width, at.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return int(view()->positionAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int startIndex, int) override
    {
        CodeView* code = view();
        const CodeView::TextCursor kept = code->textCursor();
        // The cursor stands at the start index only for the scrolling; putting the kept one back
        // restores the user's selection. The end index is not used.
        code->setTextCursor({startIndex, startIndex});
        code->ensureCursorVisible();
        code->setTextCursor(kept);
    }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    CodeView* view() const { return static_cast<CodeView*>(widget()); }
};

} // namespace

QAccessibleInterface* CodeViewAccess(const QString&, QObject* object)
{
    auto* view = qobject_cast<CodeView*>(object);
    // Null for an object of another class tells Qt that it is not served here.
    return view ? new CodeViewAccessible(view) : nullptr;
}

} // namespace monoslate

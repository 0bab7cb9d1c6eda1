#pragma once

#include <QLineEdit>

namespace monoslate {

class CodeView;

// Find in the code area: a field on the status line, shown by Edit → Find
// (Ctrl+F). Typing finds the text from where the selection starts; Enter
// finds the next, Shift+Enter the one before, round from the end to the
// start; Esc hides the field and puts the focus back in the code area, the
// text found still selected.
class FindField : public QLineEdit {
    Q_OBJECT
public:
    explicit FindField(CodeView* code);

    // Shows the field with its text selected, and gives it the focus.
    void open();

signals:
    void notFound(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void find(bool backward, bool fromStart);

    CodeView* m_code;
};

} // namespace monoslate

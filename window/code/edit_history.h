#pragma once

#include <QString>
#include <QStringView>

#include <deque>

namespace monoslate {

// One edit of a text: at `position`, `removed` gave way to `inserted`.
struct TextEdit {
    qsizetype position = 0;
    QString removed;
    QString inserted;
    // Typed characters: such edits that follow on from one another are one
    // step, as an editor undoes a typed word or line at once.
    bool typed = false;

    // What the edit holds, in bytes.
    qsizetype bytes() const { return (removed.size() + inserted.size()) * qsizetype(sizeof(QChar)); }
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The edit that turns `before` into `after`: what lies between their common
// start and their common end.
TextEdit Difference(QStringView before, QStringView after);

// The text with the edit done, or taken back.
QString Applied(QString text, const TextEdit& edit);
QString Reverted(QString text, const TextEdit& edit);

// The undo and redo steps of the code area. A step costs what its texts
// take; when the steps together cost more than the cap, the oldest are
// dropped (the newest undo step is always kept), so that repeated large
// pastes cannot pile up memory without end.
class EditHistory {
public:
    explicit EditHistory(qsizetype capBytes) : m_cap(capBytes) {}

    // A new step; the steps that could be redone are gone. A typed edit that
    // continues the last typed step joins it.
    void record(TextEdit edit);
    // The last step, replaced: a step that is amended as it goes on.
    void replaceLast(TextEdit edit);
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoSteps() const { return int(m_undo.size()); }
    int redoSteps() const { return int(m_redo.size()); }
    const TextEdit& last() const { return m_undo.back(); }

    // The step to take back (or do again), moved to the other side.
    TextEdit undo();
    TextEdit redo();

    qsizetype bytes() const { return m_bytes; }
    qsizetype cap() const { return m_cap; }

private:
    void trim();

    qsizetype m_cap;
    qsizetype m_bytes = 0;
    std::deque<TextEdit> m_undo;
    std::deque<TextEdit> m_redo;
};

} // namespace monoslate

#pragma once

#include "code/code_view.h"
#include "code/edit_history.h"

#include <functional>
#include <utility>

class QMimeData;

namespace monoslate {

// The code area: the code view with the program's writes, an undo history
// of its own and a say over what is pasted or dropped. It tells a whole text
// arriving at once (a paste or a drop) from typing, and lets the window take
// data that is not text to insert (a picture file) instead of inserting its
// name. Text dragged in from another program is copied, never moved out of
// it.
//
// What the undo history holds is capped: repeated large pastes cannot pile
// up memory.
class CodeArea : public CodeView {
    Q_OBJECT
public:
    // What becomes of data pasted or dropped on the code area: inserted as
    // text, taken by the window (a picture file), or refused.
    enum class Fate { Insert, Take, Refuse };
    struct Diversion {
        std::function<Fate(const QMimeData&)> fateOf;
        std::function<void(const QMimeData&)> take;
        // Told of what was pasted, dropped or dragged in and refused.
        std::function<void(const QMimeData&)> refused = {};
    };

    // What the undo history may hold: 32 MiB of text.
    static constexpr qsizetype kHistoryCap = qsizetype(32) << 20;

    CodeArea() = default;
    void setDiversion(Diversion diversion) { m_diversion = std::move(diversion); }

    // Replaces the whole text, as the program's own write, in one piece: the
    // cursor and the view stay where they were, unless the text is a new
    // one (nothing in common at its start or end), which is shown from its
    // start. Text the user made or changed (even emptied) is never lost to
    // it: the write that replaces it is one undo step, and later writes
    // replace only the program's text, so that one Undo always brings the
    // user's last text back. Writes over the program's own text leave no
    // undo step (a slider drag would pile them up).
    void setCode(const ViewText& text);
    // The same, for code as the core writes it.
    void setCode(LinedText text);
    // Replaces the text as part of the user's last edit: one undo takes back
    // both. The caller places the cursor.
    void amendEdit(const QString& text);
    // Wraps the bare frame list the user's edit left (`length` characters
    // from `start`) in `declaration`, its declaration, as part of that edit,
    // so that one undo takes back both; the cursor, the selection and the
    // scroll position stay with the text around them.
    void declareInPlace(const QString& declaration, qsizetype start, qsizetype length);

    // True while the text shown is the program's and the user's own text is
    // one undo step away.
    bool userTextBehind() const { return m_userBehind; }
    // Whether the user typed, pasted or otherwise changed the text since it
    // was last saved or copied (markSaved).
    bool hasUnsavedEdits() const { return m_unsaved; }
    void markSaved() { m_unsaved = false; }

    // True while pasted or dropped text is being inserted, so that the
    // window's change handler runs inside it.
    bool isInserting() const { return m_inserting; }
    // True while an undo or redo puts an earlier text back.
    bool isReplaying() const { return m_replaying; }

    bool isUndoAvailable() const override { return m_history.canUndo(); }
    bool isRedoAvailable() const override { return m_history.canRedo(); }
    int undoSteps() const { return m_history.undoSteps(); }
    const EditHistory& history() const { return m_history; }

public slots:
    void undo() override;
    void redo() override;

signals:
    // The user changed the text: typed, pasted, dropped, cut, undone or done
    // again. The program's own writes are not told.
    void edited();

protected:
    void userEdited(TextEdit edit) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The program's write of `text`, which `put` puts in place.
    void write(const ViewText& text, const std::function<void()>& put);
    Fate fateOf(const QMimeData* source) const;
    bool fromOutside(const QDropEvent* event) const;
    // The text changed by the user's hand, or by undo or redo.
    void changedByUser();
    void replay(const TextEdit& edit, bool back);
    void reportHistory();

    Diversion m_diversion;
    EditHistory m_history{kHistoryCap};
    bool m_inserting = false;
    bool m_replaying = false; // inside undo or redo
    bool m_userText = false; // the text shown was made or changed by the user
    bool m_userBehind = false; // the text shown is the program's; one undo step brings the user's back
    bool m_unsaved = false;
    bool m_couldUndo = false, m_couldRedo = false; // as last reported
};

} // namespace monoslate

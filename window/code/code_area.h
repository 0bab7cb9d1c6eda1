#pragma once

#include "code/edit_history.h"
#include "pace.h"

#include <QPlainTextEdit>

#include <functional>
#include <utility>

class QMimeData;
class QTimer;

namespace monoslate {

// The code area: a plain-text editor that tells a whole text arriving at
// once (a paste or a drop) from typing, and lets the window take data that is
// not text to insert (a picture file) instead of inserting its name. Text
// dragged in from another program is copied, never moved out of it.
//
// It keeps its own undo history (EditHistory), so that what the history
// holds is capped: the document's own would keep every large paste.
//
// Qt lays out a line without break opportunities (a bare byte list, pasted
// garbage) in quadratic time when it may wrap at word boundaries, and
// repaints it slowly when it may not wrap at all. While the text holds a
// line that long it is therefore wrapped anywhere, otherwise at word
// boundaries.
class CodeArea : public QPlainTextEdit {
    Q_OBJECT
public:
    // What becomes of data pasted or dropped on the code area: inserted as
    // text, taken by the window (a picture file), or refused.
    enum class Fate { Insert, Take, Refuse };
    struct Diversion {
        std::function<Fate(const QMimeData&)> fateOf;
        std::function<void(const QMimeData&)> take;
    };

    // What the undo history may hold: 32 MiB of text.
    static constexpr qsizetype kHistoryCap = qsizetype(32) << 20;

    CodeArea();
    void setDiversion(Diversion diversion) { m_diversion = std::move(diversion); }

    // A write reaches lines out of view at once, or, Live, when the steps
    // of a control the user is moving pause. The text is whole whenever
    // anything but the eye can reach it: a key, a click, the wheel, a drop,
    // a paste, a selection, scrolling, undo and toPlainText all write what
    // is missing first. While text is selected every write is whole.
    // How long the steps of a control pause before the lines out of view are
    // written.
    static constexpr int kRestMs = 120;

    // Replaces the whole text, as the program's own write. Only the lines
    // that differ are rewritten, so the cursor and the view stay where they
    // were. Text the user made or changed (even emptied) is never lost to
    // it: the write that replaces it is one undo step, and later writes
    // replace only the program's text, so that one Undo always brings the
    // user's last text back. Writes over the program's own text leave no
    // undo step (a slider drag would pile them up).
    void setCode(const QString& text, Pace pace = Pace::Now);
    // The whole text, every line written.
    QString toPlainText();
    // Whether lines out of view still wait for a Live write.
    bool isBehind() const { return m_written != m_shown; }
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

    bool isUndoAvailable() const { return m_history.canUndo(); }
    bool isRedoAvailable() const { return m_history.canRedo(); }
    int undoSteps() const { return m_history.undoSteps(); }
    const EditHistory& history() const { return m_history; }

public slots:
    void undo();
    void redo();

signals:
    // The user changed the text: typed, pasted, dropped, cut, undone or done
    // again. The program's own writes are not told.
    void edited();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void takeChange();
    void wrapFor(QStringView text);
    Fate fateOf(const QMimeData* source) const;
    bool fromOutside(const QDropEvent* event) const;

    // Puts `text` in place of the shown one, changing only what differs;
    // Live, the lines out of view may wait (catchUp).
    void rewrite(const QString& text, Pace pace);
    // Writes the lines a Live write left out.
    void catchUp();
    // The lines around the view: a screenful before and after it.
    std::pair<qsizetype, qsizetype> linesAroundView() const;
    void replaceRange(qsizetype position, qsizetype length, const QString& by, const QString& result);
    void replay(const TextEdit& edit, bool back);
    void reportHistory();

    Diversion m_diversion;
    EditHistory m_history{kHistoryCap};
    QString m_shown; // the text shown, as the history last saw it
    QString m_written; // the document's text: m_shown but for lines a Live write left out
    QTimer* m_rest = nullptr; // a Live write's lines out of view follow when it fires
    bool m_inserting = false;
    bool m_typing = false; // inside a key press that types or erases
    bool m_writing = false; // inside a program write
    bool m_replaying = false; // inside undo or redo
    bool m_userText = false; // the text shown was made or changed by the user
    bool m_userBehind = false; // the text shown is the program's; one undo step brings the user's back
    bool m_unsaved = false;
    bool m_couldUndo = false, m_couldRedo = false; // as last reported
};

} // namespace monoslate

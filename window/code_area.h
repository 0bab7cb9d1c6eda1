#pragma once

#include <QPlainTextEdit>

#include <functional>

class QMimeData;

namespace monoslate {

// The code area: a plain-text editor that tells a whole text arriving at
// once (a paste or a drop) from typing, and lets the window take data that is
// not text to insert (a picture file) instead of inserting its name. Text
// dragged in from another program is copied, never moved out of it.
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

    CodeArea();
    void setDiversion(Diversion diversion) { m_diversion = std::move(diversion); }

    // Replaces the whole text, as the program's own write. Text the user
    // made or changed (even emptied) is never lost to it: the write that
    // replaces it is one undo step, and later writes replace only the
    // program's text, so that one Undo always brings the user's last text
    // back. Writes over the program's
    // own text leave no undo step (a slider drag would pile them up). Text
    // with a line too long to lay out quickly at word boundaries is the
    // exception: bringing it back would freeze the editor, so it is replaced
    // as the program's.
    void setCode(const QString& text);

    // True while pasted or dropped text is being inserted, so that the
    // window's change handler runs inside it.
    bool isInserting() const { return m_inserting; }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void wrapFor(QStringView text);
    Fate fateOf(const QMimeData* source) const;
    bool fromOutside(const QDropEvent* event) const;

    void replaceUndoably(const QString& text);

    Diversion m_diversion;
    bool m_inserting = false;
    bool m_writing = false; // inside setCode
    bool m_userText = false; // the text shown was made or changed by the user
    bool m_userBehind = false; // the text shown is the program's; one undo step brings the user's back
    QString m_userCode; // the user's text, while m_userBehind
};

} // namespace monoslate

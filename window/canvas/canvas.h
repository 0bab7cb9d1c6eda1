#pragma once

#include "drops/drop_kinds.h"
#include "file_type.h"
#include "values/frame_format.h"
#include "window_seams.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>

class QMimeData;
class QPainter;

namespace monoslate {

// The canvas: the frame as the panel will show it, each panel pixel drawn
// as n × n device pixels (n the whole scale nearest the screen's), never
// blurred. It takes drops (picture data, picture files of the accepted type,
// text), tells a click from a drag, drags the frame out as a PNG file and
// places note fields. The rest of the window it watches (watchForFiles)
// takes picture files.
class Canvas : public QLabel {
    Q_OBJECT
public:
    Canvas(FileType accepted, WindowSeams& seams);

    // The frame shown; null while the canvas shows its hint.
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    // Draws the picture again, as the screen's scale asks.
    void showPicture();
    // The hint of the empty canvas.
    void showHint();

    // The panel shown, which sets the canvas's size.
    void setPanel(Size panel) { m_panel = panel; }
    QSize sizeForPanel() const;
    // The panel pixel under a point of the canvas.
    QPoint panelPoint(QPoint canvasPoint) const;

    // What a drop brings to the canvas (`onCanvas`: every kind) or to the
    // rest of the window (picture files alone); a drag of this canvas's own
    // export brings nothing.
    DropKind kindOf(const QMimeData& item, bool onCanvas) const;
    bool isOwnExport(const QMimeData& item) const;
    // Picture files dropped on `area` (the window around the canvas) come
    // as filesDropped.
    void watchForFiles(QWidget* area);

    // Drags the frame out, the picture under the pointer's `at`: the same
    // one-bit PNG Export PNG writes, as data and as a file in the system's
    // temporary folder, which is removed when nothing takes it.
    enum class DragOut { NotStarted, NothingTook, Taken };
    struct Dragged {
        DragOut outcome = DragOut::NotStarted;
        QString file;
    };
    Dragged dragOut(QPoint at);

    // A note field at `at`, in the coordinates of the canvas's parent.
    void placeNote(QPoint at);

signals:
    void pressed(QPoint at);
    // The pointer moved the start-drag distance while pressed.
    void dragged(QPoint at);
    // A release that ends no drag, in the parent's coordinates.
    void released(QPoint at);
    void dragEntered(const QMimeData* item);
    void dragLeft();
    void dropped(const QMimeData* item, QPoint at);
    void filesDropped(const QMimeData& item);
    // The canvas came to show a frame, or none.
    void shownChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int scale() const;
    void paintFrameLine();
    bool answerFiles(QDropEvent* event);

    // Where a press on the canvas stands: a click until the pointer has moved
    // the start-drag distance, then an export, which either started its drag
    // (the release is the drag's) or could not (the release is a click).
    enum class Press { None, Held, Exporting, ExportFailed };

    FileType m_accepted;
    WindowSeams& m_seams;
    QImage m_picture;
    Size m_panel = kDefaultPanel;
    QByteArray m_exportMark; // marks this canvas's own export drags
    Press m_press = Press::None;
    QPoint m_pressAt;
};

} // namespace monoslate

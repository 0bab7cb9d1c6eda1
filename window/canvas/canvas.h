#pragma once

#include "drops/drop_kinds.h"
#include "file_type.h"
#include "values/frame_format.h"
#include "window_seams.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>

class QMimeData;
class QPainter;
class QScrollBar;

namespace monoslate {

class TextAdder;

// The canvas: the frame as the panel will show it, in the room the window
// gives it, each panel pixel drawn as a square of whole device pixels at a
// whole zoom (by default the largest that fits), never blurred; past its room
// it scrolls. It takes drops (picture data, picture files of the accepted
// type, text), tells a click from a drag, drags the frame out as a PNG file
// and places note fields. The rest of the window it watches (watchForFiles)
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

    // The panel shown, whose frame the zoom fits; another panel closes the
    // notes.
    void setPanel(Size panel);
    // The panel pixel under a point of the canvas.
    QPoint panelPoint(QPoint canvasPoint) const;

    // The zoom in effect, and whether it follows the room (Fit).
    int zoom() const;
    bool fits() const { return m_zoom == 0; }
    // A whole zoom (clamped to 1 to kMaxCanvasZoom), or 0 for the largest
    // that fits.
    void setZoom(int zoom);
    void zoomBy(int steps);
    // The grid between panel pixels from kGridFromZoom on.
    bool showsGrid() const { return m_grid; }
    void setGrid(bool shown);
    // The part of the canvas the frame takes, in the canvas's coordinates.
    QRect frameRect() const;

    // What a drop brings to the canvas (`onCanvas`: every kind) or to the
    // rest of the window (picture files alone); a drag of this canvas's own
    // export brings nothing.
    DropKind kindOf(const QMimeData& item, bool onCanvas) const;
    bool isOwnExport(const QMimeData& item) const;
    // Picture files dropped on `area` (the window around the canvas) come
    // as filesDropped.
    void watchForFiles(QWidget* area);

    // Drags the frame out, the picture under the pointer's `at`: the same
    // one-bit PNG Export PNG writes, as data and as a file named after the
    // `image` in the system's temporary folder, which is removed when nothing
    // takes it.
    enum class DragOut { NotStarted, NothingTook, Taken };
    struct Dragged {
        DragOut outcome = DragOut::NotStarted;
        QString file;
    };
    Dragged dragOut(QPoint at, const QString& image);

    // A note field at `at`, in the coordinates of the canvas's parent, kept
    // inside the canvas. Enter in it stamps its text (noteStamped).
    void placeNote(QPoint at);
    // Closes every note not stamped.
    void closeNotes();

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
    // A note's text, for the frame with its top-left at a panel pixel.
    void noteStamped(const QString& text, QPoint panelPixel);
    void zoomChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int scale() const;
    // Logical pixels a panel pixel takes at zoom 1.
    double pixelSize() const;
    // The frame's size at the zoom in effect, in logical pixels.
    QSize zoomedSize() const;
    // The scroll bars shown as the zoomed frame needs them, and the
    // viewport they leave.
    void placeScrollBars();
    QPoint scrolled() const;
    // Zooms keeping the panel point under `anchor` (canvas coordinates)
    // where it is.
    void zoomAround(int zoom, QPoint anchor);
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
    int m_zoom = 0; // 0: fit
    bool m_grid = true;
    QScrollBar* m_across = nullptr;
    QScrollBar* m_down = nullptr;
    QList<QPointer<TextAdder>> m_notes;
    QByteArray m_exportMark; // marks this canvas's own export drags
    Press m_press = Press::None;
    QPoint m_pressAt;
};

} // namespace monoslate

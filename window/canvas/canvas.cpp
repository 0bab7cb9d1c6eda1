#include "canvas/canvas.h"

#include "canvas/canvas_zoom.h"
#include "canvas/export_file.h"
#include "canvas/text_adder.h"
#include "qt_bridge.h"
#include "write/write.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace monoslate {

namespace {

// The mark that this canvas's own export drags carry, so that one dropped
// back onto the window is recognised and ignored.
const QString kExportMarkFormat = QStringLiteral("application/x-monoslate-export");

// Answers a drag that brings `kind`: refused when it brings nothing, and
// otherwise copied, as a Move would delete the dragged text or file where it
// came from. Returns whether it was taken.
bool answer(QDropEvent* event, DropKind kind)
{
    if (kind == DropKind::None || !AnswerCopy(event)) {
        event->ignore();
        return false;
    }
    return true;
}

} // namespace

Canvas::Canvas(FileType accepted, WindowSeams& seams)
    : m_accepted(std::move(accepted)), m_seams(seams),
      m_exportMark(QByteArray::number(QCoreApplication::applicationPid()) + '-'
          + QByteArray::number(QRandomGenerator::global()->generate64(), 16))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reached with Tab for its zoom and scroll keys; a click, which places a
    // note or starts a drag, leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    for (QScrollBar** bar : {&m_across, &m_down}) {
        *bar = new QScrollBar(bar == &m_across ? Qt::Horizontal : Qt::Vertical, this);
        (*bar)->hide();
        (*bar)->setFocusPolicy(Qt::NoFocus);
        connect(*bar, &QScrollBar::valueChanged, this, [this] {
            update();
            if (parentWidget())
                parentWidget()->update();
        });
    }
    m_across->setAccessibleName(QStringLiteral("Scroll the frame across"));
    m_down->setAccessibleName(QStringLiteral("Scroll the frame down"));
}

void Canvas::showHint()
{
    // Picture data, files of the accepted type and text: the drag-enter
    // filter admits exactly these kinds.
    setAcceptDrops(true);
    // Until the first frame, a hint in the middle of the empty canvas.
    setText(QStringLiteral("Drop a picture here, or paste frame text below"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setForegroundRole(QPalette::PlaceholderText);
}

void Canvas::setPicture(const QImage& picture)
{
    const bool first = m_picture.isNull();
    const QSize before = m_picture.size();
    m_picture = picture;
    if (picture.isNull()) {
        clear();
        showHint();
        placeScrollBars();
        if (parentWidget())
            parentWidget()->update();
        emit shownChanged();
        return;
    }
    if (first)
        clear(); // the hint
    if (first || picture.size() != before)
        showPicture();
    else
        update(frameRect()); // the frame alone, not the scroll bars over the canvas
    if (first) {
        if (parentWidget())
            parentWidget()->update(); // the frame's line turns solid
        emit shownChanged();
    }
}

void Canvas::showPicture()
{
    placeScrollBars();
    update();
    if (parentWidget())
        parentWidget()->update();
    emit zoomChanged(); // a frame of another size fits at another zoom
}

// One panel pixel is drawn as n × n device pixels at zoom 1, n the whole
// scale nearest the screen's (at least one), so it is sharp at any scale.
int Canvas::scale() const
{
    return std::max(1, int(std::lround(devicePixelRatioF())));
}

double Canvas::pixelSize() const
{
    return scale() / devicePixelRatioF();
}

namespace {

// The frame's size in panel pixels: the picture's, or the panel's before
// there is one.
Size frameSizeOf(const QImage& picture, Size panel)
{
    return picture.isNull() ? panel : Size{picture.width(), picture.height()};
}

} // namespace

int Canvas::zoom() const
{
    return m_zoom != 0 ? m_zoom : FitZoom(frameSizeOf(m_picture, m_panel), size(), pixelSize());
}

QSize Canvas::zoomedSize() const
{
    const Size frame = frameSizeOf(m_picture, m_panel);
    const double pixel = zoom() * pixelSize();
    return QSize(int(std::ceil(frame.width * pixel - 1e-9)), int(std::ceil(frame.height * pixel - 1e-9)));
}

void Canvas::placeScrollBars()
{
    const QSize frame = m_picture.isNull() ? QSize() : zoomedSize();
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Each bar takes room from the other's direction.
    bool across = frame.width() > width();
    bool down = frame.height() > height() - (across ? thickness : 0);
    across = frame.width() > width() - (down ? thickness : 0);
    const QSize view(width() - (down ? thickness : 0), height() - (across ? thickness : 0));
    m_across->setVisible(across);
    m_down->setVisible(down);
    if (across) {
        m_across->setGeometry(0, view.height(), view.width(), thickness);
        m_across->setRange(0, frame.width() - view.width());
        m_across->setPageStep(view.width());
        m_across->setSingleStep(std::max(1, int(zoom() * pixelSize())) * 8);
    }
    if (down) {
        m_down->setGeometry(view.width(), 0, thickness, view.height());
        m_down->setRange(0, frame.height() - view.height());
        m_down->setPageStep(view.height());
        m_down->setSingleStep(std::max(1, int(zoom() * pixelSize())) * 8);
    }
}

QPoint Canvas::scrolled() const
{
    return {m_across->isVisible() ? m_across->value() : 0, m_down->isVisible() ? m_down->value() : 0};
}

QRect Canvas::frameRect() const
{
    if (m_picture.isNull())
        return rect();
    const QRect view(0, 0, width() - (m_down->isVisible() ? m_down->width() : 0),
        height() - (m_across->isVisible() ? m_across->height() : 0));
    return QRect(-scrolled(), zoomedSize()).intersected(view);
}

QPoint Canvas::panelPoint(QPoint canvasPoint) const
{
    const double pixel = zoom() * pixelSize();
    const QPoint p = canvasPoint + scrolled();
    return QPoint(int(std::floor(p.x() / pixel + 1e-9)), int(std::floor(p.y() / pixel + 1e-9)));
}

void Canvas::setZoom(int zoom)
{
    const QRect view = frameRect();
    zoomAround(zoom, view.isEmpty() ? QPoint() : view.center());
}

void Canvas::zoomBy(int steps)
{
    setZoom(SteppedZoom(zoom(), steps));
}

void Canvas::zoomAround(int zoom, QPoint anchor)
{
    const double before = this->zoom() * pixelSize();
    const QPointF under = QPointF(anchor + scrolled()) / before;
    m_zoom = zoom == 0 ? 0 : std::clamp(zoom, 1, kMaxCanvasZoom);
    placeScrollBars();
    const double after = this->zoom() * pixelSize();
    m_across->setValue(int(std::lround(under.x() * after)) - anchor.x());
    m_down->setValue(int(std::lround(under.y() * after)) - anchor.y());
    update();
    if (parentWidget())
        parentWidget()->update();
    emit zoomChanged();
}

void Canvas::setGrid(bool shown)
{
    m_grid = shown;
    update();
}

void Canvas::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // The panel pixels in view, scaled without smoothing to whole device
    // pixels each and drawn one to one: never blurred into grey.
    const QRect view = frameRect();
    const qreal ratio = devicePixelRatioF();
    const int n = zoom() * scale(); // device pixels a panel pixel
    const QPoint offset = scrolled();
    const int x0 = int(std::floor((view.left() + offset.x()) * ratio / n));
    const int y0 = int(std::floor((view.top() + offset.y()) * ratio / n));
    const int x1 = std::min(m_picture.width(), int(std::ceil((view.right() + 1 + offset.x()) * ratio / n)));
    const int y1 = std::min(m_picture.height(), int(std::ceil((view.bottom() + 1 + offset.y()) * ratio / n)));
    if (x1 <= x0 || y1 <= y0)
        return;
    QPainter painter(this);
    painter.setClipRect(view);
    const QPointF at(x0 * n / ratio - offset.x(), y0 * n / ratio - offset.y());
    const QRect part(x0, y0, x1 - x0, y1 - y0);
    if (n == 1 && ratio == 1) {
        painter.drawImage(at, m_picture, part); // one to one: no copy
    } else {
        QImage shown = m_picture.copy(part).scaled(part.size() * n, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        shown.setDevicePixelRatio(ratio);
        painter.drawImage(at, shown);
    }
    if (m_grid && zoom() >= kGridFromZoom) {
        // Faint lines between the pixels, a device pixel wide.
        QPen pen(QColor(128, 128, 128, 90));
        pen.setCosmetic(true);
        pen.setWidth(0);
        painter.setPen(pen);
        for (int x = x0 + 1; x < x1; ++x) {
            const qreal lx = x * n / ratio - offset.x();
            painter.drawLine(QPointF(lx, view.top()), QPointF(lx, view.bottom() + 1));
        }
        for (int y = y0 + 1; y < y1; ++y) {
            const qreal ly = y * n / ratio - offset.y();
            painter.drawLine(QPointF(view.left(), ly), QPointF(view.right() + 1, ly));
        }
    }
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    placeScrollBars();
    if (fits())
        emit zoomChanged();
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // A step a notch; a fine wheel's part of a notch is a step too.
        const int steps = delta.y() / 120 != 0 ? delta.y() / 120 : (delta.y() > 0) - (delta.y() < 0);
        if (steps != 0 && !m_picture.isNull())
            zoomAround(SteppedZoom(zoom(), steps), event->position().toPoint());
        event->accept();
        return;
    }
    // Scrolled where the frame is larger than the room; otherwise the
    // window's to have.
    const bool sideways = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = sideways ? m_across : m_down;
    if (!bar->isVisible()) {
        event->ignore();
        return;
    }
    const int notches = (sideways && delta.x() != 0 ? delta.x() : delta.y()) / 120;
    bar->setValue(bar->value() - notches * bar->singleStep() * 3);
    event->accept();
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(1); return;
    case Qt::Key_Minus: zoomBy(-1); return;
    case Qt::Key_Left: m_across->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Right: m_across->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    case Qt::Key_Up: m_down->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Down: m_down->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    default: QLabel::keyPressEvent(event);
    }
}

bool Canvas::isOwnExport(const QMimeData& item) const
{
    return item.data(kExportMarkFormat) == m_exportMark;
}

DropKind Canvas::kindOf(const QMimeData& item, bool onCanvas) const
{
    if (isOwnExport(item))
        return DropKind::None;
    const DropKind kind = KindOf(item, m_accepted);
    return onCanvas || kind == DropKind::File ? kind : DropKind::None;
}

void Canvas::watchForFiles(QWidget* area)
{
    area->installEventFilter(this);
}

bool Canvas::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!answer(drop, kindOf(*drop->mimeData(), true)))
            return true;
        if (event->type() == QEvent::DragEnter)
            emit dragEntered(drop->mimeData());
        else if (event->type() == QEvent::Drop)
            emit dropped(drop->mimeData(), drop->position().toPoint());
        return true;
    }
    case QEvent::DragLeave: emit dragLeft(); return true;
    case QEvent::MouseButtonPress: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_press = Press::Held;
        m_pressAt = p;
        emit pressed(p);
        event->accept(); // every press, so that its drag and release come here
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        // A move shorter than the start-drag distance is the jitter of a click.
        if (e->buttons() != Qt::NoButton && m_press == Press::Held
            && (p - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_press = Press::ExportFailed; // until dragOut runs its drag
            emit dragged(p);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The release that ends an export drag is the drag's, not a click.
        if (m_press != Press::Exporting && parentWidget())
            emit released(mapTo(parentWidget(), static_cast<QMouseEvent*>(event)->position().toPoint()));
        m_press = Press::None;
        return true;
    }
    default: return QLabel::event(event);
    }
}

// The window around the canvas and the note fields take picture files; a
// note field takes text itself. The canvas's line is drawn on the parent.
bool Canvas::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == parentWidget())
            paintFrameLine();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const bool note = watched != parentWidget();
        if (note && !isOwnExport(*drop->mimeData()) && kindOf(*drop->mimeData(), false) != DropKind::File)
            return false;
        if (answer(drop, kindOf(*drop->mimeData(), false)) && event->type() == QEvent::Drop)
            emit filesDropped(*drop->mimeData());
        return true;
    }
    default: return false;
    }
}

// A line just outside the canvas: dashed round the empty drop area, solid
// round a frame.
void Canvas::paintFrameLine()
{
    QPainter painter(parentWidget());
    QPen pen(parentWidget()->palette().color(QPalette::Mid));
    pen.setStyle(m_picture.isNull() ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.drawRect(frameRect().translated(geometry().topLeft()).adjusted(-1, -1, 0, 0));
}

Canvas::Dragged Canvas::dragOut(QPoint at, const QString& image)
{
    if (m_picture.isNull())
        return {};
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == window() && focused == this)
        focused->clearFocus();
    else
        setFocus();

    // The same one-bit PNG that Export PNG writes.
    const std::string png = PreviewPng(ToPicture(m_picture));
    const Result<QString> exported = ExportPicture(png, QDir::tempPath(), ExportFileName(image));
    if (!exported)
        return {};
    const QString& file = *exported;
    m_press = Press::Exporting;
    // Qt deletes a drag when its loop ends; until then the canvas owns it.
    auto* drag = new QDrag(this);
    auto* carried = new QMimeData;
    carried->setImageData(m_picture);
    // A target that takes the PNG data gets the same one-bit PNG.
    carried->setData(QStringLiteral("image/png"), QByteArray::fromStdString(png));
    carried->setUrls({QUrl::fromLocalFile(file)});
    carried->setData(kExportMarkFormat, m_exportMark);
    drag->setMimeData(carried);
    drag->setPixmap(QPixmap::fromImage(m_picture));
    drag->setHotSpot(panelPoint(at)); // the picture's pixel under the pointer stays there
    if (m_seams.runDrag(drag) == Qt::IgnoreAction) {
        // Nothing took it: the file is no one's.
        QFile::remove(file);
        return {DragOut::NothingTook, {}};
    }
    return {DragOut::Taken, file};
}

void Canvas::placeNote(QPoint at)
{
    // On the frame as shown; a note stays inside it.
    const QRect canvas = frameRect().translated(geometry().topLeft());
    const bool inside = canvas.left() <= at.x() && at.x() <= canvas.left() + canvas.width() && canvas.top() <= at.y()
        && at.y() <= canvas.top() + canvas.height();
    if (!inside)
        return;
    auto* field = new TextAdder(parentWidget(), m_seams.showMessage);
    field->installEventFilter(this); // picture files dropped on it convert
    // Inside the canvas, so it covers no other control.
    const QSize size = field->sizeHint().boundedTo(canvas.size());
    field->resize(size);
    field->move(std::clamp(at.x(), canvas.left(), canvas.left() + canvas.width() - size.width()),
        std::clamp(at.y() - 12, canvas.top(), canvas.top() + canvas.height() - size.height()));
    connect(field, &TextAdder::stamped, this, [this, field](const QString& text) {
        const QPoint textCorner = field->pos() + field->contentsRect().topLeft() - geometry().topLeft();
        emit noteStamped(text, panelPoint(textCorner));
    });
    m_notes.append(field);
    field->show();
    field->setFocus();
}

void Canvas::closeNotes()
{
    for (const QPointer<TextAdder>& note : std::as_const(m_notes))
        if (note)
            note->close();
    m_notes.clear();
}

void Canvas::setPanel(Size panel)
{
    if (panel == m_panel)
        return;
    closeNotes();
    m_panel = panel;
    showPicture();
}

} // namespace monoslate

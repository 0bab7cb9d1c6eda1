#include "canvas/canvas.h"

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
#include <QUrl>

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
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::showHint()
{
    // Picture data, files of the accepted type and text: the drag-enter
    // filter admits exactly these kinds.
    setAcceptDrops(true);
    // Until the first frame, a hint in the middle of the empty canvas.
    setText(QStringLiteral("Drop a JPEG or PNG here, or paste frame text below"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setForegroundRole(QPalette::PlaceholderText);
}

void Canvas::setPicture(const QImage& picture)
{
    const bool first = m_picture.isNull();
    m_picture = picture;
    // A picture covers the canvas whole, so the window needs no painting
    // beneath it; the empty canvas shows the window through it.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture.isNull());
    if (picture.isNull()) {
        clear();
        showHint();
        if (parentWidget())
            parentWidget()->update();
        emit shownChanged();
        return;
    }
    showPicture();
    if (first) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (parentWidget())
            parentWidget()->update(); // the frame's line turns solid
        emit shownChanged();
    }
}

void Canvas::showPicture()
{
    if (m_picture.isNull())
        return;
    // One frame pixel is drawn as n × n device pixels: scaled here without
    // smoothing, the pixmap is drawn one to one, never blurred into grey, at
    // any screen scale.
    const int n = scale();
    QPixmap pixmap = QPixmap::fromImage(
        n == 1 ? m_picture : m_picture.scaled(m_picture.size() * n, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(pixmap);
}

// One panel pixel is drawn as n × n device pixels, n the whole scale nearest
// the screen's (at least one), so it is sharp at any scale.
int Canvas::scale() const
{
    return std::max(1, int(std::lround(devicePixelRatioF())));
}

QSize Canvas::sizeForPanel() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(m_panel.width * scale() / ratio), qCeil(m_panel.height * scale() / ratio));
}

QPoint Canvas::panelPoint(QPoint canvasPoint) const
{
    const qreal factor = devicePixelRatioF() / scale();
    return QPoint(int(canvasPoint.x() * factor), int(canvasPoint.y() * factor));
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
    painter.drawRect(geometry().adjusted(-1, -1, 0, 0));
}

Canvas::Dragged Canvas::dragOut(QPoint at)
{
    const QDateTime now = m_seams.now();
    if (m_picture.isNull())
        return {};
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == window() && focused == this)
        focused->clearFocus();
    else
        setFocus();

    // The same one-bit PNG that Export PNG writes.
    const std::string png = PreviewPng(ToPicture(m_picture));
    const Result<QString> exported = ExportPicture(png, QDir::tempPath(), ExportFileName(now));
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
    drag->setHotSpot(at); // the picture stays where it was under the pointer
    if (m_seams.runDrag(drag) == Qt::IgnoreAction) {
        // Nothing took it: the file is no one's.
        QFile::remove(file);
        return {DragOut::NothingTook, {}};
    }
    return {DragOut::Taken, file};
}

void Canvas::placeNote(QPoint at)
{
    const QRect canvas = geometry();
    const bool inside = canvas.left() <= at.x() && at.x() <= canvas.left() + canvas.width() && canvas.top() <= at.y()
        && at.y() <= canvas.top() + canvas.height();
    if (!inside)
        return;
    auto* field = new TextAdder(parentWidget(), m_seams.showMessage);
    field->installEventFilter(this); // picture files dropped on it convert
    field->move(at.x(), at.y() - 12);
    field->show();
    field->setFocus();
}

} // namespace monoslate

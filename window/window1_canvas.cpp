// The canvas: drops in, the drag-out export, and clicks that place note fields.
#include "window1.h"

#include "drop_kinds.h"
#include "dropped_text.h"
#include "export_file.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "text_adder.h"
#include "write/write.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QUrl>

namespace monoslate {

namespace {

// The mark that this canvas's own export drags carry, so that one dropped
// back onto the window is recognised and ignored.
const QString kExportMarkFormat = QStringLiteral("application/x-monoslate-export");

} // namespace

bool Window1::isOwnExport(const QMimeData& item) const
{
    return item.data(kExportMarkFormat) == m_exportMark;
}

// What a place of the window takes: the canvas every kind of drop, the rest
// of the window picture files; a drag of this canvas's own export nothing.
DropKind Window1::dropKindFor(const QMimeData& item, bool onCanvas) const
{
    if (isOwnExport(item))
        return DropKind::None;
    const DropKind kind = KindOf(item, m_accepted);
    return onCanvas || kind == DropKind::File ? kind : DropKind::None;
}

// A drag over the canvas or the rest of the window. Whatever is taken is
// copied: a Move would delete the dragged text or file where it came from.
bool Window1::dragEvent(QDropEvent* event, bool onCanvas)
{
    if (dropKindFor(*event->mimeData(), onCanvas) == DropKind::None || !AnswerCopy(event)) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::DragEnter && onCanvas)
        Canvas1_DragEnter(event->mimeData());
    if (event->type() == QEvent::Drop) {
        if (onCanvas)
            Canvas1_DropObject(event->mimeData(), event->position().toPoint());
        else
            dropPictureFiles(*event->mimeData());
    }
    return true;
}

// Every file of a drop converts in order, as Open converts them; the files
// that are no picture are named on the status line with the reasons.
void Window1::dropPictureFiles(const QMimeData& item)
{
    OpenPictureFiles(LocalFiles(item));
}

bool Window1::canvasEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return dragEvent(static_cast<QDropEvent*>(event), true);
    case QEvent::DragLeave: Canvas1_DragExit(); return true;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        m_press = Press::Held;
        m_pressAt = p;
        e->setAccepted(Canvas1_MouseDown(p.x(), p.y()));
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        // A move shorter than the start-drag distance is the jitter of a click.
        if (e->buttons() != Qt::NoButton && m_press == Press::Held
            && (p - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
            m_press = Canvas1_MouseDrag(p.x(), p.y()) ? Press::Exporting : Press::ExportFailed;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The release that ends an export drag is the drag's, not a click.
        if (m_press != Press::Exporting) {
            // Qt reports the release in the canvas's own coordinates; the
            // inside test and the placement use the window's.
            const QPoint p = m_Canvas1->mapTo(centralWidget(), e->position().toPoint());
            Canvas1_MouseUp(p.x(), p.y());
        }
        m_press = Press::None;
        return true;
    }
    default: return false;
    }
}

void Window1::Canvas1_Opening()
{
    // Picture data, files of the accepted type and text: the drag-enter
    // filter admits exactly these kinds.
    m_Canvas1->setAcceptDrops(true);
    // Until the first frame, a hint in the middle of the empty canvas.
    m_Canvas1->setText(QStringLiteral("Drop a JPEG or PNG here, or paste frame text below"));
    m_Canvas1->setAlignment(Qt::AlignCenter);
    m_Canvas1->setWordWrap(true);
    m_Canvas1->setForegroundRole(QPalette::PlaceholderText);
}

bool Window1::Canvas1_DragEnter(const QMimeData*)
{
    return false; // refuses nothing it is offered
}

void Window1::Canvas1_DragExit() {}

void Window1::Canvas1_DropObject(const QMimeData* item, QPoint position)
{
    switch (dropKindFor(*item, true)) {
    case DropKind::Text: stampText(DroppedText(*item), panelPoint(position)); return;
    case DropKind::Picture: takePictureData(*item, QStringLiteral("the dropped picture")); return;
    case DropKind::File: dropPictureFiles(*item); return;
    case DropKind::None: return;
    }
}

// Text drawn on the frame shown, in the chosen font, size and colour, with
// its first line's top-left at `at`, and converted into a new image.
void Window1::stampText(const QString& text, QPoint at)
{
    finishSearch(); // the text goes on the frame as stored
    if (m_canvasPicture.isNull())
        return;
    const QColor colour = SelectedIndex(m_rbColour) == 1 ? Qt::white : Qt::black;
    const QFont font = FontForName(m_fontSelector->currentText(), m_fontSizeSelector->currentText().toFloat());
    const QImage composed = StampText(m_canvasPicture, text, at, font, colour);
    setCanvasPicture(composed);
    const QScopedValueRollback drop(m_state.IsDrop, true);
    m_imageSelector->setCurrentIndex(-1);
    // The stamped picture is the frame as shown: converted as it stands,
    // without the zoom and centring that placed the picture under it, and
    // already in the frame's colours, so not toned, dithered or inverted
    // again. Black and white stand either side of any threshold; greys and
    // an accent keep their values at the middle one (four greys' thresholds
    // then fall at 64, 128 and 192, between 0, 85, 170 and 255).
    ConversionSettings asShown;
    asShown.format = panelFormat();
    asShown.threshold
        = asShown.format == FrameFormat{asShown.format.panel, asShown.format.layout} ? m_SliderBW->value() : 128;
    convertIntoLibrary(SourcePicture(ToPicture(composed)), asShown, QStringLiteral("the stamped frame"), Made::Stamp);
}

bool Window1::Canvas1_MouseDown(int, int)
{
    return true; // claims every press, so its drag and release come here
}

bool Window1::Canvas1_MouseDrag(int x, int y)
{
    finishSearch();
    const QDateTime now = m_seams.now();
    if (m_canvasPicture.isNull())
        return false;
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == this && focused == m_Canvas1)
        focused->clearFocus();
    else
        m_Canvas1->setFocus();

    // The same one-bit PNG that Export PNG writes.
    const std::string png = PreviewPng(ToPicture(m_canvasPicture));
    const QString file = ExportPicture(png, QDir::tempPath(), ExportFileName(now));
    if (file.isEmpty())
        return false;
    // Qt deletes a drag when its loop ends; until then the canvas owns it.
    auto* drag = new QDrag(m_Canvas1);
    auto* exported = new QMimeData;
    exported->setImageData(m_canvasPicture);
    // A target that takes the PNG data gets the same one-bit PNG.
    exported->setData(QStringLiteral("image/png"), QByteArray::fromStdString(png));
    exported->setUrls({QUrl::fromLocalFile(file)});
    exported->setData(kExportMarkFormat, m_exportMark);
    drag->setMimeData(exported);
    drag->setPixmap(QPixmap::fromImage(m_canvasPicture));
    drag->setHotSpot(QPoint(x, y)); // the picture stays where it was under the pointer
    if (m_seams.runDrag(drag) == Qt::IgnoreAction) {
        // Nothing took it: the file is no one's.
        QFile::remove(file);
        showStatus(QStringLiteral("Nothing took the dragged frame"));
        return true;
    }
    if (m_imageSelector->currentIndex() >= 0)
        m_state.Images.markKept(m_imageSelector->currentText());
    showStatus(QStringLiteral("Dragged out as %1").arg(QDir::toNativeSeparators(file)));
    return true;
}

void Window1::Canvas1_MouseUp(int x, int y)
{
    const QRect canvas = m_Canvas1->geometry();
    const bool inside = canvas.left() <= x && x <= canvas.left() + canvas.width() && canvas.top() <= y
        && y <= canvas.top() + canvas.height();
    if (!inside)
        return;
    auto* field = new TextAdder(centralWidget(), m_seams.showMessage);
    field->installEventFilter(this); // picture files dropped on it convert
    field->move(x, y - 12);
    field->show();
    field->setFocus();
}

} // namespace monoslate

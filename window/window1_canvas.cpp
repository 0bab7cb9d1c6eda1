// The canvas: drops in, the drag-out export, and clicks that place note fields.
#include "window1.h"

#include "drop_kinds.h"
#include "dropped_text.h"
#include "export_file.h"
#include "file_type_group.h"
#include "picture_file.h"
#include "text_adder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace monoslate {

bool Window1::canvasEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        // Only registered kinds reach the canvas; of those it refuses none.
        if (KindOf(*e->mimeData(), FileTypeGroup1::AcceptedType()) == DropKind::None) {
            e->ignore();
            return true;
        }
        if (event->type() == QEvent::DragEnter)
            Canvas1_DragEnter(e->mimeData());
        e->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        Canvas1_DragExit();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        e->acceptProposedAction();
        Canvas1_DropObject(e->mimeData(), e->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        m_exportedThisPress = false;
        const QPoint p = e->position().toPoint();
        e->setAccepted(Canvas1_MouseDown(p.x(), p.y()));
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->buttons() != Qt::NoButton && !m_exportedThisPress) {
            const QPoint p = e->position().toPoint();
            Canvas1_MouseDrag(p.x(), p.y());
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The release that ends an export drag is the drag's, not a click.
        if (!m_exportedThisPress) {
            // Qt reports the release in the canvas's own coordinates; the
            // inside test and the placement use the window's.
            const QPoint p = m_Canvas1->mapTo(centralWidget(), e->position().toPoint());
            Canvas1_MouseUp(p.x(), p.y());
        }
        m_exportedThisPress = false;
        return true;
    }
    default:
        return false;
    }
}

void Window1::Canvas1_Opening()
{
    // Picture data, files of the accepted type and text: the drag-enter
    // filter admits exactly these kinds.
    m_Canvas1->setAcceptDrops(true);
}

bool Window1::Canvas1_DragEnter(const QMimeData*)
{
    return false; // refuses nothing it is offered
}

void Window1::Canvas1_DragExit() {}

void Window1::Canvas1_DropObject(const QMimeData* item, QPoint position)
{
    switch (KindOf(*item, FileTypeGroup1::AcceptedType())) {
    case DropKind::Text: {
        if (m_canvasPicture.isNull())
            return;
        const QColor colour = SelectedIndex(m_rbColour) == 1 ? Qt::white : Qt::black;
        const QFont font = FontForName(m_fontSelector->currentText(), m_fontSizeSelector->currentText().toFloat());
        const QImage composed = StampText(m_canvasPicture, item->text(), position, font, colour);
        setCanvasPicture(composed);
        m_state.IsDrop = true;
        m_imageSelector->setCurrentIndex(-1);
        HandlePicture(composed);
        m_state.IsDrop = false;
        return;
    }
    case DropKind::Picture: {
        const QImage picture = qvariant_cast<QImage>(item->imageData());
        if (!picture.isNull())
            HandlePicture(picture);
        return;
    }
    case DropKind::File: {
        PictureReadResult read = ReadPictureFile(FirstFile(*item));
        if (!read.picture)
            return;
        m_state.LastPicture = std::move(read.picture);
        m_state.IsDrop = true;
        HandlePicture(*m_state.LastPicture);
        m_state.IsDrop = false;
        return;
    }
    case DropKind::None:
        return;
    }
}

bool Window1::Canvas1_MouseDown(int, int)
{
    return true; // claims every press, so its drag and release come here
}

void Window1::Canvas1_MouseDrag(int x, int y)
{
    const QDateTime now = m_seams.now();
    if (m_canvasPicture.isNull())
        return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == this && focused == m_Canvas1)
        focused->clearFocus();
    else
        m_Canvas1->setFocus();

    m_exportedThisPress = true;
    const QString file = ExportPicture(m_canvasPicture, QDir::tempPath(), ExportFileName(now));
    if (file.isEmpty())
        return;
    // Qt deletes a drag when its loop ends; until then the canvas owns it.
    auto* drag = new QDrag(m_Canvas1);
    auto* data = new QMimeData;
    data->setImageData(m_canvasPicture);
    data->setUrls({QUrl::fromLocalFile(file)});
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(m_canvasPicture));
    drag->setHotSpot(QPoint(x, y)); // the picture stays where it was under the pointer
    m_seams.runDrag(drag);
}

void Window1::Canvas1_MouseUp(int x, int y)
{
    const QRect canvas = m_Canvas1->geometry();
    const bool inside = canvas.left() <= x && x <= canvas.left() + canvas.width() && canvas.top() <= y
                        && y <= canvas.top() + canvas.height();
    if (!inside)
        return;
    auto* field = new TextAdder(centralWidget(), m_seams.showMessage);
    field->move(x, y - 12);
    field->show();
    field->setFocus();
}

} // namespace monoslate

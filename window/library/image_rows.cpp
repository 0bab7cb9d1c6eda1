/*
 * Draws and measures the rows of a popup list in which a second text, stored under
 * kImageLabelRole, follows the name. Painting and measuring leave a row without that text as the
 * base delegate has it, and both count the same gap. The fitting step installs the delegate before
 * it asks the list for a width, since the hint comes from the delegate.
 */
#include "library/image_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>

namespace monoslate {

namespace {

constexpr int kGap = 12; // between the name and its label

} // namespace

void ImageRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QString label = index.data(kImageLabelRole).toString();
    if (label.isEmpty())
        return;
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
    const int nameWidth = o.fontMetrics.horizontalAdvance(o.text);
    // A name 60 pixels wide leaves room from 72 on; a longer label loses its middle and keeps both
    // ends.
    const QRect room = text.adjusted(nameWidth + kGap, 0, 0, 0);
    painter->save();
    painter->setPen(
        o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(
        room, Qt::AlignLeft | Qt::AlignVCenter, o.fontMetrics.elidedText(label, Qt::ElideMiddle, room.width()));
    painter->restore();
}

QSize ImageRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString label = index.data(kImageLabelRole).toString();
    if (!label.isEmpty())
        size.rwidth() += kGap + option.fontMetrics.horizontalAdvance(label);
    return size;
}

void FitImageRows(QComboBox* popup)
{
    QAbstractItemView* list = popup->view();
    if (!qobject_cast<ImageRowDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new ImageRowDelegate(list));
    // The hint covers the cells alone, so both frame edges and a scroll bar are added.
    const int widest
        = list->sizeHintForColumn(0) + 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list->setMinimumWidth(std::min(widest, 600));
}

} // namespace monoslate

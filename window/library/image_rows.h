#pragma once

#include <QStyledItemDelegate>

class QComboBox;

namespace monoslate {

// The item data of an image popup row that says where the image came from
// ("photo.jpg"): shown beside the name, which stays the row's text.
inline constexpr int kImageLabelRole = Qt::UserRole + 1;

// Draws an image row as its name and, dimmed beside it, its label.
class ImageRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Makes the popup's list wide enough for every row's name and label.
void FitImageRows(QComboBox* popup);

} // namespace monoslate

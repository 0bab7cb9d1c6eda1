#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

namespace monoslate {

// A font for the names the window offers ("Monaco", "Courier", "Times"),
// falling back to installed faces of the same kind, sized so that one point
// is one frame pixel.
QFont FontForName(const QString& name, qreal size);

// Stamps text onto a copy of `picture` (the frame shown): its left end at the drop
// point's x, its first baseline 12 below the drop point, whatever the size;
// further lines below it.
QImage StampText(const QImage& picture, const QString& text, QPoint dropPoint, const QFont& font, QColor colour);

} // namespace monoslate

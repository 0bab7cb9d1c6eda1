#pragma once

#include <QRect>
#include <QSize>

namespace monoslate {

// A control's place as designed, and the edges of its parent it keeps its
// distance to. A control anchored left and right stretches with the parent's
// width; one anchored top and bottom stretches with its height; one anchored
// only right or only bottom moves instead.
struct Anchoring {
    QRect design;
    Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge;
};

QRect AnchoredGeometry(const Anchoring& anchoring, QSize designArea, QSize area);

} // namespace monoslate

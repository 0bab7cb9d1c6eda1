/*
 * Fits a designed rectangle to a resized parent by running one rule on each axis, fed with that
 * axis's two edges and the parent's growth since the design, negative when it shrank.
 */
#include "anchoring.h"

namespace monoslate {

namespace {

// One axis: returns the new start and length.
std::pair<int, int> anchorAxis(int start, int length, bool nearEdge, bool farEdge, int growth)
{
    if (nearEdge && farEdge)
        return {start, length + growth};
    // With start 10, length 100 and growth 50, this gives 60 and 100; both edges would give 10 and
    // 150.
    if (farEdge)
        return {start + growth, length};
    return {start, length};
}

} // namespace

QRect AnchoredGeometry(const Anchoring& a, QSize designArea, QSize area)
{
    const auto [x, width] = anchorAxis(a.design.x(), a.design.width(), a.edges.testFlag(Qt::LeftEdge),
        a.edges.testFlag(Qt::RightEdge), area.width() - designArea.width());
    const auto [y, height] = anchorAxis(a.design.y(), a.design.height(), a.edges.testFlag(Qt::TopEdge),
        a.edges.testFlag(Qt::BottomEdge), area.height() - designArea.height());
    return QRect(x, y, width, height);
}

} // namespace monoslate

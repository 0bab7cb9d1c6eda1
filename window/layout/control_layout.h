#pragma once

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

namespace monoslate {

// A control as the window lays it out: where it was designed to stand in the
// design area (872 × 626 with a 360 × 240 canvas), and the size its text
// needs in the font in use.
struct ControlSpot {
    QRect design;
    QSize need;
};

// Where the controls go in an area: as designed while their text fits, and
// otherwise made as large as their text needs, the controls after them moved
// along rows and columns so that nothing overlaps, and the stretching ones
// (the log, the sliders, the code area) giving up room. The canvas takes the
// room the area has past the designed area (all the width, half the height;
// the code area the other half), the controls around it moving with it.
// `minimumArea` is the least area in which all of it fits with the canvas
// as designed, never less than the designed minimum.
struct ControlLayout {
    QHash<QString, QRect> rects;
    QSize minimumArea;
};

ControlLayout LayOutControls(const QHash<QString, ControlSpot>& spots, QSize area);

// The area the window was designed for, and its least size.
inline constexpr QSize kDesignArea(872, 626);
inline constexpr QSize kMinimumArea(872, 504);

} // namespace monoslate

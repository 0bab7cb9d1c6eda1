#pragma once

#include "values/frame_format.h"

#include <QList>

#include <QSize>
#include <QString>
#include <optional>

namespace monoslate {

// The panels the Panel popup offers first: common e-paper and OLED sizes,
// the default one first.
struct PanelChoice {
    QSize size;
    QString description; // what it is, beside its size
};
const QList<PanelChoice>& PanelChoices();

// "360 × 240 (Monoslate's own)", or "250 × 122" for a size of the user's.
QString PanelLabel(QSize size, const QString& description = {});

// The size "250 x 122" (or "250×122", "250X122") names, when each side is
// a whole number within the panel limits; none otherwise.
std::optional<QSize> PanelSizeFromText(const QString& text);

// The depths the Depth popup offers: one bit, and four greys packed or in
// two bit planes.
struct DepthChoice {
    int depth;
    int planes;
    QString label;
};
const QList<DepthChoice>& DepthChoices();

} // namespace monoslate

#pragma once

#include "frame_format.h"

#include <QList>
#include <QSize>
#include <QString>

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

// The named layouts, as the Layout popup offers them: the name and the call
// that draws it.
struct LayoutChoice {
    const char* name;
    QString label;
};
const QList<LayoutChoice>& LayoutChoices();

} // namespace monoslate

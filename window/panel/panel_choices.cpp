/*
 * Supplies the Panel and Depth popups with their items and labels, and reads a typed panel size.
 * The lists are built on first use and then shared, so the references handed out stay good.
 */
#include "panel/panel_choices.h"

#include "qt_bridge.h"
#include "values/panel_presets.h"

#include <QRegularExpression>

namespace monoslate {

const QList<PanelChoice>& PanelChoices()
{
    static const QList<PanelChoice> choices = [] {
        QList<PanelChoice> all;
        for (const PanelPreset& preset : kPanelPresets)
            all.append({QSize(preset.size.width, preset.size.height), ToQString(preset.description)});
        return all;
    }();
    return choices;
}

QString PanelLabel(QSize size, const QString& description)
{
    const QString dimensions = QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
    return description.isEmpty() ? dimensions : QStringLiteral("%1 (%2)").arg(dimensions, description);
}

std::optional<QSize> PanelSizeFromText(const QString& text)
{
    // The spaces around the sign go with it: "250 x 122" gives "250" and "122". "250x122x3" gives
    // three parts and is refused, as is a text with no sign.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("\\s*[x×X]\\s*")));
    if (parts.size() != 2)
        return std::nullopt;
    // The flags tell a failed reading from a number: "x122" has an empty first part, which toInt
    // refuses.
    bool w = false, h = false;
    const QSize size(parts[0].trimmed().toInt(&w), parts[1].trimmed().toInt(&h));
    if (!w || !h || size.width() < kMinPanelSide || size.height() < kMinPanelSide || size.width() > kMaxPanelSide
        || size.height() > kMaxPanelSide)
        return std::nullopt;
    return size;
}

const QList<DepthChoice>& DepthChoices()
{
    static const QList<DepthChoice> choices{
        {1, 1, QStringLiteral("1 bit")},
        {2, 1, QStringLiteral("2 bits (four greys)")},
        {2, 2, QStringLiteral("2 bits in 2 planes")},
    };
    return choices;
}

} // namespace monoslate

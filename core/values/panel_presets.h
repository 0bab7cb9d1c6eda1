#pragma once

#include "values/picture.h"
#include "values/target.h"

#include <array>
#include <string_view>

namespace monoslate {

// The panels people buy most, Monoslate's own first: their sizes, what they
// are, and whether they shine (OLED) or reflect (e-paper).
struct PanelPreset {
    Size size;
    std::string_view description;
    Display display = Display::EPaper;
};
inline constexpr std::array<PanelPreset, 9> kPanelPresets{{
    {{360, 240}, "Monoslate's own"},
    {{200, 200}, "1.54″ e-paper"},
    {{250, 122}, "2.13″ e-paper"},
    {{296, 128}, "2.9″ e-paper"},
    {{400, 300}, "4.2″ e-paper"},
    {{648, 480}, "5.83″ e-paper"},
    {{800, 480}, "7.5″ e-paper"},
    {{128, 64}, "0.96″ OLED", Display::Oled},
    {{128, 32}, "0.91″ OLED", Display::Oled},
}};

// The kind of panel of a size: a preset's, e-paper for any other.
constexpr Display DisplayOfPanel(Size panel)
{
    for (const PanelPreset& preset : kPanelPresets) {
        if (preset.size == panel)
            return preset.display;
    }
    return Display::EPaper;
}

} // namespace monoslate

#pragma once

namespace monoslate {

inline constexpr int kMinThreshold = 32;
inline constexpr int kMaxThreshold = 192;
inline constexpr int kMinZoomPercent = 20;
inline constexpr int kMaxZoomPercent = 200;

// The colour around the placed picture.
enum class Background { Black = 0, White = 1 };

// The option values one conversion uses.
struct ConversionSettings {
    int threshold = 96; // a pixel whose luma is above it becomes white
    int zoomPercent = 100;
    bool centre = false;
    Background background = Background::Black;

    friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

} // namespace monoslate

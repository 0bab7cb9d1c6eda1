#pragma once

#include "mono_frame.h"
#include "partial_image.h"
#include "placement.h"
#include "source_picture.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace monoslate {

inline constexpr int kMinThreshold = 32;
inline constexpr int kMaxThreshold = 192;
inline constexpr int kMinZoomPercent = 20;
inline constexpr int kMaxZoomPercent = 200;

// The four option values one conversion uses.
struct ConversionSettings {
    int threshold = 96;        // a pixel whose luma is above it becomes white
    int zoomPercent = 100;
    bool centre = false;
    int backgroundIndex = 0;   // 0 black, 1 white

    friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

struct ConversionResult {
    int objectWidth = 0;
    int objectHeight = 0;
    Placement placement;
    QImage workingFrame;        // 360 × 240, every pixel pure black or white
    MonoFrame frame;
    QString frameByteList;
    std::optional<PartialImage> partial;           // absent when the picture fills the frame
    std::optional<QString> partialByteList;
    QStringList logRows;
};

// Scales, places, thresholds and packs one picture. Pure: the source is only read.
ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings);

// The luma of one pixel, truncated: 0.299 R + 0.587 G + 0.114 B in double
// precision, red and green added first.
int Luma(int r, int g, int b);

} // namespace monoslate

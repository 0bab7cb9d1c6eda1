#pragma once

#include "conversion_settings.h"
#include "mono_frame.h"
#include "partial_image.h"
#include "placement.h"
#include "source_picture.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace monoslate {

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

// The last scaled placement: the picture drawn at its zoom and position on its
// background, before the threshold. It depends on the picture, the zoom, the
// centring and the background alone, so while only the threshold changes the
// next conversion starts from it.
class PlacementCache {
public:
    void clear() { *this = PlacementCache(); }

private:
    friend ConversionResult ConvertPicture(const SourcePicture&, const ConversionSettings&, PlacementCache*);
    qint64 m_pictureKey = 0;
    QSize m_pictureSize;
    int m_zoomPercent = -1;
    bool m_centre = false;
    int m_backgroundIndex = -1;
    QImage m_composed;
};

// Scales, places, thresholds and packs one picture. Pure: the source is only
// read, and the result is the same with or without a cache, warm or cold.
ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings,
                                PlacementCache* cache = nullptr);

// The luma of one pixel, truncated: 0.299 R + 0.587 G + 0.114 B in double
// precision, red and green added first.
int Luma(int r, int g, int b);

} // namespace monoslate

#include "conversion.h"

#include "byte_list.h"

#include <QLocale>
#include <QPainter>

#include <array>

namespace monoslate {

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The per-component luma terms, each computed exactly as the formula does, so
// the sums match the formula bit for bit.
struct LumaTerms {
    std::array<double, 256> red{}, green{}, blue{};
    LumaTerms()
    {
        for (int v = 0; v < 256; ++v) {
            red[v] = 0.299 * v;
            green[v] = 0.587 * v;
            blue[v] = 0.114 * v;
        }
    }
};

const LumaTerms& lumaTerms()
{
    static const LumaTerms terms;
    return terms;
}

QImage composePlacedPicture(const SourcePicture& source, const Placement& placement, int backgroundIndex)
{
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    frame.fill(backgroundIndex == 1 ? kWhite : kBlack);
    if (placement.width <= 0 || placement.height <= 0 || source.pixels.isNull())
        return frame;
    // Smooth scaling averages when shrinking, so a large photo does not alias.
    const QImage scaled = source.pixels.scaled(placement.width, placement.height,
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&frame);
    painter.drawImage(QPoint(placement.x0, placement.y0), scaled);
    return frame;
}

// Thresholds the placed rectangle and packs the frame in one pass. Outside
// the rectangle lies the pure background, whose bits are known beforehand.
MonoFrame thresholdAndPack(QImage& frame, QRect rect, int threshold, int backgroundIndex)
{
    MonoFrame packed;
    packed.bytes.fill(backgroundIndex == 1 ? 0xFF : 0x00);
    const LumaTerms& t = lumaTerms();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        const int row = y / 8;
        const auto mask = static_cast<std::uint8_t>(0x80u >> (y % 8));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb c = line[x];
            const double luma = t.red[qRed(c)] + t.green[qGreen(c)] + t.blue[qBlue(c)];
            const bool white = threshold < static_cast<int>(luma);
            line[x] = white ? kWhite : kBlack;
            std::uint8_t& byte = packed.bytes[static_cast<std::size_t>((kFrameWidth - 1 - x) * kColumnBytes + row)];
            byte = white ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
        }
    }
    return packed;
}

} // namespace

int Luma(int r, int g, int b)
{
    const LumaTerms& t = lumaTerms();
    return static_cast<int>(t.red[r] + t.green[g] + t.blue[b]);
}

ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache)
{
    ConversionResult result;
    result.objectWidth = source.size.width();
    result.objectHeight = source.size.height();
    result.placement = ComputePlacement(source.size, settings.zoomPercent, settings.centre);
    const Placement& p = result.placement;

    result.logRows = {
        QStringLiteral("B&W threshold: ") + QString::number(settings.threshold),
        QStringLiteral("object width: ") + QString::number(result.objectWidth),
        QStringLiteral("object height: ") + QString::number(result.objectHeight),
        QStringLiteral("r0: ") + number(p.r0),
        QStringLiteral("r1: ") + number(p.r1),
        QStringLiteral("ratio: ") + number(p.ratio),
        QStringLiteral("zoom: ") + number(p.zoom),
        QStringLiteral("picture width: ") + QString::number(p.width),
        QStringLiteral("picture height: ") + QString::number(p.height),
        QStringLiteral("x0: ") + QString::number(p.x0),
        QStringLiteral("y0: ") + QString::number(p.y0),
    };

    if (cache && cache->m_pictureKey == source.pixels.cacheKey() && cache->m_pictureSize == source.size
        && cache->m_zoomPercent == settings.zoomPercent && cache->m_centre == settings.centre
        && cache->m_backgroundIndex == settings.backgroundIndex) {
        result.workingFrame = cache->m_composed;
    } else {
        result.workingFrame = composePlacedPicture(source, p, settings.backgroundIndex);
        if (cache) {
            cache->m_pictureKey = source.pixels.cacheKey();
            cache->m_pictureSize = source.size;
            cache->m_zoomPercent = settings.zoomPercent;
            cache->m_centre = settings.centre;
            cache->m_backgroundIndex = settings.backgroundIndex;
            cache->m_composed = result.workingFrame;
        }
    }
    // Outside the placed rectangle lies the pure background, which every
    // threshold keeps as it is. (The first write detaches the working frame
    // from the cached picture.)
    const QRect visible = p.visibleRect();
    result.frame = thresholdAndPack(result.workingFrame, visible, settings.threshold, settings.backgroundIndex);
    result.frameByteList = ByteList(result.frame.bytes);
    result.logRows << QStringLiteral("Full-size")
                   << QStringLiteral("Size of t: ") + QString::number(kFrameBytes);

    if (p.fillsFrame()) {
        result.logRows << QStringLiteral("Cannot produce a partial image");
        return result;
    }
    // When the placed picture runs past the frame, the partial image holds
    // the part inside the frame and declares that size.
    result.partial = PackPartialImage(result.workingFrame, visible);
    result.partialByteList = ByteList(result.partial->bytes);
    result.logRows << QStringLiteral("Partial")
                   << QStringLiteral("Size of t: ") + QString::number(result.partial->length());
    return result;
}

} // namespace monoslate

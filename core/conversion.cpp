#include "conversion.h"

#include "byte_list.h"
#include "resample.h"

#include <array>
#include <charconv>

namespace monoslate {

namespace {

// A double in its shortest form that reads back exactly: 16.666666666666668.
std::string number(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, error == std::errc() ? end : text);
}

// The per-component luma terms, each computed exactly as the formula does, so
// the sums match the formula bit for bit.
struct LumaTerms {
    std::array<double, 256> red{}, green{}, blue{};
    LumaTerms()
    {
        for (int v = 0; v < 256; ++v) {
            red[static_cast<std::size_t>(v)] = 0.299 * v;
            green[static_cast<std::size_t>(v)] = 0.587 * v;
            blue[static_cast<std::size_t>(v)] = 0.114 * v;
        }
    }
};

const LumaTerms& lumaTerms()
{
    static const LumaTerms terms;
    return terms;
}

std::uint8_t backgroundLuma(Background background)
{
    return background == Background::White ? 255 : 0;
}

// The placed picture as luma: the background, and over it the source scaled
// to its placement, clipped to the frame. A premultiplied source pixel laid
// over the background gives source + background × (255 − alpha) / 255,
// which for black and white is exact: the source, or the source plus
// 255 − alpha.
std::vector<std::uint8_t> composePlacedLuma(
    const SourcePicture& source, const Placement& placement, Background background)
{
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(kFrameWidth * kFrameHeight), backgroundLuma(background));
    if (placement.width <= 0 || placement.height <= 0 || source.isNull())
        return luma;
    const Picture scaled = Resample(*source.pixels, {placement.width, placement.height});
    const Rect visible = placement.visibleRect();
    const std::uint32_t white = background == Background::White ? 1 : 0;
    const LumaTerms& t = lumaTerms();
    for (int y = visible.y; y < visible.y + visible.height; ++y) {
        const std::uint32_t* in = scaled.row(y - placement.y0);
        std::uint8_t* out = luma.data() + static_cast<std::size_t>(y) * kFrameWidth;
        for (int x = visible.x; x < visible.x + visible.width; ++x) {
            const std::uint32_t p = in[x - placement.x0];
            const std::uint32_t under = white * (255 - (p >> 24));
            const std::size_t r = ((p >> 16) & 0xFF) + under;
            const std::size_t g = ((p >> 8) & 0xFF) + under;
            const std::size_t b = (p & 0xFF) + under;
            out[x] = static_cast<std::uint8_t>(static_cast<int>(t.red[r] + t.green[g] + t.blue[b]));
        }
    }
    return luma;
}

// Thresholds the placed luma into the working frame and packs the frame in
// one pass: a pixel whose luma is above the threshold is white.
MonoFrame thresholdAndPack(const std::vector<std::uint8_t>& luma, int threshold, Picture& workingFrame)
{
    MonoFrame packed;
    for (int y = 0; y < kFrameHeight; ++y) {
        const std::uint8_t* in = luma.data() + static_cast<std::size_t>(y) * kFrameWidth;
        std::uint32_t* out = workingFrame.row(y);
        const std::size_t row = static_cast<std::size_t>(y / 8);
        const auto mask = static_cast<std::uint8_t>(0x80u >> (y % 8));
        for (int x = 0; x < kFrameWidth; ++x) {
            const bool white = threshold < in[x];
            out[x] = white ? kOpaqueWhite : kOpaqueBlack;
            if (white)
                packed.bytes[static_cast<std::size_t>(kFrameWidth - 1 - x) * kColumnBytes + row] |= mask;
        }
    }
    return packed;
}

} // namespace

int Luma(int r, int g, int b)
{
    const LumaTerms& t = lumaTerms();
    return static_cast<int>(t.red[static_cast<std::size_t>(r)] + t.green[static_cast<std::size_t>(g)]
        + t.blue[static_cast<std::size_t>(b)]);
}

ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache)
{
    ConversionResult result;
    result.objectWidth = source.size.width;
    result.objectHeight = source.size.height;
    result.placement = ComputePlacement(source.size, settings.zoomPercent, settings.centre);
    const Placement& p = result.placement;

    result.logRows = {
        "B&W threshold: " + std::to_string(settings.threshold),
        "object width: " + std::to_string(result.objectWidth),
        "object height: " + std::to_string(result.objectHeight),
        "r0: " + number(p.r0),
        "r1: " + number(p.r1),
        "ratio: " + number(p.ratio),
        "zoom: " + number(p.zoom),
        "picture width: " + std::to_string(p.width),
        "picture height: " + std::to_string(p.height),
        "x0: " + std::to_string(p.x0),
        "y0: " + std::to_string(p.y0),
    };

    std::vector<std::uint8_t> fresh;
    const std::vector<std::uint8_t>* luma = &fresh;
    if (cache && cache->m_picture == source.pixels && cache->m_pictureSize == source.size
        && cache->m_zoomPercent == settings.zoomPercent && cache->m_centre == settings.centre
        && cache->m_background == settings.background) {
        luma = &cache->m_luma;
    } else {
        fresh = composePlacedLuma(source, p, settings.background);
        if (cache) {
            cache->m_picture = source.pixels;
            cache->m_pictureSize = source.size;
            cache->m_zoomPercent = settings.zoomPercent;
            cache->m_centre = settings.centre;
            cache->m_background = settings.background;
            cache->m_luma = std::move(fresh);
            luma = &cache->m_luma;
        }
    }
    // The background is black (luma 0) or white (255), which every threshold
    // from 32 to 192 keeps as it is.
    result.workingFrame = Picture(Size{kFrameWidth, kFrameHeight});
    result.frame = thresholdAndPack(*luma, settings.threshold, result.workingFrame);
    result.frameByteList = ByteList(result.frame.bytes);
    result.logRows.push_back("Full-size");
    result.logRows.push_back("Size of t: " + std::to_string(kFrameBytes));

    if (p.fillsFrame()) {
        result.logRows.push_back("Cannot produce a partial image");
        return result;
    }
    // When the placed picture runs past the frame, the partial image holds
    // the part inside the frame and declares that size.
    result.partial = PackPartialImage(result.workingFrame, p.visibleRect());
    result.partialByteList = ByteList(result.partial->bytes);
    result.logRows.push_back("Partial");
    result.logRows.push_back("Size of t: " + std::to_string(result.partial->length()));
    return result;
}

} // namespace monoslate

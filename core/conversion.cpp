#include "conversion.h"

#include "byte_list.h"
#include "resample.h"

#include <algorithm>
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
            // A colour above its alpha is not validly premultiplied (a
            // picture made in code may hold one): clamped, it stays white.
            const std::uint32_t under = white * (255 - (p >> 24));
            const std::size_t r = std::min<std::size_t>(((p >> 16) & 0xFF) + under, 255);
            const std::size_t g = std::min<std::size_t>(((p >> 8) & 0xFF) + under, 255);
            const std::size_t b = std::min<std::size_t>((p & 0xFF) + under, 255);
            out[x] = static_cast<std::uint8_t>(static_cast<int>(t.red[r] + t.green[g] + t.blue[b]));
        }
    }
    return luma;
}

// The black-and-white decision of every pixel of the frame, 1 for white.
// Outside the placed rectangle lies the pure background. Inside, the luma
// after brightness and contrast is thresholded; or, dithered, it is shifted
// by the threshold's distance from the neutral one, measured as the gamma
// says, and dithered. Each luma's outcome is worked out once, in a table.
std::vector<std::uint8_t> decide(const std::vector<std::uint8_t>& luma, const Placement& placement,
    const ConversionSettings& s, const std::atomic<bool>* cancel)
{
    std::vector<std::uint8_t> white(luma.size());
    for (std::size_t i = 0; i < luma.size(); ++i)
        white[i] = luma[i] == 255 ? 1 : 0; // the background: 0 or 255, kept by every threshold
    const Rect r = placement.visibleRect();
    if (r.width <= 0 || r.height <= 0)
        return white;
    auto rowOf = [&](std::vector<std::uint8_t>& frame, int y) {
        return frame.data() + static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(r.x);
    };
    if (s.dither == Dither::None) {
        std::array<std::uint8_t, 256> whiteOf{};
        for (int l = 0; l < 256; ++l)
            whiteOf[static_cast<std::size_t>(l)]
                = s.threshold < Toned(static_cast<std::uint8_t>(l), s.brightness, s.contrast) ? 1 : 0;
        for (int y = r.y; y < r.y + r.height; ++y) {
            const std::uint8_t* in
                = luma.data() + static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(r.x);
            std::uint8_t* out = rowOf(white, y);
            for (int x = 0; x < r.width; ++x)
                out[x] = whiteOf[in[x]];
        }
        return white;
    }
    std::array<std::uint16_t, 256> levelOf{};
    const int shift = kNeutralThreshold - s.threshold;
    for (int l = 0; l < 256; ++l) {
        const int toned = Toned(static_cast<std::uint8_t>(l), s.brightness, s.contrast);
        levelOf[static_cast<std::size_t>(l)]
            = Light(static_cast<std::uint8_t>(std::clamp(toned + shift, 0, 255)), s.gamma);
    }
    const auto count = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    std::vector<std::uint16_t> levels(count);
    std::vector<std::uint8_t> dithered(count);
    for (int y = r.y; y < r.y + r.height; ++y) {
        const std::uint8_t* in
            = luma.data() + static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(r.x);
        std::uint16_t* out = levels.data() + static_cast<std::size_t>(y - r.y) * static_cast<std::size_t>(r.width);
        for (int x = 0; x < r.width; ++x)
            out[x] = levelOf[in[x]];
    }
    DitherLevels(s.dither, s.serpentine, levels, r.width, r.height, r.x, r.y, dithered, cancel);
    for (int y = r.y; y < r.y + r.height; ++y)
        std::copy_n(dithered.data() + static_cast<std::size_t>(y - r.y) * static_cast<std::size_t>(r.width), r.width,
            rowOf(white, y));
    return white;
}

// The working frame and its packed bits, black and white swapped when
// inverted. Each byte gathers eight rows of one column.
MonoFrame pack(const std::vector<std::uint8_t>& white, bool invert, Picture& workingFrame)
{
    const std::uint8_t flip = invert ? 1 : 0;
    MonoFrame packed;
    for (int y = 0; y < kFrameHeight; ++y) {
        const std::uint8_t* in = white.data() + static_cast<std::size_t>(y) * kFrameWidth;
        std::uint32_t* out = workingFrame.row(y);
        for (int x = 0; x < kFrameWidth; ++x)
            out[x] = kOpaqueBlack | (0x00FFFFFFu * static_cast<std::uint32_t>(in[x] ^ flip));
    }
    for (int row = 0; row < kColumnBytes; ++row) {
        const std::uint8_t* eight = white.data() + static_cast<std::size_t>(row) * 8 * kFrameWidth;
        for (int x = 0; x < kFrameWidth; ++x) {
            unsigned byte = 0;
            for (int k = 0; k < 8; ++k)
                byte = (byte << 1)
                    | ((eight[static_cast<std::size_t>(k) * kFrameWidth + static_cast<std::size_t>(x)] ^ flip) & 1u);
            packed.bytes[static_cast<std::size_t>(kFrameWidth - 1 - x) * kColumnBytes + static_cast<std::size_t>(row)]
                = static_cast<std::uint8_t>(byte);
        }
    }
    return packed;
}

// The log rows of the options that differ from their defaults.
void logOptions(const ConversionSettings& s, std::vector<std::string>& rows)
{
    const ConversionSettings defaults;
    if (s.dither != defaults.dither)
        rows.push_back("Dither: " + std::string(DitherName(s.dither)));
    if (s.serpentine != defaults.serpentine)
        rows.push_back(std::string("Serpentine: ") + (s.serpentine ? "on" : "off"));
    if (s.gamma != defaults.gamma)
        rows.push_back("Gamma: " + std::string(GammaName(s.gamma)));
    if (s.brightness != defaults.brightness)
        rows.push_back("Brightness: " + std::to_string(s.brightness));
    if (s.contrast != defaults.contrast)
        rows.push_back("Contrast: " + std::to_string(s.contrast));
    if (s.invert != defaults.invert)
        rows.push_back(std::string("Invert: ") + (s.invert ? "on" : "off"));
}

} // namespace

int Luma(int r, int g, int b)
{
    const LumaTerms& t = lumaTerms();
    return static_cast<int>(t.red[static_cast<std::size_t>(r)] + t.green[static_cast<std::size_t>(g)]
        + t.blue[static_cast<std::size_t>(b)]);
}

const std::vector<std::uint8_t>& PlacementCache::placedLuma(
    const SourcePicture& source, const ConversionSettings& settings, const Placement& placement)
{
    if (m_picture != source.pixels || m_pictureSize != source.size || m_zoomPercent != settings.zoomPercent
        || m_centre != settings.centre || m_background != settings.background || m_luma.empty()) {
        m_luma = composePlacedLuma(source, placement, settings.background);
        m_picture = source.pixels;
        m_pictureSize = source.size;
        m_zoomPercent = settings.zoomPercent;
        m_centre = settings.centre;
        m_background = settings.background;
    }
    return m_luma;
}

ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache,
    const std::atomic<bool>* cancel)
{
    ConversionResult result;
    result.objectWidth = source.size.width;
    result.objectHeight = source.size.height;
    result.placement = ComputePlacement(source.size, settings.zoomPercent, settings.centre);
    const Placement& p = result.placement;

    result.logRows = {"B&W threshold: " + std::to_string(settings.threshold)};
    logOptions(settings, result.logRows);
    result.logRows.insert(result.logRows.end(),
        {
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
        });

    std::vector<std::uint8_t> fresh;
    const std::vector<std::uint8_t>& luma
        = cache ? cache->placedLuma(source, settings, p) : (fresh = composePlacedLuma(source, p, settings.background));
    result.workingFrame = Picture(Size{kFrameWidth, kFrameHeight});
    result.frame = pack(decide(luma, p, settings, cancel), settings.invert, result.workingFrame);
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

int AutoThreshold(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache)
{
    const Placement p = ComputePlacement(source.size, settings.zoomPercent, settings.centre);
    std::vector<std::uint8_t> fresh;
    const std::vector<std::uint8_t>& luma
        = cache ? cache->placedLuma(source, settings, p) : (fresh = composePlacedLuma(source, p, settings.background));
    const Rect r = p.visibleRect();
    std::array<std::uint32_t, 256> histogram{};
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const std::uint8_t l = luma[static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(x)];
            ++histogram[Toned(l, settings.brightness, settings.contrast)];
        }
    }
    const int t = OtsuThreshold(histogram);
    return t < 0 ? settings.threshold : std::clamp(t, kMinThreshold, kMaxThreshold);
}

} // namespace monoslate

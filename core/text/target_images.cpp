/*
 * Works out what a target's text declares for one conversion: names, byte spans, position and
 * size. TargetImages takes the names from imageOf and the data from planesOf, and puts the frame
 * first, with a partial image after it. The spans point into the ConversionResult and own nothing,
 * so it must outlive the images with its byte buffers unchanged.
 */
#include "text/target_images.h"

#include "text/byte_list.h"

namespace monoslate {

namespace {

// Targets whose call copies a whole buffer: a partial image has no call.
bool copiesWholeBuffer(Target target)
{
    return target == Target::U8g2Buffer || target == Target::Ssd1306Buffer || target == Target::Waveshare;
}

// Python and Rust name their constants in upper case.
bool namesInUpperCase(Target target)
{
    const Language language = LanguageOf(target);
    return language == Language::Python || language == Language::Rust;
}

std::vector<std::span<const std::uint8_t>> planesOf(std::span<const std::uint8_t> bytes, int planes)
{
    // The planes lie one after another in equal shares: 10000 bytes in 2 planes give spans at 0
    // and 5000. The max keeps a count of 0 from dividing by zero; the loop then yields no spans.
    const std::size_t each = bytes.size() / static_cast<std::size_t>(std::max(1, planes));
    std::vector<std::span<const std::uint8_t>> spans;
    for (int p = 0; p < planes; ++p)
        spans.push_back(bytes.subspan(static_cast<std::size_t>(p) * each, each));
    return spans;
}

TargetImage imageOf(std::string_view name, bool partial, Target target, const FrameFormat& format)
{
    TargetImage image;
    image.partial = partial;
    const std::string base = std::string(name) + (partial ? "_partial" : "");
    image.constant = UpperCase(base);
    // Constants are upper case for every target, arrays only for Python and Rust: "logo" with
    // partial set gives LOGO_PARTIAL and, in C, logo_partial.
    const std::string array = namesInUpperCase(target) ? image.constant : base;
    image.arrays.push_back(array);
    if (format.planes == 2) {
        const std::string_view suffix = SecondPlaneSuffix(format);
        image.arrays.push_back(array + (namesInUpperCase(target) ? UpperCase(suffix) : std::string(suffix)));
    }
    return image;
}

} // namespace

std::vector<TargetImage> TargetImages(const ConversionResult& result, std::string_view name, Target target)
{
    const FrameFormat& format = result.frame.format;
    std::vector<TargetImage> images;
    TargetImage frame = imageOf(name, false, target, format);
    frame.planes = planesOf(result.frame.bytes, format.planes);
    frame.width = format.panel.width;
    frame.height = format.panel.height;
    images.push_back(std::move(frame));
    if (result.partial && !copiesWholeBuffer(target)) {
        const PartialImage& p = *result.partial;
        TargetImage partial = imageOf(name, true, target, format);
        // The split follows the partial image's own plane count, while its names follow the
        // format's, so the two counts must agree for names and spans to pair up.
        partial.planes = planesOf(p.bytes, p.planes);
        partial.x = p.x;
        partial.y = p.y;
        partial.width = p.width;
        partial.height = p.height;
        images.push_back(std::move(partial));
    }
    return images;
}

std::string LvglDescriptorName(const TargetImage& image)
{
    return image.arrays.front();
}

std::string LvglMapName(const TargetImage& image)
{
    return image.arrays.front() + "_map";
}

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string ByteLines(std::span<const std::uint8_t> bytes, std::string_view indent)
{
    constexpr std::size_t kPerLine = 12;
    std::string text;
    // Room for a separator, a four-character item and a comma per byte, plus an indent and line
    // feed per line.
    text.reserve(bytes.size() * 6 + (bytes.size() / kPerLine + 1) * (indent.size() + 1));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += i % kPerLine == 0 ? std::string(indent) : " ";
        text += ByteItem(bytes[i]);
        text += ',';
        // The second test ends a short last line: 13 bytes make lines of 12 and 1, while 24 make
        // two lines and no empty third.
        if (i % kPerLine == kPerLine - 1 || i + 1 == bytes.size())
            text += '\n';
    }
    return text;
}

} // namespace monoslate

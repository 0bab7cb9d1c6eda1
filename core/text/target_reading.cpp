// A target's text read back: its arrays are the runs of 0x.. bytes.
#include "pack/pack.h"
#include "text/target_images.h"

namespace monoslate {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isWordCharacter(char c)
{
    return isHexDigit(c) || (c >= 'g' && c <= 'z') || (c >= 'G' && c <= 'Z') || c == '_';
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The byte written at `at` as 0x followed by one or two hexadecimal digits
// and no more of a word, and where it ends; none when there is none.
std::optional<std::uint8_t> byteAt(std::string_view text, std::size_t& at)
{
    const std::size_t start = at;
    if (start > 0 && isWordCharacter(text[start - 1]))
        return std::nullopt;
    if (start + 2 >= text.size() || text[start] != '0' || (text[start + 1] | 0x20) != 'x')
        return std::nullopt;
    std::size_t end = start + 2;
    int value = 0;
    while (end < text.size() && isHexDigit(text[end]) && end - start < 4)
        value = value * 16 + hexValue(text[end++]);
    if (end == start + 2 || (end < text.size() && isWordCharacter(text[end])))
        return std::nullopt;
    at = end;
    return static_cast<std::uint8_t>(value);
}

// The arrays of bytes in a text: runs of 0x.. bytes parted by one comma
// and white space each, up to `wanted` of them.
std::vector<std::vector<std::uint8_t>> arraysIn(std::string_view text, std::size_t wanted)
{
    std::vector<std::vector<std::uint8_t>> arrays;
    std::size_t at = 0;
    bool inRun = false;
    while (at < text.size()) {
        const std::size_t before = at;
        if (const std::optional<std::uint8_t> byte = byteAt(text, at)) {
            if (!inRun) {
                if (arrays.size() == wanted)
                    break;
                arrays.emplace_back();
            }
            arrays.back().push_back(*byte);
            inRun = true;
            // The run goes on past white space and one comma to the next byte.
            std::size_t next = at;
            while (next < text.size() && isSpace(text[next]))
                ++next;
            if (next < text.size() && text[next] == ',') {
                ++next;
                while (next < text.size() && isSpace(text[next]))
                    ++next;
                std::size_t probe = next;
                if (byteAt(text, probe)) {
                    at = next;
                    continue;
                }
            }
            inRun = false;
            continue;
        }
        at = before + 1;
        inRun = false;
    }
    return arrays;
}

} // namespace

ParsedFrame ParseTargetText(std::string_view text, const FrameFormat& format, Target target)
{
    target = TextTargetOf(target);
    if (target == Target::Monoslate)
        return ParseCodeText(text, format);
    const bool lvgl = target == Target::Lvgl8 || target == Target::Lvgl9;
    const auto planes = static_cast<std::size_t>(lvgl ? 1 : format.planes);
    std::vector<std::vector<std::uint8_t>> arrays = arraysIn(text, planes);
    ParsedFrame parsed;
    if (lvgl && !arrays.empty()) {
        // The palette first, then rows as long as the descriptor's stride:
        // whatever makes them up evenly.
        const Size panel = format.panel;
        const std::int64_t palette = std::int64_t(4) << format.depth;
        const std::int64_t rowsBytes = std::ssize(arrays.front()) - palette;
        const int own = RowBytes(format, panel.width);
        const int stride = rowsBytes > 0 && rowsBytes % panel.height == 0 ? int(rowsBytes / panel.height) : own;
        if (std::optional<std::vector<std::uint8_t>> rows
            = LvglRows(format, arrays.front(), panel.width, panel.height, stride)) {
            arrays.front() = std::move(*rows);
        } else {
            parsed.tokenCount = std::max<std::int64_t>(0, rowsBytes);
            return parsed;
        }
    }
    bool each = arrays.size() == planes;
    for (const std::vector<std::uint8_t>& array : arrays) {
        parsed.tokenCount += std::ssize(array);
        each = each && std::ssize(array) == PlaneByteCount(format);
    }
    if (!each)
        return parsed;
    Frame frame(format);
    std::size_t index = 0;
    for (const std::vector<std::uint8_t>& array : arrays) {
        std::copy(array.begin(), array.end(), frame.bytes.begin() + static_cast<std::ptrdiff_t>(index));
        index += array.size();
    }
    parsed.frame = std::move(frame);
    return parsed;
}

} // namespace monoslate

/*
 * Writes an animation's frames as C arrays of arrays with a list of delays, and reads such text
 * back by matching braces rather than parsing C. Reading rests on one scan that finds arrays
 * opening onto an inner brace and a second step that splits such an array into its frames.
 * Counting stops at the first table, while picking a frame goes through them all, so that both
 * planes are cut to the same frame. The pieces are views into the caller's text until they are
 * copied into the result.
 */
#include "text/frame_table.h"

#include "text/byte_list.h"
#include "text/format_contents.h"
#include "text/target_images.h"

#include <cctype>

namespace monoslate {

namespace {

constexpr std::size_t kDelaysPerLine = 16;

std::string delaysList(const std::vector<int>& delays)
{
    // Up to sixteen delays stay on one line, and an empty list gives "{}".
    if (delays.size() <= kDelaysPerLine) {
        std::string text = "{";
        for (std::size_t i = 0; i < delays.size(); ++i)
            text += (i ? ", " : "") + std::to_string(delays[i]);
        return text + "}";
    }
    std::string text = "{";
    for (std::size_t i = 0; i < delays.size(); ++i) {
        // Items 0, 16, 32 and so on start a new line, so 17 delays take two lines, the second
        // holding one.
        text += i % kDelaysPerLine == 0 ? "\n  " : " ";
        text += std::to_string(delays[i]);
        if (i + 1 < delays.size())
            text += ',';
    }
    return text + "\n}";
}

std::size_t skipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The brace closing the one at `open`, counting the pairs inside; npos when
// none does.
std::size_t closingBrace(std::string_view text, std::size_t open)
{
    // The scan starts on the opening brace itself, which raises the depth to 1; the brace that
    // brings it back to 0 is the match. Braces in comments or strings count like any others.
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == '{')
            ++depth;
        else if (text[at] == '}' && --depth == 0)
            return at;
    }
    return std::string_view::npos;
}

// Calls `table(open, close)` for each array whose items open with a brace:
// the positions of its outer braces.
template <class Visit>
void visitTables(std::string_view text, Visit table)
{
    for (std::size_t open = text.find('{'); open != std::string_view::npos;) {
        const std::size_t close = closingBrace(text, open);
        // An unclosed brace ends the whole scan, so a table cut off before its outer brace is not
        // visited.
        if (close == std::string_view::npos)
            return;
        const std::size_t first = skipSpace(text, open + 1);
        // Flat arrays, such as the delays, are passed over; a visitor that returns false ends the
        // scan.
        if (first < close && text[first] == '{' && !table(open, close))
            return;
        // Going on after the closing brace keeps a table's inner pairs from being taken for arrays
        // of their own.
        open = text.find('{', close + 1);
    }
}

// The items of each frame of the table between `open` and `close`.
std::vector<std::string_view> framesOf(std::string_view text, std::size_t open, std::size_t close)
{
    std::vector<std::string_view> frames;
    for (std::size_t at = text.find('{', open + 1); at != std::string_view::npos && at < close;) {
        const std::size_t end = closingBrace(text, at);
        if (end == std::string_view::npos || end > close)
            break;
        frames.push_back(text.substr(at + 1, end - at - 1));
        at = text.find('{', end + 1);
    }
    return frames;
}

} // namespace

std::string FrameTableCode(const FrameTable& table, std::string_view name, const Declarations& d, bool definesCount)
{
    const std::string constant = d.constant ? "const " : "";
    const std::string count = std::to_string(table.frames.size());
    // The first frame's format stands for all of them; a table without frames falls back to the
    // default format.
    const FrameFormat format = table.frames.empty() ? FrameFormat{} : table.frames.front().format;
    const std::int64_t planeBytes = PlaneByteCount(format);
    std::string text;
    if (definesCount)
        text += "#define " + UpperCase(name) + "_FRAME_COUNT " + count + "\n";
    for (int plane = 0; plane < format.planes; ++plane) {
        if (plane > 0)
            text += '\n';
        // The dimensions are written as numbers, not as the count's constant, so the definition
        // holds with `definesCount` false too.
        text += constant + d.elementType + " g" + std::string(name)
            + std::string(plane > 0 ? SecondPlaneSuffix(format) : "") + "[" + count + "][" + std::to_string(planeBytes)
            + "]" + d.arrayAttributes + " = {\n";
        for (std::size_t i = 0; i < table.frames.size(); ++i) {
            // The list covers the frame's bytes of all planes; PlaneByteList then takes this
            // plane's share.
            const std::string bytes = ByteList(table.frames[i].bytes);
            text += "{\n" + BreakLines(PlaneByteList(bytes, plane, planeBytes)) + "\n}";
            text += i + 1 < table.frames.size() ? ",\n" : "\n";
        }
        text += "};";
    }
    text += "\n" + constant + "uint32_t " + std::string(name) + "_DELAYS_MS[" + count
        + "] = " + delaysList(table.delaysMs) + ";";
    return text;
}

std::string FrameTableExternDeclarations(
    const FrameTable& table, const FrameFormat& format, std::string_view name, const Declarations& d)
{
    // These dimensions use the constants defined just above them, so `format` must give the same
    // plane size as the frames FrameTableCode writes.
    const std::string qualifier = d.constant ? "extern const " : "extern ";
    const std::string upper = UpperCase(name);
    std::string text = "#define " + upper + "_LENGTH " + std::to_string(PlaneByteCount(format)) + "\n";
    text += "#define " + upper + "_FRAME_COUNT " + std::to_string(table.frames.size()) + "\n";
    const std::string dimensions = "[" + upper + "_FRAME_COUNT][" + upper + "_LENGTH]";
    text += qualifier + d.elementType + " g" + std::string(name) + dimensions + d.arrayAttributes + ";\n";
    if (format.planes == 2)
        text += qualifier + d.elementType + " g" + std::string(name) + std::string(SecondPlaneSuffix(format))
            + dimensions + d.arrayAttributes + ";\n";
    text += qualifier + "uint32_t " + std::string(name) + "_DELAYS_MS[" + upper + "_FRAME_COUNT];\n";
    return text;
}

bool HoldsFrameTable(std::string_view text)
{
    return FrameTableCount(text) > 0;
}

int FrameTableCount(std::string_view text)
{
    int count = 0;
    visitTables(text, [&](std::size_t open, std::size_t close) {
        count = int(framesOf(text, open, close).size());
        return false;
    });
    return count;
}

Result<std::string> FrameOfTables(std::string_view text, int frame)
{
    std::string out;
    std::size_t copied = 0;
    std::optional<std::string> missing;
    visitTables(text, [&](std::size_t open, std::size_t close) {
        const std::vector<std::string_view> frames = framesOf(text, open, close);
        // Testing for less than 1 first keeps a negative number from turning into a huge unsigned
        // one.
        if (frame < 1 || std::size_t(frame) > frames.size()) {
            missing = "the table holds " + std::to_string(frames.size()) + (frames.size() == 1 ? " frame" : " frames")
                + ": there is no frame " + std::to_string(frame);
            return false;
        }
        // Copies up to and including the outer brace, then the frame's items without their own
        // braces. For frame 2, "{{1},{2}};" becomes "{2};", while dimensions before the brace stay
        // as written.
        out.append(text.substr(copied, open + 1 - copied));
        out.append(frames[std::size_t(frame - 1)]);
        // The outer closing brace is left for the next copy, which starts on it.
        copied = close;
        return true;
    });
    // One table without the frame refuses the whole text, even if earlier tables had it. A text
    // with no table comes back unchanged, whatever the frame number.
    if (missing)
        return Failure{*missing};
    out.append(text.substr(copied));
    return out;
}

} // namespace monoslate

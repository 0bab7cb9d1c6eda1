/*
 * Writes a frame's form as one comment line and reads such a line back into option names and
 * values. FormLine joins its items with a comma and a space, the panel's size and the layout
 * first; FormOptionsOf takes off the comment mark, splits at the same separator and gives up at
 * the first item it does not recognise. Both directions depend on the same wording, so an item
 * changed on one side must be changed on the other.
 */
#include "text/form_line.h"

#include "text/conversion_log.h"

#include <charconv>

namespace monoslate {

namespace {

constexpr std::string_view kItemSeparator = ", ";
constexpr std::string_view kFrameTables = "frame tables";

std::string spelledOut(const BitmapLayout& layout)
{
    std::string lines = std::string(NameOf(layout.scan));
    if (layout.scan != Scan::Pages)
        lines += " from " + std::string(NameOf(layout.start));
    // The separators inside make this four items to the reader, each matched on its own.
    return lines + ", " + std::string(NameOf(layout.bitOrder)) + ", " + std::string(NameOf(layout.padding)) + ", white "
        + std::string(NameOf(layout.white));
}

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12px" stops short of the end and is refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The options one item of a form line names; none when it is no item.
std::optional<FormOptions> optionsOf(std::string_view item)
{
    // Recognised, but it sets nothing: an empty list, as opposed to none, lets the reading go on.
    if (item == kFrameTables)
        return FormOptions{};
    if (const std::size_t by = item.find(" x "); by != std::string_view::npos) {
        const std::optional<int> w = number(item.substr(0, by)), h = number(item.substr(by + 3));
        if (!w || !h)
            return std::nullopt;
        // Written anew from the numbers, so "400 x 300" becomes "400x300".
        return FormOptions{{"size", std::to_string(*w) + "x" + std::to_string(*h)}};
    }
    if (Named<BitmapLayout>(item))
        return FormOptions{{"layout", std::string(item)}};
    if (Named<BitOrder>(item))
        return FormOptions{{"bit-order", std::string(item)}};
    if (Named<Padding>(item))
        return FormOptions{{"padding", std::string(item)}};
    if (item == "2 bits")
        return FormOptions{{"depth", "2"}, {"planes", "1"}};
    if (item == "2 bits in planes")
        return FormOptions{{"depth", "2"}, {"planes", "2"}};
    if (Named<Colours>(item))
        return FormOptions{{"colours", std::string(item)}};
    // Pages are written without a corner, so the branch below, which looks for " from ", does not
    // cover them.
    if (item == NameOf(Scan::Pages))
        return FormOptions{{"scan", std::string(item)}};
    if (const std::size_t from = item.find(" from "); from != std::string_view::npos) {
        const std::string_view scan = item.substr(0, from), start = item.substr(from + 6);
        if (!Named<Scan>(scan) || !Named<Corner>(start))
            return std::nullopt;
        return FormOptions{{"scan", std::string(scan)}, {"start", std::string(start)}};
    }
    // "white 1", "accent bit 0", "accent 0xC81E1E", "target u8g2-xbm",
    // "display oled": an option's words and its value.
    for (const std::string_view option : {"white-bit", "accent-bit", "accent", "target", "display"}) {
        std::string words(option == "white-bit" ? std::string_view("white") : option);
        for (char& c : words)
            c = c == '-' ? ' ' : c;
        words += ' ';
        // The order of the options matters here: "accent bit 0" also begins with "accent ", so
        // accent-bit has to be tried before accent, or the value would be read as "bit 0".
        if (item.starts_with(words) && item.size() > words.size())
            return FormOptions{{std::string(option), std::string(item.substr(words.size()))}};
    }
    return std::nullopt;
}

} // namespace

std::string FormLine(const FrameFormat& format, const TargetChoice& target, bool frameTables)
{
    // The default form leaves no line at all, and an empty text is no form line when read back.
    if (format == FrameFormat{} && target.target == Target::Monoslate && !frameTables)
        return {};
    std::string items = std::to_string(format.panel.width) + " x " + std::to_string(format.panel.height);
    auto add = [&](const std::string& item) { items += std::string(kItemSeparator) + item; };
    const std::string_view named = NameOf(format.layout);
    add(named.empty() ? spelledOut(format.layout) : std::string(named));
    if (format.depth == 2)
        add(format.planes == 2 ? "2 bits in planes" : "2 bits");
    if (format.colours != Colours::BlackWhite) {
        add(std::string(NameOf(format.colours)));
        if (format.accent)
            add("accent " + ColourName(*format.accent));
        add("accent bit " + std::string(NameOf(format.accentBit)));
    }
    if (target.target != Target::Monoslate) {
        add("target " + std::string(NameOf(target.target)));
        add("display " + std::string(NameOf(target.display)));
    }
    if (frameTables)
        add(std::string(kFrameTables));
    // The line has to be a comment in the language of the target's text.
    const bool python = LanguageOf(TextTargetOf(target.target)) == Language::Python;
    return (python ? "# " : "// ") + items + "\n";
}

std::optional<FormOptions> FormOptionsOf(std::string_view text)
{
    // Without a line feed find gives npos, and the whole text is the line.
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.starts_with("// "))
        line.remove_prefix(3);
    else if (line.starts_with("# "))
        line.remove_prefix(2);
    else
        return std::nullopt;
    FormOptions options;
    bool sized = false;
    for (;;) {
        const std::size_t end = line.find(kItemSeparator);
        // At the last item end is npos, and substr takes all that is left.
        const std::optional<FormOptions> item = optionsOf(line.substr(0, end));
        if (!item)
            return std::nullopt;
        // Only a size item makes this true, so options is not empty when its front is read below.
        // An item may add no options, hence the check before its own front is read.
        sized = sized || (!item->empty() && item->front().first == "size");
        options.insert(options.end(), item->begin(), item->end());
        if (end == std::string_view::npos)
            break;
        line.remove_prefix(end + kItemSeparator.size());
    }
    // A form line begins with the panel's size.
    if (!sized || options.front().first != "size")
        return std::nullopt;
    return options;
}

} // namespace monoslate

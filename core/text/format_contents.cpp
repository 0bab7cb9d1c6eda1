#include "text/format_contents.h"

#include "text/utf8.h"

namespace monoslate {

namespace {

constexpr std::size_t kItemsPerLine = 16;
constexpr std::size_t kRunBytes = 5 * kItemsPerLine; // a run of items written by Monoslate

// The length in bytes of one character other than a line feed at p, or 0.
std::size_t characterAt(const char* p, const char* end)
{
    return p < end && *p != '\n' ? Utf8Length(p, end) : 0;
}

// The length of the item at p: "0x", any two characters other than a line
// feed, and ","; 0 when there is none.
std::size_t itemAt(const char* p, const char* end)
{
    if (end - p < 5 || p[0] != '0' || p[1] != 'x')
        return 0;
    // The usual case: two ASCII characters.
    if (static_cast<unsigned char>(p[2]) < 0x80 && static_cast<unsigned char>(p[3]) < 0x80)
        return p[2] != '\n' && p[3] != '\n' && p[4] == ',' ? 5 : 0;
    const char* q = p + 2;
    for (int i = 0; i < 2; ++i) {
        const std::size_t n = characterAt(q, end);
        if (n == 0)
            return 0;
        q += n;
    }
    return q < end && *q == ',' ? static_cast<std::size_t>(q + 1 - p) : 0;
}

// The length of the run of sixteen items at p, or 0.
std::size_t runAt(const char* p, const char* end)
{
    const char* q = p;
    for (std::size_t k = 0; k < kItemsPerLine; ++k) {
        const std::size_t n = itemAt(q, end);
        if (n == 0)
            return 0;
        q += n;
    }
    return static_cast<std::size_t>(q - p);
}

void appendBrokenLines(std::string& out, std::string_view text)
{
    const char* const end = text.data() + text.size();
    const char* copied = text.data();
    const char* p = copied;
    while (p < end) {
        const std::size_t run = *p == '0' ? runAt(p, end) : 0;
        if (run > 0) {
            out.append(copied, p);
            out += "  ";
            out.append(p, run);
            out += '\n';
            p += run;
            copied = p;
        } else {
            ++p;
        }
    }
    out.append(copied, end);
}

std::size_t brokenSizeHint(std::string_view text)
{
    return text.size() + (text.size() / kRunBytes + 1) * 3;
}

} // namespace

std::string BreakLines(std::string_view text)
{
    std::string out;
    out.reserve(brokenSizeHint(text));
    appendBrokenLines(out, text);
    return out;
}

std::string FormatContents(std::string_view byteList, std::string_view name, std::int64_t count)
{
    return FormatContents(byteList, name, count, kDefaultElementType, {});
}

std::string FormatContents(std::string_view byteList, std::string_view name, std::int64_t count, std::string_view type,
    std::string_view attributes)
{
    const std::string countText = std::to_string(count);
    std::string out;
    out.reserve(brokenSizeHint(byteList) + name.size() + countText.size() + type.size() + attributes.size() + 32);
    out += type;
    out += " g";
    out += name;
    out += '[';
    out += countText;
    out += ']';
    out += attributes;
    out += " = {\n";
    appendBrokenLines(out, byteList);
    out += "\n};";
    return out;
}

} // namespace monoslate

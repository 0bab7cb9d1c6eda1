/*
 * Measures UTF-8 characters in a byte range and recognises white space among them. Utf8Length
 * picks a length from the lead byte, checks the following bytes, then decodes to reject forbidden
 * values. Utf8SpaceLength relies on that check before it decodes. Both read the byte at p
 * unconditionally, so the range must not be empty.
 */
#include "text/utf8.h"

#include <cstdint>

namespace monoslate {

namespace {

bool continuation(const char* p, const char* end)
{
    // The bound is tested first, so a character cut off at the end is never read past it.
    return p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80;
}

// The code point of a well-formed character of `length` bytes at p.
std::uint32_t codePoint(const char* p, std::size_t length)
{
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    switch (length) {
    case 1: return b(0);
    // For example C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

} // namespace

std::size_t Utf8Length(const char* p, const char* end)
{
    const auto lead = static_cast<unsigned char>(*p);
    std::size_t length = 1;
    std::uint32_t least = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only spell values below 0x80, so they start no character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(p + i, end))
            return 1;
    }
    const std::uint32_t c = codePoint(p, length);
    // Overlong forms, surrogates and code points beyond Unicode are no
    // characters.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 1;
    return length;
}

std::size_t Utf8SpaceLength(const char* p, const char* end)
{
    const auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80)
        return lead == ' ' || (lead >= '\t' && lead <= '\r') ? 1 : 0;
    const std::size_t length = Utf8Length(p, end);
    // A lead byte of 0x80 or more with length 1 is malformed: a lone byte 0x85 is no space, though
    // C2 85 is.
    if (length == 1)
        return 0;
    const std::uint32_t c = codePoint(p, length);
    const bool space = c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028
        || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    return space ? length : 0;
}

} // namespace monoslate

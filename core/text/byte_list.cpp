/*
 * Writes bytes as hexadecimal text at a fixed four characters each, which lets the lists be sized
 * before they are filled.
 */
#include "text/byte_list.h"

namespace monoslate {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void writeItem(char* out, std::uint8_t value)
{
    out[0] = '0';
    out[1] = 'x';
    out[2] = kHexDigits[value >> 4];
    out[3] = kHexDigits[value & 0xF];
}

} // namespace

std::string ByteItem(std::uint8_t value)
{
    std::string item(4, '\0');
    writeItem(item.data(), value);
    return item;
}

std::string ByteList(std::span<const std::uint8_t> bytes)
{
    // Without this the length below, 0 × 5 − 1, would wrap round to the largest size.
    if (bytes.empty())
        return {};
    // Every item is five characters with its comma; the last has no comma.
    std::string list(bytes.size() * 5 - 1, ',');
    char* out = list.data();
    for (const std::uint8_t b : bytes) {
        writeItem(out, b);
        out += 5;
    }
    return list;
}

std::string SampleLayout(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Enough for the whole text: 17 items take 104 characters, and 17 × 6 + 3 = 105 are reserved.
    text.reserve(bytes.size() * 6 + bytes.size() / 16 * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0)
            text += i == 0 ? "  " : ",\n  ";
        else
            text += ", ";
        text += ByteItem(bytes[i]);
    }
    return text;
}

} // namespace monoslate

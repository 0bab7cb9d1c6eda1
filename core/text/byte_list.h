#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace monoslate {

// One byte as text: "0x" and two upper-case hexadecimal digits (0x0F, never 0xF).
std::string ByteItem(std::uint8_t value);

// The items of an array joined by "," with no spaces and no trailing comma:
// FF, 0F, 80 give "0xFF,0x0F,0x80". An empty array gives an empty text.
std::string ByteList(std::span<const std::uint8_t> bytes);

// The built-in samples' layout: sixteen items a line, each line two spaces
// and the items joined by ", ", lines joined by ",\n", nothing after the
// last item.
std::string SampleLayout(std::span<const std::uint8_t> bytes);

} // namespace monoslate

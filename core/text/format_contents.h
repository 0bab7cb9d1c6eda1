#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace monoslate {

// The body's line breaking: every run of sixteen consecutive items, an item
// being "0x", any two characters other than a line feed, and ",", with nothing
// between the items, becomes two spaces, the run and a line feed. Runs are
// taken from left to right without overlapping; all other text is kept as it
// is. A character is one UTF-8 encoded code point (a byte that starts none
// counts as one). A byte list written by Monoslate thus becomes indented lines
// of sixteen items and one unindented last line holding the remaining one to
// sixteen.
std::string BreakLines(std::string_view text);

// The element type of arrays unless told otherwise.
inline constexpr std::string_view kDefaultElementType = "unsigned char";

// The C array declaration of a byte list:
//   unsigned char g<name>[<count>] = {
//   <the byte list after BreakLines>
//   };
// with single line feeds and nothing after "};". The count is written as
// given; the items are not counted.
std::string FormatContents(std::string_view byteList, std::string_view name, std::int64_t count);

// The same declaration of another element type, with `attributes` (such as
// " PROGMEM", a leading space included) between "]" and " = {":
//   <type> g<name>[<count>]<attributes> = {
std::string FormatContents(std::string_view byteList, std::string_view name, std::int64_t count, std::string_view type,
    std::string_view attributes);

} // namespace monoslate

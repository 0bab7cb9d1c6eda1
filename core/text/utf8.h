#pragma once

#include <cstddef>

namespace monoslate {

// The length in bytes of the UTF-8 encoded character at p (p < end): 1 to 4,
// and 1 for a byte that starts no well-formed character, which stands for
// one character as a decoder's replacement character does.
std::size_t Utf8Length(const char* p, const char* end);

// Whether the character at p (p < end) is white space, as Unicode counts it
// (ASCII space, tab, line feed, vertical tab, form feed and carriage return,
// next line, the no-break and other spaces, and the line and paragraph
// separators), and how many bytes it takes; 0 when it is none.
std::size_t Utf8SpaceLength(const char* p, const char* end);

} // namespace monoslate

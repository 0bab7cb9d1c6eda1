#pragma once

// Inside reading: what a picture library says, as one line.

#include <string>
#include <string_view>

namespace monoslate {

// A library's message about a picture as one line of a refusal: its line
// breaks and other control characters become spaces, and white space at
// its ends goes.
inline std::string OneLine(std::string_view message)
{
    std::string line;
    for (const char c : message)
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

} // namespace monoslate

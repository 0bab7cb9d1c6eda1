#pragma once

#include <cstddef>

// The picture fuzzer's input: eight bytes of settings, then the picture.
inline constexpr std::size_t kPictureFuzzHeader = 8;

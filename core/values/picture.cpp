/*
 * Allocates a picture's pixels, filled or left unwritten; a size with any side ≤ 0 becomes 0 × 0.
 */
#include "values/picture.h"

namespace monoslate {

// The pixel count reads m_size, so m_size must stay declared before m_pixels.
Picture::Picture(Size size, std::uint32_t fill)
    : m_size(size.isEmpty() ? Size{} : size),
      m_pixels(static_cast<std::size_t>(m_size.width) * static_cast<std::size_t>(m_size.height), fill)
{}

Picture::Picture(Size size, Unfilled)
    : m_size(size.isEmpty() ? Size{} : size),
      m_pixels(static_cast<std::size_t>(m_size.width) * static_cast<std::size_t>(m_size.height))
{}

} // namespace monoslate

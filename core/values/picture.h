#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace monoslate {

struct Size {
    int width = 0;
    int height = 0;

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr Size transposed() const { return {height, width}; }
    friend bool operator==(Size, Size) = default;
};

// A rectangle of pixels: x from x to x + width - 1, y likewise.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(Rect, Rect) = default;
};

inline constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// A picture: rows of 32-bit pixels 0xAARRGGBB with premultiplied alpha,
// top row first (the layout Qt calls Format_ARGB32_Premultiplied). An opaque
// pixel has alpha 0xFF.
class Picture {
public:
    // For a picture whose every pixel is written before it is read.
    struct Unfilled {};

    Picture() = default;
    explicit Picture(Size size, std::uint32_t fill = kOpaqueBlack);
    Picture(Size size, Unfilled);

    Size size() const { return m_size; }
    int width() const { return m_size.width; }
    int height() const { return m_size.height; }
    bool isNull() const { return m_size.isEmpty(); }

    std::uint32_t* row(int y)
    {
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.width);
    }
    const std::uint32_t* row(int y) const
    {
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.width);
    }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, std::uint32_t value) { row(y)[x] = value; }

    std::uint32_t* data() { return m_pixels.data(); }
    const std::uint32_t* data() const { return m_pixels.data(); }

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    // Leaves new pixels as they are rather than zeroing them: the filling
    // constructor fills them, and an unfilled picture's writer writes them.
    template <class T>
    struct LeftAsTheyAre : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = LeftAsTheyAre<U>;
        };
        LeftAsTheyAre() = default;
        template <class U>
        LeftAsTheyAre(const LeftAsTheyAre<U>&) noexcept
        {}
        template <class U>
        void construct(U* p) noexcept
        {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    Size m_size;
    std::vector<std::uint32_t, LeftAsTheyAre<std::uint32_t>> m_pixels;
};

} // namespace monoslate

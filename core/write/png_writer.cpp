/*
 * Encodes a picture as a PNG in memory with libpng, two-level grey on request or otherwise in a
 * form chosen from the colours it holds. The form is settled first; then the rows are packed one
 * at a time and handed to libpng, which passes its output back through a callback that gathers it
 * in a string. One state object carries the buffers, the jump target and any caught exception
 * through all of this. A libpng error jumps out of the encoder, and the caller frees libpng's
 * structures before it throws.
 */
#include "write/png_writer.h"

#include <algorithm>
#include <csetjmp>
#include <exception>
#include <new>
#include <vector>

#include <png.h>

namespace monoslate {

namespace {

// Lives in encode's frame, below the setjmp, so a longjmp skips no destructor of these buffers and
// they are still released normally.
struct Writing {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump{};
    std::vector<png_byte> row;
    std::vector<png_color> palette;
    std::string out;
    std::exception_ptr failure; // what the output threw inside libpng
};

[[noreturn]] void onError(png_structp png, png_const_charp)
{
    // libpng requires that its error handler never return; this lands in runEncoder's setjmp,
    // which then returns false.
    std::longjmp(static_cast<Writing*>(png_get_error_ptr(png))->jump, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Called by libpng: an exception must not unwind through its C frames. It
// is kept, libpng is stopped by its own error path, and the exception is
// thrown again once libpng is done with.
void append(png_structp png, png_bytep data, png_size_t length)
{
    Writing& w = *static_cast<Writing*>(png_get_io_ptr(png));
    try {
        w.out.append(reinterpret_cast<const char*>(data), length);
        return;
    } catch (...) {
        w.failure = std::current_exception();
    }
    // Raised after the catch block has ended, since a longjmp out of the handler would skip the
    // end of its exception.
    png_error(png, "out of memory");
}

// Nothing to flush: append has already put the bytes in memory.
void flush(png_structp) {}

// How a picture is written: one-bit or two-bit grey, a two-bit palette,
// or eight-bit RGB.
enum class Form { OneBitGrey, TwoBitGrey, Palette, Rgb };

struct Shape {
    Form form = Form::OneBitGrey;
    std::vector<std::uint32_t> palette; // 0xRRGGBB, for Form::Palette
};

// Gives up at the fifth colour, as two bits index four at most.
Shape shapeOf(const Picture& picture)
{
    Shape shape;
    bool greys = true, blackWhite = true;
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* in = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t c = in[x] & 0xFFFFFFu;
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
                colours.push_back(c);
                if (colours.size() > 4)
                    return {Form::Rgb, {}};
                blackWhite = blackWhite && (c == 0 || c == 0xFFFFFF);
                // The multiples of 0x555555 are 0x000000, 0x555555, 0xAAAAAA and 0xFFFFFF, exactly
                // the levels two-bit grey can show.
                greys = greys && c % 0x555555u == 0;
            }
        }
    }
    // Tested before greys, because black and white pass that test too.
    if (blackWhite)
        return shape;
    if (greys)
        return {Form::TwoBitGrey, {}};
    std::sort(colours.begin(), colours.end());
    return {Form::Palette, colours};
}

// Runs libpng; holds no objects of its own, as the function that calls
// setjmp must not.
bool runEncoder(const Picture& picture, const Shape& shape, Writing& w)
{
    // Set before libpng is first called, so that onError has somewhere to jump.
    if (setjmp(w.jump))
        return false;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onError, onWarning);
    if (!w.png)
        return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info)
        return false;
    png_set_write_fn(w.png, &w, append, flush);
    const int bits = shape.form == Form::OneBitGrey ? 1 : shape.form == Form::Rgb ? 8 : 2;
    const int type = shape.form == Form::Palette ? PNG_COLOR_TYPE_PALETTE
        : shape.form == Form::Rgb                ? PNG_COLOR_TYPE_RGB
                                                 : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()),
        bits, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (const std::uint32_t c : shape.palette)
        w.palette.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    if (!w.palette.empty())
        png_set_PLTE(w.png, w.info, w.palette.data(), static_cast<int>(w.palette.size()));
    png_write_info(w.png, w.info);
    const std::size_t width = static_cast<std::size_t>(picture.width());
    // Packed rows round up to whole bytes: 10 pixels take 2 bytes at one bit, 3 at two bits.
    w.row.assign(shape.form == Form::Rgb ? 3 * width : (width * static_cast<std::size_t>(bits) + 7) / 8, 0);
    for (int y = 0; y < picture.height(); ++y) {
        // The packed forms only OR bits in, so the last row's must be cleared.
        std::fill(w.row.begin(), w.row.end(), png_byte(0));
        const std::uint32_t* in = picture.row(y);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t c = in[x] & 0xFFFFFFu;
            switch (shape.form) {
            case Form::OneBitGrey:
                // Only the red byte decides: 255 is white, anything else black. The leftmost pixel
                // takes the highest bit, so pixel 10 sets 0x20 in byte 1.
                if (((in[x] >> 16) & 0xFF) == 255)
                    w.row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
                break;
            case Form::TwoBitGrey:
            case Form::Palette: {
                // 0xAAAAAA gives grey level 2; a palette search always finds its colour, since
                // shapeOf listed them all.
                const auto index = shape.form == Form::TwoBitGrey
                    ? c / 0x555555u
                    : static_cast<std::uint32_t>(
                        std::find(shape.palette.begin(), shape.palette.end(), c) - shape.palette.begin());
                // Pixel 5 with index 3 goes into byte 1 shifted by 4, as 0x30.
                w.row[x / 4] |= static_cast<png_byte>(index << (6 - 2 * (x % 4)));
                break;
            }
            case Form::Rgb:
                w.row[3 * x] = static_cast<png_byte>(c >> 16);
                w.row[3 * x + 1] = static_cast<png_byte>(c >> 8);
                w.row[3 * x + 2] = static_cast<png_byte>(c);
                break;
            }
        }
        png_write_row(w.png, w.row.data());
    }
    png_write_end(w.png, w.info);
    return true;
}

std::string encode(const Picture& picture, const Shape& shape)
{
    Writing w;
    bool written = false;
    try {
        written = runEncoder(picture, shape, w);
    } catch (...) {
        // Catches what runEncoder's own vectors throw; append keeps its exceptions itself.
        w.failure = std::current_exception();
    }
    // Must precede both throws below, or libpng's structures would leak.
    png_destroy_write_struct(&w.png, &w.info);
    if (w.failure)
        std::rethrow_exception(w.failure);
    if (!written)
        throw std::bad_alloc(); // libpng fails here only when memory runs out
    // A member is not moved implicitly on return, so without the move the whole PNG would be
    // copied.
    return std::move(w.out);
}

} // namespace

std::string BlackAndWhitePng(const Picture& picture)
{
    // The empty braces are the default Shape, one-bit grey, so the colours are not scanned.
    return encode(picture, {});
}

std::string PreviewPng(const Picture& picture)
{
    return encode(picture, shapeOf(picture));
}

} // namespace monoslate

#include "png_writer.h"

#include <algorithm>
#include <csetjmp>
#include <exception>
#include <new>
#include <vector>

#include <png.h>

namespace monoslate {

namespace {

struct Writing {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump{};
    std::vector<png_byte> row;
    std::string out;
    std::exception_ptr failure; // what the output threw inside libpng
};

[[noreturn]] void onError(png_structp png, png_const_charp)
{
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
    png_error(png, "out of memory");
}

void flush(png_structp) {}

// Runs libpng; holds no objects of its own, as the function that calls
// setjmp must not.
bool runEncoder(const Picture& picture, Writing& w)
{
    if (setjmp(w.jump))
        return false;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onError, onWarning);
    if (!w.png)
        return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info)
        return false;
    png_set_write_fn(w.png, &w, append, flush);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()),
        1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    w.row.assign((static_cast<std::size_t>(picture.width()) + 7) / 8, 0);
    for (int y = 0; y < picture.height(); ++y) {
        std::fill(w.row.begin(), w.row.end(), png_byte(0));
        const std::uint32_t* in = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (((in[x] >> 16) & 0xFF) == 255)
                w.row[static_cast<std::size_t>(x / 8)] |= static_cast<png_byte>(0x80 >> (x % 8));
        }
        png_write_row(w.png, w.row.data());
    }
    png_write_end(w.png, w.info);
    return true;
}

} // namespace

std::string BlackAndWhitePng(const Picture& picture)
{
    Writing w;
    bool written = false;
    try {
        written = runEncoder(picture, w);
    } catch (...) {
        w.failure = std::current_exception();
    }
    png_destroy_write_struct(&w.png, &w.info);
    if (w.failure)
        std::rethrow_exception(w.failure);
    if (!written)
        throw std::bad_alloc(); // libpng fails here only when memory runs out
    return std::move(w.out);
}

} // namespace monoslate

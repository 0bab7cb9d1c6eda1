/*
 * Decodes the primary image of a HEIF container into premultiplied 32-bit pixels, through a
 * libheif that is opened at run time. heif() fetches the library's functions once, and DecodeHeif
 * calls libheif solely through that table. Data goes from the bytes to a context, an image handle,
 * a decoded RGBA image and finally a Picture, which is reduced for the target. The announced size
 * is checked between handle and decoding, before the costly step. Each libheif object is owned by
 * a unique_ptr, so early returns release what was made so far.
 */
#include "read/heif_decoder.h"

#include "read/library_message.h"
#include "read/loaded_library.h"
#include "read/whole_picture.h"

#include <libheif/heif.h>

#include <memory>
#include <optional>
#include <string>

namespace monoslate {

namespace {

// A missing message and one that OneLine leaves empty both get the fallback text.
std::string why(const heif_error& error)
{
    const std::string line = error.message ? OneLine(error.message) : std::string();
    return line.empty() ? "libheif cannot read it" : line;
}

// libheif's functions, taken the first time a HEIC or AVIF picture is read.
struct Heif {
    // decltype takes just the type from libheif's header, so naming a function here does not link
    // against it. A new field also needs its own take() in heif(), or it stays null.
    decltype(&::heif_context_alloc) heif_context_alloc = nullptr;
    decltype(&::heif_context_free) heif_context_free = nullptr;
    decltype(&::heif_context_get_primary_image_handle) heif_context_get_primary_image_handle = nullptr;
    decltype(&::heif_context_read_from_memory_without_copy) heif_context_read_from_memory_without_copy = nullptr;
    decltype(&::heif_context_set_maximum_image_size_limit) heif_context_set_maximum_image_size_limit = nullptr;
    decltype(&::heif_decode_image) heif_decode_image = nullptr;
    decltype(&::heif_decoding_options_alloc) heif_decoding_options_alloc = nullptr;
    decltype(&::heif_decoding_options_free) heif_decoding_options_free = nullptr;
    decltype(&::heif_image_get_height) heif_image_get_height = nullptr;
    decltype(&::heif_image_get_plane_readonly) heif_image_get_plane_readonly = nullptr;
    decltype(&::heif_image_get_width) heif_image_get_width = nullptr;
    decltype(&::heif_image_handle_get_height) heif_image_handle_get_height = nullptr;
    decltype(&::heif_image_handle_get_width) heif_image_handle_get_width = nullptr;
    decltype(&::heif_image_handle_release) heif_image_handle_release = nullptr;
    decltype(&::heif_image_release) heif_image_release = nullptr;
};

// The library's functions, or none when it cannot be opened (why: the
// failure's reason).
const Heif* heif(std::string& why)
{
    // Written once, while `api` is initialised, and only read afterwards. It stands before `api`
    // because the lambda fills it.
    static std::string error;
    // Initialised on the first call, with other threads waiting for it. A failure is kept as well:
    // later calls return the same reason without trying to open the library again.
    static const std::optional<Heif> api = []() -> std::optional<Heif> {
        LoadedLibrary library("libheif.so.1");
        Heif f;
        // The chain stops at the first function that cannot be taken, and a single one absent
        // means the whole library counts as unavailable.
        const bool taken = library.take(f.heif_context_alloc, "heif_context_alloc")
            && library.take(f.heif_context_free, "heif_context_free")
            && library.take(f.heif_context_get_primary_image_handle, "heif_context_get_primary_image_handle")
            && library.take(f.heif_context_read_from_memory_without_copy, "heif_context_read_from_memory_without_copy")
            && library.take(f.heif_context_set_maximum_image_size_limit, "heif_context_set_maximum_image_size_limit")
            && library.take(f.heif_decode_image, "heif_decode_image")
            && library.take(f.heif_decoding_options_alloc, "heif_decoding_options_alloc")
            && library.take(f.heif_decoding_options_free, "heif_decoding_options_free")
            && library.take(f.heif_image_get_height, "heif_image_get_height")
            && library.take(f.heif_image_get_plane_readonly, "heif_image_get_plane_readonly")
            && library.take(f.heif_image_get_width, "heif_image_get_width")
            && library.take(f.heif_image_handle_get_height, "heif_image_handle_get_height")
            && library.take(f.heif_image_handle_get_width, "heif_image_handle_get_width")
            && library.take(f.heif_image_handle_release, "heif_image_handle_release")
            && library.take(f.heif_image_release, "heif_image_release");
        if (!taken) {
            error = library.error();
            return std::nullopt;
        }
        return f;
    }();
    why = error;
    return api ? &*api : nullptr;
}

} // namespace

Result<SourcePicture> DecodeHeif(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    std::string missing;
    const Heif* loaded = heif(missing);
    if (!loaded)
        return Failure{"is a HEIF picture, which needs libheif (Debian's libheif1): " + OneLine(missing)};
    const Heif& api = *loaded;
    // Declared first and so destroyed last, after the handle, options and image made from it. The
    // deleters come from the loaded table too.
    std::unique_ptr<heif_context, void (*)(heif_context*)> context(api.heif_context_alloc(), api.heif_context_free);
    // Nothing larger than the budget is even laid out.
    api.heif_context_set_maximum_image_size_limit(context.get(), 8192 * 8192);
    // libheif reads straight from `bytes`, which must therefore stay in place for as long as the
    // context lives.
    heif_error error
        = api.heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    // why() copies the message into a string before the context is freed on return.
    if (error.code != heif_error_Ok)
        return Failure{"is damaged: " + why(error)};
    heif_image_handle* primary = nullptr;
    error = api.heif_context_get_primary_image_handle(context.get(), &primary);
    if (error.code != heif_error_Ok)
        return Failure{"is damaged: " + why(error)};
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(
        primary, api.heif_image_handle_release);
    // The handle gives the size without decoding any pixels, which lets the checks below come
    // first.
    const Size size{api.heif_image_handle_get_width(primary), api.heif_image_handle_get_height(primary)};
    if (size.width <= 0 || size.height <= 0)
        return Failure{"is damaged: its primary image has no size"};
    if (const Result<void> fits = FitsWhole(size); !fits)
        return Failure{fits.error()};
    heif_image* decoded = nullptr;
    // Left at libheif's defaults, under which rotation and mirroring are applied during decoding,
    // so no orientation is handled here.
    std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        api.heif_decoding_options_alloc(), api.heif_decoding_options_free);
    // Asking for interleaved RGBA gives four bytes a pixel whatever the file stores, which the
    // copying loop depends on.
    error = api.heif_decode_image(primary, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get());
    if (error.code != heif_error_Ok)
        return Failure{"cannot be decoded: " + why(error)};
    std::unique_ptr<heif_image, void (*)(const heif_image*)> image(decoded, api.heif_image_release);
    int stride = 0;
    const std::uint8_t* rgba = api.heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    // The decoded image's own size drives the copy, as it may differ from the announced one. Up to
    // twice that on each axis is accepted: 4000 by 3000 announced allows 8000 by 6000.
    const Size got{api.heif_image_get_width(decoded, heif_channel_interleaved),
        api.heif_image_get_height(decoded, heif_channel_interleaved)};
    if (!rgba || got.width <= 0 || got.height <= 0 || got.width > size.width * 2 || got.height > size.height * 2)
        return Failure{"cannot be decoded: libheif gave no pixels"};
    // Left unfilled because the loops below write each pixel of it.
    Picture stored(got, Picture::Unfilled{});
    for (int y = 0; y < got.height; ++y) {
        // Rows are `stride` bytes apart, which may be more than 4 * width because of padding. The
        // product is taken in size_t so that it cannot overflow an int.
        const std::uint8_t* in = rgba + std::size_t(y) * std::size_t(stride);
        std::uint32_t* out = stored.row(y);
        for (int x = 0; x < got.width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            // Premultiplies a colour by its alpha, rounded to nearest: 200 at alpha 128 is (25600
            // + 127) / 255 = 100. Alpha 0 gives 0, and 255 skips the division, which would return
            // the colour unchanged.
            auto times = [a](std::uint32_t c) { return a == 255 ? c : (c * a + 127) / 255; };
            out[x] = a << 24 | times(in[0]) << 16 | times(in[1]) << 8 | times(in[2]);
        }
    }
    return ReducedFor(std::move(stored), target);
}

} // namespace monoslate

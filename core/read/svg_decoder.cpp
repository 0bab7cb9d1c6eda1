#include "read/svg_decoder.h"

#include "read/library_message.h"
#include "read/loaded_library.h"
#include "read/picture_limits.h"
#include "values/place_options.h"
#include "values/placement.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace monoslate {

namespace {

// Deeper than any drawing's elements nest; a file nesting deeper is built to
// exhaust whatever reads it.
constexpr int kMaxDepth = 256;

// How deep the document's elements nest, comments, processing instructions,
// declarations and character data aside.
int depthOf(std::string_view xml)
{
    int depth = 0, deepest = 0;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        const std::string_view rest = xml.substr(at);
        auto skipTo = [&](std::string_view end) {
            const std::size_t found = xml.find(end, at);
            at = found == std::string_view::npos ? xml.size() - 1 : found;
        };
        if (rest.starts_with("<!--")) {
            skipTo("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipTo("]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            skipTo(">");
        } else if (rest.starts_with("</")) {
            --depth;
        } else {
            const std::size_t end = xml.find('>', at);
            if (end == std::string_view::npos)
                break;
            if (xml[end - 1] != '/')
                deepest = std::max(deepest, ++depth);
            at = end;
        }
    }
    return deepest;
}

// librsvg, and the GLib and cairo functions reached through it: opened
// the first time an SVG is read.
struct Rsvg {
    decltype(&::cairo_create) cairo_create = nullptr;
    decltype(&::cairo_destroy) cairo_destroy = nullptr;
    decltype(&::cairo_image_surface_create_for_data) cairo_image_surface_create_for_data = nullptr;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
    decltype(&::cairo_surface_flush) cairo_surface_flush = nullptr;
    decltype(&::g_error_free) g_error_free = nullptr;
    decltype(&::g_memory_input_stream_new_from_data) g_memory_input_stream_new_from_data = nullptr;
    decltype(&::g_object_unref) g_object_unref = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_dimensions) rsvg_handle_get_intrinsic_dimensions = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvg_handle_get_intrinsic_size_in_pixels = nullptr;
    decltype(&::rsvg_handle_new_from_stream_sync) rsvg_handle_new_from_stream_sync = nullptr;
    decltype(&::rsvg_handle_render_document) rsvg_handle_render_document = nullptr;
    decltype(&::rsvg_handle_set_dpi) rsvg_handle_set_dpi = nullptr;
};

// The library's functions, or none when it cannot be opened (why: the
// failure's reason).
const Rsvg* rsvg(std::string* why = nullptr)
{
    static std::string error;
    static const std::optional<Rsvg> api = []() -> std::optional<Rsvg> {
        LoadedLibrary library("librsvg-2.so.2");
        Rsvg f;
        const bool taken = library.take(f.cairo_create, "cairo_create")
            && library.take(f.cairo_destroy, "cairo_destroy")
            && library.take(f.cairo_image_surface_create_for_data, "cairo_image_surface_create_for_data")
            && library.take(f.cairo_surface_destroy, "cairo_surface_destroy")
            && library.take(f.cairo_surface_flush, "cairo_surface_flush")
            && library.take(f.g_error_free, "g_error_free")
            && library.take(f.g_memory_input_stream_new_from_data, "g_memory_input_stream_new_from_data")
            && library.take(f.g_object_unref, "g_object_unref")
            && library.take(f.rsvg_handle_get_intrinsic_dimensions, "rsvg_handle_get_intrinsic_dimensions")
            && library.take(f.rsvg_handle_get_intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels")
            && library.take(f.rsvg_handle_new_from_stream_sync, "rsvg_handle_new_from_stream_sync")
            && library.take(f.rsvg_handle_render_document, "rsvg_handle_render_document")
            && library.take(f.rsvg_handle_set_dpi, "rsvg_handle_set_dpi");
        if (!taken) {
            error = library.error();
            return std::nullopt;
        }
        return f;
    }();
    if (why)
        *why = error;
    return api ? &*api : nullptr;
}

struct GObjectUnref {
    void operator()(void* object) const { rsvg()->g_object_unref(object); }
};

// An SVG document, drawn at any size; one drawing at a time (librsvg's
// handle is not to be shared between threads). The last drawing is kept:
// a picture is mostly drawn at one size again and again (read, then placed
// at the zoom it was read for; a slider's steps that keep the zoom).
class SvgPicture : public DrawnPicture {
public:
    explicit SvgPicture(RsvgHandle* handle) : m_handle(handle) {}

    Picture Draw(Size size) const override
    {
        Picture picture(size, 0);
        if (size.isEmpty())
            return picture;
        const Rsvg& api = *rsvg();
        const std::lock_guard lock(m_drawing);
        if (m_last.size() == size)
            return m_last;
        std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
            api.cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()),
                CAIRO_FORMAT_ARGB32, size.width, size.height, size.width * 4),
            api.cairo_surface_destroy);
        std::unique_ptr<cairo_t, void (*)(cairo_t*)> cairo(api.cairo_create(surface.get()), api.cairo_destroy);
        const RsvgRectangle viewport{0, 0, double(size.width), double(size.height)};
        GError* error = nullptr;
        api.rsvg_handle_render_document(m_handle.get(), cairo.get(), &viewport, &error);
        if (error)
            api.g_error_free(error); // what could be drawn is kept
        api.cairo_surface_flush(surface.get());
        m_last = picture;
        return picture;
    }

private:
    std::unique_ptr<RsvgHandle, GObjectUnref> m_handle;
    mutable std::mutex m_drawing;
    mutable Picture m_last;
};

} // namespace

Result<SourcePicture> DecodeSvg(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    static_assert(std::endian::native == std::endian::little, "cairo's ARGB32 is read as 0xAARRGGBB");
    const std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (depthOf(xml) > kMaxDepth)
        return Failure{"is an SVG whose elements nest deeper than " + std::to_string(kMaxDepth)};
    std::string missing;
    const Rsvg* loaded = rsvg(&missing);
    if (!loaded)
        return Failure{"is an SVG, which needs librsvg (Debian's librsvg2-2): " + OneLine(missing)};
    const Rsvg& api = *loaded;
    std::unique_ptr<GInputStream, GObjectUnref> stream(
        api.g_memory_input_stream_new_from_data(bytes.data(), gssize(bytes.size()), nullptr));
    GError* error = nullptr;
    RsvgHandle* handle
        = api.rsvg_handle_new_from_stream_sync(stream.get(), nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    if (!handle) {
        const std::string line = error && error->message ? OneLine(error->message) : std::string();
        const std::string why = line.empty() ? "librsvg cannot read it" : line;
        if (error)
            api.g_error_free(error);
        return Failure{"is damaged: " + why};
    }
    auto drawn = std::make_shared<SvgPicture>(handle);
    api.rsvg_handle_set_dpi(handle, 96.0);
    // Its size in pixels, or its view box's.
    double width = 0, height = 0;
    if (!api.rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        gboolean hasWidth = false, hasHeight = false, hasBox = false;
        RsvgLength w, h;
        RsvgRectangle box;
        api.rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasBox, &box);
        if (!hasBox)
            return Failure{"is an SVG without a size: it has neither a width and height nor a view box"};
        width = box.width;
        height = box.height;
    }
    if (!(width >= 0.5 && height >= 0.5 && width <= 1e6 && height <= 1e6))
        return Failure{
            "is an SVG of no size it can have (" + std::to_string(width) + " × " + std::to_string(height) + ")"};
    const Size size{int(std::lround(width)), int(std::lround(height))};
    // Its pixels are drawn at the size the default zoom places it at, the
    // size a conversion mostly draws it at again (kept).
    const PlaceOptions placing;
    const Placement placed
        = ComputePlacement(TurnedSize(size, target.turn), placing.zoomPercent, placing.centre, target.panel);
    // A side placed at no pixel (a thin line on a small panel) is drawn at
    // one, so the picture is never empty.
    const Size drawnAt = TurnedSize({std::max(placed.width, 1), std::max(placed.height, 1)}, target.turn);
    SourcePicture picture(drawn->Draw(drawnAt), size);
    picture.drawn = std::move(drawn);
    picture.readFor = target;
    return picture;
}

} // namespace monoslate

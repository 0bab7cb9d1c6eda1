#include "read/svg_decoder.h"

#include "read/library_message.h"
#include "read/picture_limits.h"
#include "values/placement.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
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

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};

// An SVG document, drawn at any size; one drawing at a time (librsvg's
// handle is not to be shared between threads).
class SvgPicture : public DrawnPicture {
public:
    explicit SvgPicture(RsvgHandle* handle) : m_handle(handle) {}

    Picture Draw(Size size) const override
    {
        Picture picture(size, 0);
        if (size.isEmpty())
            return picture;
        const std::lock_guard lock(m_drawing);
        std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32,
                size.width, size.height, size.width * 4),
            cairo_surface_destroy);
        std::unique_ptr<cairo_t, void (*)(cairo_t*)> cairo(cairo_create(surface.get()), cairo_destroy);
        const RsvgRectangle viewport{0, 0, double(size.width), double(size.height)};
        GError* error = nullptr;
        rsvg_handle_render_document(m_handle.get(), cairo.get(), &viewport, &error);
        if (error)
            g_error_free(error); // what could be drawn is kept
        cairo_surface_flush(surface.get());
        return picture;
    }

private:
    std::unique_ptr<RsvgHandle, GObjectUnref> m_handle;
    mutable std::mutex m_drawing;
};

} // namespace

Result<SourcePicture> DecodeSvg(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    static_assert(std::endian::native == std::endian::little, "cairo's ARGB32 is read as 0xAARRGGBB");
    const std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (depthOf(xml) > kMaxDepth)
        return Failure{"is an SVG whose elements nest deeper than " + std::to_string(kMaxDepth)};
    std::unique_ptr<GInputStream, GObjectUnref> stream(
        g_memory_input_stream_new_from_data(bytes.data(), gssize(bytes.size()), nullptr));
    GError* error = nullptr;
    RsvgHandle* handle
        = rsvg_handle_new_from_stream_sync(stream.get(), nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    if (!handle) {
        const std::string line = error && error->message ? OneLine(error->message) : std::string();
        const std::string why = line.empty() ? "librsvg cannot read it" : line;
        if (error)
            g_error_free(error);
        return Failure{"is damaged: " + why};
    }
    auto drawn = std::make_shared<SvgPicture>(handle);
    rsvg_handle_set_dpi(handle, 96.0);
    // Its size in pixels, or its view box's.
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        gboolean hasWidth = false, hasHeight = false, hasBox = false;
        RsvgLength w, h;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasBox, &box);
        if (!hasBox)
            return Failure{"is an SVG without a size: it has neither a width and height nor a view box"};
        width = box.width;
        height = box.height;
    }
    if (!(width >= 0.5 && height >= 0.5 && width <= 1e6 && height <= 1e6))
        return Failure{
            "is an SVG of no size it can have (" + std::to_string(width) + " × " + std::to_string(height) + ")"};
    const Size size{int(std::lround(width)), int(std::lround(height))};
    SourcePicture picture(drawn->Draw(LargestPlacement(size, target.panel, target.turn)), size);
    picture.drawn = std::move(drawn);
    picture.readFor = target;
    return picture;
}

} // namespace monoslate

/*
 * Decodes still and animated WebP into premultiplied pixels, reduced for the target and with the
 * Exif orientation taken into account. DecodeWebp reads the header first and sends an animated
 * file through DecodeWebpFrames, keeping the frame its callback receives; a still is decoded in
 * one call, scaled by libwebp where that saves work or memory. DecodeWebpFrames walks the frames
 * in order, checks its limits before decoding each one, and hands the chosen ones to the caller.
 * Both paths copy the pixels out of libwebp's buffers before those are freed or reused.
 */
#include "read/webp_decoder.h"

#include "read/exif_orientation.h"
#include "read/picture_limits.h"
#include "read/whole_picture.h"
#include "values/placement.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace monoslate {

namespace {

// The orientation an Exif chunk stores; upright without one.
int orientationOf(const WebPData& data)
{
    std::unique_ptr<WebPDemuxer, void (*)(WebPDemuxer*)> demux(WebPDemux(&data), WebPDemuxDelete);
    // The container's flags are asked first, so a file that announces no Exif data is upright (1)
    // without a search for the chunk.
    if (!demux || !(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG))
        return 1;
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk))
        return 1;
    // The chunk holds the TIFF structure, with or without Exif's own header.
    std::vector<std::uint8_t> payload{'E', 'x', 'i', 'f', 0, 0};
    const std::uint8_t* at = chunk.chunk.bytes;
    std::size_t size = chunk.chunk.size;
    // The payload already begins with the header, so one in the chunk is skipped: either form ends
    // up with exactly one. The size is tested first so that a chunk under six bytes is not read
    // past its end.
    if (size >= 6 && std::memcmp(at, "Exif\0\0", 6) == 0)
        at += 6, size -= 6;
    payload.insert(payload.end(), at, at + size);
    // The iterator is released only after its bytes have been copied into the payload.
    WebPDemuxReleaseChunkIterator(&chunk);
    return int(ExifOrientation(payload));
}

// Premultiplied BGRA bytes as pixels 0xAARRGGBB.
Picture pictureOf(const std::uint8_t* bgra, int width, int height, int stride)
{
    Picture picture(Size{width, height}, Picture::Unfilled{});
    // Copied row by row because the stride may be longer than width × 4 bytes. Every row is
    // written, so the picture can start unfilled. On a little-endian machine the bytes 11 22 33 FF
    // (hexadecimal) become the pixel 0xFF332211.
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.row(y), bgra + std::size_t(y) * std::size_t(stride), std::size_t(width) * 4);
    return picture;
}

} // namespace

Result<SourcePicture> DecodeWebp(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB");
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        return Failure{"is damaged: libwebp cannot read its header"};
    const WebPData data{bytes.data(), bytes.size()};
    // WebPDecode does not take animated files, so these go through the animation decoder, whose
    // failures are passed on unchanged.
    if (features.has_animation) {
        std::optional<SourcePicture> first;
        const Result<FramesRead> read
            = DecodeWebpFrames(bytes, target, FrameChoice{}, [&](AnimationFrame frame) -> Result<void> {
                  first = std::move(frame.picture);
                  return {};
              });
        if (!read)
            return Failure{read.error()};
        return std::move(*first);
    }
    const int orientation = orientationOf(data);
    const Size stored{features.width, features.height};
    if (ExceedsPictureCeiling(stored))
        return Failure{TooLargeRefusal(stored)};
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return Failure{"cannot be decoded: libwebp is of another version"};
    config.output.colorspace = MODE_bgrA;
    // Straight at the size the largest placement needs, by libwebp's own
    // scaler as it converts the rows, when that is smaller: as JPEG is
    // decoded at a smaller scale, and so that a picture beyond the budget
    // is never held whole.
    {
        const Orientation o = Orientation(orientation);
        const Size upright = SwapsAxes(o) ? stored.transposed() : stored;
        const Size placed = LargestPlacement(upright, target.panel, target.turn);
        const Size needed = SwapsAxes(o) ? placed.transposed() : placed;
        // Both sides must shrink for scaling to be chosen by size alone: 4000 × 3000 needed at 800
        // × 600 is scaled, while a picture needed at its stored size is decoded whole if it fits.
        // The needed size is in stored axes, because libwebp knows nothing of the orientation.
        if ((needed.width < stored.width && needed.height < stored.height) || !FitsWhole(stored)) {
            config.options.use_scaling = 1;
            config.options.scaled_width = needed.width;
            config.options.scaled_height = needed.height;
        }
    }
    if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        return Failure{"is damaged: libwebp cannot decode it"};
    }
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    Picture decoded = pictureOf(rgba.rgba, config.output.width, config.output.height, rgba.stride);
    // libwebp allocated this buffer, so it is freed here as well as on the failure path, and only
    // once pictureOf has copied it.
    WebPFreeDecBuffer(&config.output);
    SourcePicture picture = ReducedFor(std::move(decoded), target, orientation);
    // What was scaled by libwebp keeps the picture's true size.
    const Orientation o = Orientation(orientation);
    // ReducedFor saw only the decoded pixels, perhaps already scaled. A picture stored 4000 × 3000
    // and decoded at 800 × 600 is still recorded as 4000 × 3000, or 3000 × 4000 if its orientation
    // swaps the axes.
    picture.size = SwapsAxes(o) ? stored.transposed() : stored;
    return picture;
}

bool IsAnimatedWebp(std::span<const std::uint8_t> bytes)
{
    WebPBitstreamFeatures features;
    // A header that cannot be read counts as not animated; the error itself is left to the
    // decoding functions.
    return WebPGetFeatures(bytes.data(), bytes.size(), &features) == VP8_STATUS_OK && features.has_animation;
}

Result<FramesRead> DecodeWebpFrames(std::span<const std::uint8_t> bytes, const ReadTarget& target,
    const FrameChoice& choice, const std::function<Result<void>(AnimationFrame)>& take)
{
    static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB");
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return Failure{"cannot be decoded: libwebp is of another version"};
    options.color_mode = MODE_bgrA;
    options.use_threads = 0;
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        return Failure{"is damaged: libwebp cannot read its animation"};
    const Size canvas{int(info.canvas_width), int(info.canvas_height)};
    if (const Result<void> fits = FitsWhole(canvas); !fits)
        return Failure{fits.error()};
    if (info.frame_count == 0)
        return Failure{"is damaged: it holds no frame"};
    // Without a last frame chosen, too high a declared count is refused before any decoding. With
    // one, the file may declare more, and the loop below counts only the frames it reaches.
    if (!choice.last && info.frame_count > std::uint32_t(kMaxAnimationFrames))
        return Failure{"has over " + std::to_string(kMaxAnimationFrames) + " frames"};
    const int orientation = orientationOf(data);
    int frames = 0, handed = 0;
    int ended = 0; // when the frame before ended, in milliseconds
    while (!choice.endsBefore(frames + 1) && WebPAnimDecoderHasMoreFrames(decoder.get())) {
        if (++frames > kMaxAnimationFrames)
            return Failure{"has over " + std::to_string(kMaxAnimationFrames) + " frames"};
        // Skipped frames count towards this total too, since they are decoded all the same. The
        // product is taken in 64 bits, as an int could overflow.
        if (std::int64_t(frames) * canvas.width * canvas.height > kMaxAnimationPixels)
            return Failure{"has frames of over " + std::to_string(kMaxAnimationPixels) + " pixels in all"};
        std::uint8_t* pixels = nullptr;
        int timestamp = 0; // when this frame ends
        if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp))
            return Failure{"is damaged: its frame " + std::to_string(frames) + " cannot be decoded"};
        // libwebp gives the time each frame ends, so a delay is the difference between neighbours:
        // ends at 100, 250 and 300 give 100, 150 and 50. The end is stored before the skip below;
        // otherwise a frame after a skipped one would take on its time as well.
        const int delay = timestamp - ended;
        ended = timestamp;
        if (!choice.wants(frames))
            continue;
        ++handed;
        // The pixels belong to the decoder, which reuses them for the next frame, so pictureOf
        // copies them before the frame is handed on.
        AnimationFrame frame{
            ReducedFor(pictureOf(pixels, canvas.width, canvas.height, canvas.width * 4), target, orientation),
            PlayedDelay(delay)};
        if (Result<void> taken = take(std::move(frame)); !taken)
            return Failure{taken.error()};
    }
    // The second number is the count the file declares, which may be more than were decoded or
    // handed over.
    return FramesRead{handed, int(info.frame_count)};
}

} // namespace monoslate

/*
 * Plays a GIF held in memory onto one canvas, record by record, and hands the chosen frames to a
 * callback. Extension records set the transparency, disposal and delay that the next image uses.
 * An image is then drawn over the canvas, handed on if chosen, and disposed of before the next
 * record is read. Sizes, frame count and total work are checked before the pixels they concern are
 * decoded. DecodeGif is a thin wrapper that keeps the picture its callback receives.
 */
#include "read/gif_decoder.h"

#include "read/picture_limits.h"
#include "read/whole_picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace monoslate {

namespace {

// `at` never passes bytes.size(), because readGif advances it by no more than what is left; the
// subtraction there relies on this.
struct Input {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

extern "C" int readGif(GifFileType* gif, GifByteType* into, int wanted)
{
    auto* input = static_cast<Input*>(gif->UserData);
    // A short count tells giflib that the data has ended: with 10 bytes left and 255 wanted, 10
    // are copied and returned.
    const std::size_t n = std::min(std::size_t(std::max(wanted, 0)), input->bytes.size() - input->at);
    std::memcpy(into, input->bytes.data() + input->at, n);
    input->at += n;
    return int(n);
}

// A giflib file, closed when it goes.
struct GifFile {
    GifFileType* gif = nullptr;
    ~GifFile()
    {
        if (gif)
            DGifCloseFile(gif, nullptr);
    }
};

std::string damaged(int error)
{
    const char* why = GifErrorString(error);
    return std::string("is damaged: ") + (why ? why : "giflib cannot read it");
}

} // namespace

Result<FramesRead> DecodeGifFrames(std::span<const std::uint8_t> bytes, const ReadTarget& target,
    const FrameChoice& choice, const std::function<Result<void>(AnimationFrame)>& take)
{
    // Declared before `file` so that it outlives it: giflib keeps the pointer to it for later
    // reads.
    Input input{bytes};
    int error = 0;
    GifFile file{DGifOpen(&input, readGif, &error)};
    if (!file.gif)
        return Failure{damaged(error)};
    GifFileType* gif = file.gif;
    const Size screen{gif->SWidth, gif->SHeight};
    if (screen.width <= 0 || screen.height <= 0)
        return Failure{"is damaged: its screen has no size"};
    if (const Result<void> fits = FitsWhole(screen); !fits)
        return Failure{fits.error()};
    // What the frames so far left on the screen, transparent at first.
    Picture canvas(screen, 0);
    Picture before; // the screen before a frame that puts it back after its turn
    // The graphic control before a frame: its transparent colour, how it
    // is disposed of and its delay (hundredths of a second).
    int transparent = -1, disposal = 0, delay = 0;
    // `frames` counts the images met, chosen or not, while `handed` counts those passed to `take`.
    int frames = 0, handed = 0;
    std::int64_t composed = 0; // pixels of every frame decoded so far
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return Failure{damaged(gif->Error)};
        if (record == TERMINATE_RECORD_TYPE)
            break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return Failure{damaged(gif->Error)};
            // block[0] is the length of the data after it, so 4 or more makes block[1] to block[4]
            // readable. A block[1] of 0x09 has its low bit set, so block[4] is transparent, and
            // gives disposal 2.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                transparent = (block[1] & 1) ? block[4] : -1;
                disposal = (block[1] >> 2) & 7;
                delay = block[2] | block[3] << 8;
            }
            // The remaining sub-blocks must be read to the end, where `block` becomes null, or the
            // next record would be looked for inside this extension.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return Failure{damaged(gif->Error)};
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return Failure{damaged(gif->Error)};
        const GifImageDesc& frame = gif->Image;
        const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!colours)
            return Failure{"is damaged: its frame has no palette"};
        if (frame.Width <= 0 || frame.Height <= 0 || ExceedsPictureCeiling({frame.Width, frame.Height}))
            return Failure{"is damaged: its frame has no size it can have"};
        if (++frames > kMaxAnimationFrames)
            return Failure{"has over " + std::to_string(kMaxAnimationFrames) + " frames"};
        // Each frame is drawn on, and copied from, the whole screen.
        composed += std::max(std::int64_t(frame.Width) * frame.Height, std::int64_t(screen.width) * screen.height);
        // A 10 by 10 frame on a 1000 by 1000 screen has just added 1,000,000, not 100, so tiny
        // frames on a large screen reach the limit too.
        if (composed > kMaxAnimationPixels)
            return Failure{"has frames of over " + std::to_string(kMaxAnimationPixels) + " pixels in all"};
        // Must come before any row is drawn, since it is the screen without this frame that is put
        // back.
        if (disposal == 3)
            before = canvas;
        // The frame's rows (in their passes when interlaced) onto the screen.
        std::vector<GifPixelType> line(std::size_t(frame.Width));
        // Clipping happens here and not around DGifGetLine: rows outside the screen must still be
        // decoded to reach the ones after them.
        auto draw = [&](int y) {
            const int sy = frame.Top + y;
            if (sy < 0 || sy >= screen.height)
                return;
            std::uint32_t* out = canvas.row(sy);
            for (int x = 0; x < frame.Width; ++x) {
                const int sx = frame.Left + x;
                const int index = line[std::size_t(x)];
                if (sx < 0 || sx >= screen.width || index == transparent)
                    continue;
                // An index past the end of the palette is drawn as opaque black.
                const GifColorType c = index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
                out[sx] = 0xFF000000u | std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue;
            }
        };
        if (frame.Interlace) {
            // For a height of 10 the passes read rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5,
            // 7 and 9.
            static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < frame.Height; y += kStep[pass]) {
                    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
                        return Failure{damaged(gif->Error)};
                    draw(y);
                }
        } else {
            for (int y = 0; y < frame.Height; ++y) {
                if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
                    return Failure{damaged(gif->Error)};
                draw(y);
            }
        }
        // `frames` already includes this image, so choices count from 1. The delay goes from
        // hundredths to thousandths of a second: 7 becomes 70.
        if (choice.wants(frames)) {
            ++handed;
            if (Result<void> taken = take({ReducedFor(canvas, target), PlayedDelay(delay * 10)}); !taken)
                return Failure{taken.error()};
        }
        // Returns without reading further, so damage after the last chosen frame is not reported.
        if (choice.endsBefore(frames + 1))
            return FramesRead{handed, frames};
        // The frame's turn is over.
        if (disposal == 2) {
            // Both ends are clamped to the screen so that x0 never passes the end of the fill. On
            // a screen 100 wide, a frame at 90 of width 20 clears 90 to 99; one at 150 gives 100
            // for both and clears nothing.
            const int x1 = std::min(frame.Left + frame.Width, screen.width);
            const int x0 = std::min(std::max(frame.Left, 0), std::max(x1, 0));
            for (int y = std::max(frame.Top, 0); y < std::min(frame.Top + frame.Height, screen.height); ++y)
                std::fill(canvas.row(y) + x0, canvas.row(y) + std::max(x0, x1), 0u);
        } else if (disposal == 3) {
            canvas = std::move(before);
            before = {};
        }
        // A graphic control applies to one image, so the next starts from the defaults unless it
        // brings its own.
        transparent = -1, disposal = 0, delay = 0;
    }
    if (frames == 0)
        return Failure{"is damaged: it holds no frame"};
    return FramesRead{handed, frames};
}

Result<SourcePicture> DecodeGif(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    std::optional<SourcePicture> first;
    const Result<FramesRead> read
        = DecodeGifFrames(bytes, target, FrameChoice{}, [&](AnimationFrame frame) -> Result<void> {
              first = std::move(frame.picture);
              return {};
          });
    if (!read)
        return Failure{read.error()};
    // A file without frames has already come back as a Failure, so a successful read has composed
    // at least one.
    return std::move(*first);
}

} // namespace monoslate

// Picture bytes through the reader into the conversion. The first four bytes
// choose the settings, the next four a series of further settings; the rest
// is the picture. Checks that:
// - the picture read from memory and the picture read from a file (which
//   streams through a small buffer) are the same, or both are refused;
// - the packed frame shows exactly the working frame;
// - a series of settings (dithering and tone, panels, layouts and turns
//   among them) through one placement cache gives what fresh conversions
//   give, and every frame shows as its working frame.
#include "conversion.h"
#include "picture_mutator.h"
#include "read/read.h"
#include "text/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

using namespace monoslate;

namespace {

FrameFormat withColours(FrameFormat f, int depth, int planes, Colours colours)
{
    f.depth = depth;
    f.planes = planes;
    f.colours = colours;
    return f;
}

// Panels, layouts, depths and colours the steps go through.
const FrameFormat kFormats[] = {
    {},
    {{250, 122}, *Named<BitmapLayout>("gfx")},
    {{128, 64}, *Named<BitmapLayout>("pages")},
    {{13, 9}, *Named<BitmapLayout>("xbm")},
    {{296, 128}, {Scan::Columns, Corner::BottomLeft, BitOrder::LsbFirst, Padding::Packed, WhiteBit::Zero}},
    withColours({}, 2, 1, Colours::BlackWhite),
    withColours({{13, 9}, *Named<BitmapLayout>("pages")}, 2, 2, Colours::BlackWhite),
    withColours({}, 1, 2, Colours::BlackWhiteRed),
    withColours({{250, 122}, *Named<BitmapLayout>("xbm")}, 1, 2, Colours::BlackWhiteYellow),
};

ConversionSettings settingsFrom(const std::uint8_t* b)
{
    ConversionSettings s;
    s.threshold = kMinThreshold + b[0] % (kMaxThreshold - kMinThreshold + 1);
    s.zoomPercent = kMinZoomPercent + b[1] % (kMaxZoomPercent - kMinZoomPercent + 1);
    s.centre = b[2] & 1;
    s.background = b[3] & 1 ? Background::White : Background::Black;
    return s;
}

Result<SourcePicture> readThroughAFile(std::span<const std::uint8_t> bytes)
{
    const int fd = ::memfd_create("picture", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    Result<SourcePicture> read = ReadPictureFile("/proc/self/fd/" + std::to_string(fd));
    ::close(fd);
    return read;
}

bool sameResult(const ConversionResult& a, const ConversionResult& b)
{
    return a.frame == b.frame && a.workingFrame == b.workingFrame && a.partial == b.partial
        && ConversionLog(a) == ConversionLog(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kPictureFuzzHeader)
        return 0;
    const ConversionSettings settings = settingsFrom(data);
    const std::span<const std::uint8_t> bytes(data + kPictureFuzzHeader, size - kPictureFuzzHeader);

    const Result<SourcePicture> fromMemory = ReadPicture(bytes);
    const Result<SourcePicture> fromFile = readThroughAFile(bytes);
    if (fromMemory.ok() != fromFile.ok())
        std::abort();
    if (!fromMemory)
        return fromMemory.error().empty() || fromFile.error().empty() ? (std::abort(), 0) : 0;
    const SourcePicture& picture = *fromMemory;
    if (picture.size != fromFile->size || *picture.pixels != *fromFile->pixels)
        std::abort();

    const ConversionResult result = ConvertPicture(picture, settings);
    if (RenderFrame(result.frame) != result.workingFrame)
        std::abort();
    if (ByteList(result.frame.bytes).size() != std::size_t(5 * FrameByteCount(settings.format) - 1))
        std::abort();
    if (result.partial
        && ByteList(result.partial->bytes).size() != std::size_t(std::max(0, 5 * result.partial->length() - 1)))
        std::abort();

    // Four more settings, each changing one option of the one before, as the
    // window's controls do, through one cache.
    PlacementCache cache;
    ConversionSettings step = settings;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t b = data[4 + i];
        switch (b % 10) {
        case 0: step.threshold = kMinThreshold + (b * 13) % (kMaxThreshold - kMinThreshold + 1); break;
        case 1: step.zoomPercent = kMinZoomPercent + (b * 7) % (kMaxZoomPercent - kMinZoomPercent + 1); break;
        case 2: step.centre = !step.centre; break;
        case 3: step.background = step.background == Background::White ? Background::Black : Background::White; break;
        case 4: step.dither = kValues<Dither>[static_cast<std::size_t>(b / 8) % kValues<Dither>.size()]; break;
        case 5:
            step.gamma = static_cast<Gamma>((b / 8) % 3);
            step.serpentine = b & 64;
            break;
        case 6: step.brightness = kMinTone + (b * 7) % (kMaxTone - kMinTone + 1); break;
        case 7:
            step.contrast = kMinTone + (b * 11) % (kMaxTone - kMinTone + 1);
            step.invert = !step.invert;
            break;
        case 8: step.format = kFormats[static_cast<std::size_t>(b / 10) % std::size(kFormats)]; break;
        default: step.turn = {90 * ((b / 10) % 4), bool(b & 0x40), bool(b & 0x80)}; break;
        }
        if (!CheckSettings(step))
            continue; // direct binary search with an accent
        const ConversionResult warm = ConvertPicture(picture, step, &cache);
        if (!sameResult(warm, ConvertPicture(picture, step)) || RenderFrame(warm.frame) != warm.workingFrame
            || warm.frame.bytes.size() != std::size_t(FrameByteCount(step.format)))
            std::abort();
    }
    return 0;
}

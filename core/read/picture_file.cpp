/*
 * Finds a picture's kind from its first bytes and sends it to that format's decoder, for bytes in
 * memory or for a path. Paths go through OpenPictureFile; a still JPEG or PNG then streams from
 * the descriptor, while other kinds are gathered by readAll and join the route that bytes in
 * memory take. Reading by frames hands pictures to a TakeFrame callback: the frame choosers pass
 * on the caller's, and withFrames supplies its own to collect an animation within a byte budget.
 * Failures travel up as the text of a refusal.
 */
#include "read/read.h"

#include "read/bmp_decoder.h"
#include "read/gif_decoder.h"
#include "read/heif_decoder.h"
#include "read/jpeg_decoder.h"
#include "read/picture_limits.h"
#include "read/picture_open.h"
#include "read/png_decoder.h"
#include "read/pnm_decoder.h"
#include "read/svg_decoder.h"
#include "read/tiff_decoder.h"
#include "read/webp_decoder.h"
#include "values/placement.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace monoslate {

namespace {

// The whole content of an open picture file, for the formats decoded from
// memory; its size is already within the ceiling.
Result<std::vector<std::uint8_t>> readAll(int fd)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any byte arrives; that is no error, so the read
        // is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure{std::string("cannot be read: ") + std::strerror(errno)};
        if (n == 0)
            return bytes;
        // Checked again while reading, since a file can grow after OpenPictureFile measured it.
        // The test comes before the insert, so the vector stays within the ceiling; exactly
        // kMaxPictureFileBytes still passes.
        if (bytes.size() + std::size_t(n) > std::size_t(kMaxPictureFileBytes))
            return Failure{"is too large (over " + std::to_string(kMaxPictureFileBytes) + " bytes)"};
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

Result<SourcePicture> decode(PictureKind kind, std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    switch (kind) {
    case PictureKind::Jpeg: return DecodeJpeg(bytes, target);
    case PictureKind::Png: return DecodePng(bytes, target);
    case PictureKind::WebP: return DecodeWebp(bytes, target);
    case PictureKind::Gif: return DecodeGif(bytes, target);
    case PictureKind::Bmp: return DecodeBmp(bytes, target);
    case PictureKind::Tiff: return DecodeTiff(bytes, target);
    case PictureKind::Heif: return DecodeHeif(bytes, target);
    case PictureKind::Svg: return DecodeSvg(bytes, target);
    case PictureKind::Pnm: return DecodePnm(bytes, target);
    case PictureKind::None: break;
    }
    // Reached for PictureKind::None, with the same words OpenPictureFile uses, so bytes and files
    // are refused alike.
    return Failure{kNotAPicture};
}

// Hands the chosen frames to `take` and reports how many were handed over and how many were seen.
// A still picture, including a WebP that is not animated, counts as a picture of one frame, so
// callers need no separate case for it.
Result<FramesRead> decodeFrames(PictureKind kind, std::span<const std::uint8_t> bytes, const ReadTarget& target,
    const FrameChoice& choice, const TakeFrame& take)
{
    if (kind == PictureKind::Gif)
        return DecodeGifFrames(bytes, target, choice, take);
    if (kind == PictureKind::WebP && IsAnimatedWebp(bytes))
        return DecodeWebpFrames(bytes, target, choice, take);
    Result<SourcePicture> still = decode(kind, bytes, target);
    if (!still)
        return Failure{still.error()};
    // A choice of frames 2 to 4 gets nothing from a still: 0 handed, 1 seen, from which
    // chosenFrames words its refusal. The decoding comes first, so a corrupt still is refused for
    // its corruption instead.
    if (!choice.wants(1))
        return FramesRead{0, 1};
    if (Result<void> taken = take({std::move(*still), 0}); !taken)
        return Failure{taken.error()};
    return FramesRead{1, 1};
}

// The frames read, or why the picture has not those asked for.
Result<int> chosenFrames(const Result<FramesRead>& read, const FrameChoice& choice)
{
    if (!read)
        return Failure{read.error()};
    // Both ends count: frames 2 to 4 are three frames. Without a last frame, one frame is wanted.
    const int wanted = choice.last ? *choice.last - choice.first + 1 : 1;
    if (read->handed >= wanted)
        return read->handed;
    // The reading ended before the choice did: it saw every frame.
    const int frames = read->seen;
    // Names the first frame asked for if even that is past the end, otherwise the last. With 3
    // frames, a choice of 2 to 5 hands over 2 of 4 and reports frame 5; a choice of 7 to 9 reports
    // frame 7.
    const int missing = choice.first > frames ? choice.first : choice.last.value_or(choice.first);
    return Failure{(frames == 1 ? std::string("has one frame") : "has " + std::to_string(frames) + " frames")
        + ": there is no frame " + std::to_string(missing)};
}

} // namespace

Result<int> ReadPictureFrames(
    std::span<const std::uint8_t> bytes, const ReadTarget& target, const FrameChoice& choice, const TakeFrame& take)
{
    if (bytes.empty())
        return Failure{"is empty"};
    // The same leading window that OpenPictureFile examines, so a picture is recognised alike from
    // memory and from disk. The minimum is needed because span::first must not ask for more bytes
    // than there are.
    const PictureKind kind = KindOfPicture(bytes.first(std::min(bytes.size(), kPictureHeadBytes)));
    return chosenFrames(decodeFrames(kind, bytes, target, choice, take), choice);
}

Result<int> ReadPictureFramesFile(
    const std::string& path, const ReadTarget& target, const FrameChoice& choice, const TakeFrame& take)
{
    // The first frame of a picture is all that is asked for by default:
    // read as a still picture is, streamed where its format allows.
    if (choice == FrameChoice{}) {
        Result<SourcePicture> still = ReadPictureFile(path, target);
        if (!still)
            return Failure{still.error()};
        if (Result<void> taken = take({std::move(*still), 0}); !taken)
            return Failure{taken.error()};
        return 1;
    }
    const Result<OpenedPicture> opened = OpenPictureFile(path);
    if (!opened)
        return Failure{opened.error()};
    const Result<std::vector<std::uint8_t>> bytes = readAll(opened->fd());
    if (!bytes)
        return Failure{bytes.error()};
    // The kind found when the file was opened is used again, so the bytes are not examined twice.
    return chosenFrames(decodeFrames(opened->kind(), *bytes, target, choice, take), choice);
}

namespace {

// Kinds whose bytes may hold several frames. A GIF is accepted without looking further; if it
// turns out to have one frame, withFrames returns it as a still.
bool mayBeAnimated(PictureKind kind, std::span<const std::uint8_t> bytes)
{
    return kind == PictureKind::Gif || (kind == PictureKind::WebP && IsAnimatedWebp(bytes));
}

// Every frame that fits the budget, the first with them all.
Result<SourcePicture> withFrames(
    PictureKind kind, std::span<const std::uint8_t> bytes, const ReadTarget& target, std::int64_t budgetBytes)
{
    auto animation = std::make_shared<Animation>();
    std::int64_t held = 0;
    const Result<FramesRead> read
        = decodeFrames(kind, bytes, target, FrameChoice::All(), [&](AnimationFrame frame) -> Result<void> {
              // Four bytes a pixel, widened to 64 bits before multiplying so that large frames do
              // not overflow an int.
              held += std::int64_t(frame.picture.pixels->width()) * frame.picture.pixels->height() * 4;
              // The first frame is kept whatever it costs, so there is something to show. With 100
              // × 100 frames of 40,000 bytes and a budget of 100,000, two are kept and the third,
              // bringing the total to 120,000, is turned away. Returning a failure is how the
              // callback asks for the reading to end.
              if (!animation->frames.empty() && held > budgetBytes) {
                  animation->cut = true;
                  return Failure{"over the budget"};
              }
              animation->frames.push_back(std::move(frame));
              return {};
          });
    // Frames after the first that cannot be read (a file cut short, too
    // many of them) leave those before them to show.
    if (!read && animation->frames.empty())
        return Failure{read.error()};
    // Set for the budget and for a read that failed midway alike: in both cases the frames held
    // are not known to be all there are.
    animation->cut = animation->cut || !read;
    // Copied, not moved out, because the animation keeps its own first frame; it must also happen
    // before `animation` is moved from below. The list cannot be empty here: a successful read of
    // a still hands over its frame, and a failed read without frames has returned.
    SourcePicture first = animation->frames.front().picture;
    // A lone frame is returned as a plain still, and the gathered list is dropped.
    if (animation->frames.size() > 1)
        first.animation = std::move(animation);
    return first;
}

} // namespace

Result<SourcePicture> ReadPictureWithFrames(
    std::span<const std::uint8_t> bytes, const ReadTarget& target, std::int64_t budgetBytes)
{
    if (bytes.empty())
        return Failure{"is empty"};
    const PictureKind kind = KindOfPicture(bytes.first(std::min(bytes.size(), kPictureHeadBytes)));
    if (!mayBeAnimated(kind, bytes))
        return decode(kind, bytes, target);
    return withFrames(kind, bytes, target, budgetBytes);
}

Result<SourcePicture> ReadPictureFileWithFrames(
    const std::string& path, const ReadTarget& target, std::int64_t budgetBytes)
{
    const Result<OpenedPicture> opened = OpenPictureFile(path);
    if (!opened)
        return Failure{opened.error()};
    // Other kinds have no frames to gather, so they go through ReadPictureFile, which opens the
    // path anew and can stream JPEG and PNG.
    if (opened->kind() != PictureKind::Gif && opened->kind() != PictureKind::WebP)
        return ReadPictureFile(path, target);
    const Result<std::vector<std::uint8_t>> bytes = readAll(opened->fd());
    if (!bytes)
        return Failure{bytes.error()};
    if (!mayBeAnimated(opened->kind(), *bytes))
        return decode(opened->kind(), *bytes, target);
    return withFrames(opened->kind(), *bytes, target, budgetBytes);
}

Result<SourcePicture> ReadPicture(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    if (bytes.empty())
        return Failure{"is empty"};
    return decode(KindOfPicture(bytes.first(std::min(bytes.size(), kPictureHeadBytes))), bytes, target);
}

Result<SourcePicture> ReadPictureFile(const std::string& path, const ReadTarget& target)
{
    // `opened` owns the descriptor until this function returns, so it stays open while a decoder
    // streams from it.
    const Result<OpenedPicture> opened = OpenPictureFile(path);
    if (!opened)
        return Failure{opened.error()};
    // JPEG and PNG stream through a small buffer; the others are read whole.
    switch (opened->kind()) {
    case PictureKind::Jpeg: return DecodeJpegFile(opened->fd(), target);
    case PictureKind::Png: return DecodePngFile(opened->fd(), target);
    default: break;
    }
    const Result<std::vector<std::uint8_t>> bytes = readAll(opened->fd());
    if (!bytes)
        return Failure{bytes.error()};
    return decode(opened->kind(), *bytes, target);
}

// A new target alone is not enough: the picture is read again when its largest placement changes
// too. A picture without readFor is not reread, and that test must come first because the optional
// is dereferenced after it.
bool NeedsRereading(const SourcePicture& picture, const ReadTarget& target)
{
    return picture.readFor && *picture.readFor != target
        && LargestPlacement(picture.size, picture.readFor->panel, picture.readFor->turn)
        != LargestPlacement(picture.size, target.panel, target.turn);
}

} // namespace monoslate

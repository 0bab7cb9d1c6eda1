// The one driver: each stage called in turn, in the order a picture passes
// through them.
#include "conversion.h"

#include "dither/dither.h"
#include "pack/pack.h"
#include "place/place.h"
#include "quantise/quantise.h"
#include "read/read.h"
#include "text/text.h"
#include "write/write.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>

namespace monoslate {

namespace {

// Where the picture, as turned, lands on the panel.
Placement placementOf(const SourcePicture& source, const ConversionSettings& settings)
{
    return ComputePlacement(
        TurnedSize(source.size, settings.turn), settings.zoomPercent, settings.centre, settings.format.panel);
}

} // namespace

ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache,
    const std::atomic<bool>* cancel)
{
    ConversionResult result;
    result.settings = settings;
    result.object = source.size;

    // Place.
    result.placement = placementOf(source, settings);
    const Rect picture = result.placement.visibleRect();
    PlacementCache fresh;
    const Placed& placed
        = (cache ? *cache : fresh)
              .place(source, settings, result.placement, settings.format.colours != Colours::BlackWhite);

    // Quantise, at the threshold found when it is automatic.
    Quantised levels = Quantise(placed, picture, settings, settings.dither != Dither::None, settings.format);
    result.settings.threshold = levels.threshold;
    result.settings.autoThreshold = false;

    // Dither.
    const FramePixels pixels = Dithered(std::move(levels), settings, cancel);

    // Pack. When the placed picture runs past the panel, the partial image
    // holds the part inside it and declares that size.
    result.workingFrame = PreviewOf(pixels, settings.format);
    result.frame = PackFrame(pixels, settings.format);
    if (!result.placement.fillsFrame())
        result.partial = PackPartial(pixels, PartialRect(picture, settings.format), settings.format);
    return result;
}

int AutoThreshold(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache)
{
    const Placement placement = placementOf(source, settings);
    PlacementCache fresh;
    const Placed& placed
        = (cache ? *cache : fresh).place(source, settings, placement, settings.format.colours != Colours::BlackWhite);
    return ThresholdOf(placed.luma, placement.visibleRect(), settings);
}

namespace {

// A picture converted: its frame, or its first frame and the table of the
// frames chosen.
struct Converted {
    ConversionResult result;
    std::optional<FrameTable> table;
};

// Reads a picture's chosen frames and converts each as it is read,
// `threads` frames at once; each frame's pixels go once it is converted.
// Once `stopped`, no more frames are read.
Result<Converted> convertFile(
    const std::string& file, const ConversionJob& job, int threads, const std::atomic<bool>& stopped)
{
    std::optional<ConversionResult> first;
    std::optional<FrameTable> table;
    if (job.frames.table)
        table.emplace();
    std::int64_t tableBytes = 0;
    std::deque<std::pair<std::future<ConversionResult>, int>> ahead; // each frame's conversion and delay
    // The conversion next in order taken into the table.
    auto takeNext = [&]() -> Result<void> {
        ConversionResult converted = ahead.front().first.get();
        const int delay = ahead.front().second;
        ahead.pop_front();
        if (table) {
            tableBytes += std::int64_t(converted.frame.bytes.size());
            if (tableBytes > kMaxFrameTableBytes)
                return Failure{"its frames come to over " + std::to_string(kMaxFrameTableBytes >> 20)
                    + " MiB: choose fewer with --frames"};
            table->frames.push_back(converted.frame);
            table->delaysMs.push_back(delay);
        }
        if (!first)
            first = std::move(converted);
        return {};
    };
    const Result<int> read = ReadPictureFramesFile(
        file, {job.settings.format.panel, job.settings.turn}, job.frames, [&](AnimationFrame frame) -> Result<void> {
            // Another picture failed: the rest is not read.
            if (stopped)
                return Failure{"not read"};
            if (int(ahead.size()) >= std::max(1, threads)) {
                if (Result<void> taken = takeNext(); !taken)
                    return taken;
            }
            ahead.emplace_back(
                std::async(std::launch::async,
                    [&job, picture = std::move(frame.picture)] { return ConvertPicture(picture, job.settings); }),
                frame.delayMs);
            return {};
        });
    while (!ahead.empty()) {
        if (Result<void> taken = takeNext(); !taken)
            return Failure{taken.error()};
    }
    if (!read)
        return Failure{read.error()};
    return Converted{std::move(*first), std::move(table)};
}

} // namespace

Result<void> ConvertFiles(const ConversionJob& job, const LogRows& log)
{
    if (job.names.size() != job.pictures.size())
        return Failure{"each picture needs a name"};
    const bool binary = LanguageOf(job.text.target) == Language::Binary;
    if (job.frames.table != job.text.frameTables)
        return Failure{"a table of frames is written as frame tables"};
    if (job.frames.table && job.text.target != Target::Monoslate)
        return Failure{"frame tables are written in Monoslate's own C"};
    const bool declarations = !binary && !job.declarations.empty();
    // The text goes out a picture at a time, into its file's temporary
    // file; a declarations header, a few lines a picture, is kept until the
    // end. Nothing is put in place before every picture converted.
    OutputSet outputs;
    const Result<std::size_t> text = outputs.open(job.output);
    if (!text)
        return Failure{text.error()};
    const std::string& header = job.declarations;
    FramesText written = declarations ? FramesText(FramesText::Kind::Definitions, job.text, job.pictures.size(),
                             header.substr(header.find_last_of('/') + 1))
                                      : FramesText(FramesText::Kind::File, job.text, job.pictures.size());
    FramesText declared(FramesText::Kind::Declarations, job.text, job.pictures.size());
    std::string headerText;
    // Pictures read and converted ahead, `threads` at once; each is taken
    // in its turn. After a failure those under way are waited for no
    // longer than they take, and those not begun never begin.
    std::atomic<bool> stopped{false};
    std::deque<std::future<Result<Converted>>> ahead;
    std::size_t begun = 0;
    // The cores pictures leave free convert frames of an animation.
    const int frameThreads = std::max(
        1, job.threads / int(std::max<std::size_t>(1, std::min(job.pictures.size(), std::size_t(job.threads)))));
    auto begin = [&] {
        const std::string& file = job.pictures[begun++];
        ahead.push_back(std::async(std::launch::async, [&job, &stopped, &file, frameThreads]() -> Result<Converted> {
            if (stopped)
                return Failure{"not read"};
            Result<Converted> converted = convertFile(file, job, frameThreads, stopped);
            if (!converted)
                return Failure{file + ": " + converted.error()};
            return converted;
        }));
    };
    const std::size_t threads = std::size_t(std::max(1, job.threads));
    for (std::size_t i = 0; i < job.pictures.size(); ++i) {
        while (begun < job.pictures.size() && ahead.size() < threads)
            begin();
        Result<Converted> converted = ahead.front().get();
        ahead.pop_front();
        if (!converted) {
            stopped = true;
            return Failure{converted.error()};
        }
        const NamedConversion picture{job.names[i], std::move(converted->result), std::move(converted->table)};
        if (log)
            log(i, ConversionLog(picture.result));
        std::string piece;
        if (binary) {
            // A binary target's file holds one picture's frame.
            piece = TargetFile(picture.result.frame, job.text.target, job.text.align);
        } else {
            if (i == 0) {
                piece = written.head(picture.result.frame.format);
                if (declarations)
                    headerText = declared.head(picture.result.frame.format);
            }
            piece += written.picture(picture);
            if (declarations)
                headerText += declared.picture(picture);
        }
        if (Result<void> appended = outputs.append(*text, piece); !appended)
            return appended;
        if (!job.preview.empty()) {
            const Result<std::size_t> preview = outputs.open(job.preview);
            if (!preview)
                return Failure{preview.error()};
            if (Result<void> appended = outputs.append(*preview, PreviewPng(picture.result.workingFrame)); !appended)
                return appended;
        }
    }
    if (!binary) {
        if (Result<void> appended = outputs.append(*text, written.end()); !appended)
            return appended;
    }
    if (declarations) {
        const Result<std::size_t> opened = outputs.open(header);
        if (!opened)
            return Failure{opened.error()};
        if (Result<void> appended = outputs.append(*opened, headerText + declared.end()); !appended)
            return appended;
    }
    return outputs.putInPlace();
}

} // namespace monoslate

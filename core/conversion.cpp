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

Result<void> ConvertFiles(const ConversionJob& job, const LogRows& log)
{
    if (job.names.size() != job.pictures.size())
        return Failure{"each picture needs a name"};
    std::vector<NamedConversion> conversions;
    for (std::size_t i = 0; i < job.pictures.size(); ++i) {
        const std::string& file = job.pictures[i];
        const Result<SourcePicture> read = ReadPictureFile(file, {job.settings.format.panel, job.settings.turn});
        if (!read)
            return Failure{file + ": " + read.error()};
        conversions.push_back({job.names[i], ConvertPicture(*read, job.settings)});
        if (log)
            log(i, ConversionLog(conversions.back().result));
    }
    std::vector<OutputFile> outputs;
    if (LanguageOf(job.text.target) == Language::Binary) {
        // A binary target's file holds one picture's frame.
        outputs.push_back({job.output, TargetFile(conversions.front().result.frame, job.text.target, job.text.align)});
    } else if (job.declarations.empty()) {
        outputs.push_back({job.output, FramesFileText(conversions, job.text)});
    } else {
        // The source includes the header by its file name: a build puts the
        // header's folder on the include path, or both in one folder.
        const std::string& header = job.declarations;
        outputs.push_back({header, FramesDeclarationsText(conversions, job.text)});
        outputs.push_back(
            {job.output, FramesDefinitionsText(conversions, job.text, header.substr(header.find_last_of('/') + 1))});
    }
    if (!job.preview.empty())
        outputs.push_back({job.preview, PreviewPng(conversions.front().result.workingFrame)});
    return WriteOutputFiles(outputs);
}

} // namespace monoslate

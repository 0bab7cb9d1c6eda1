#pragma once

// The conversion, stage by stage: a picture read (read/), placed on the
// panel (place/), quantised into levels (quantise/), dithered into the
// frame's pixels (dither/), packed into its bytes (pack/), written as text
// (text/) and into files (write/). The values the stages hand one another
// are in values/.

#include "place/place.h"
#include "text/text.h"
#include "values/animation.h"
#include "values/conversion_result.h"
#include "values/result.h"
#include "values/settings.h"
#include "values/source_picture.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace monoslate {

// Turns, scales, places, thresholds or dithers, and packs one picture for
// the settings' panel and format: placed (Place, which a cache keeps),
// quantised (Quantise, which finds an automatic threshold in the placed
// picture), dithered (Dithered) and packed (PackFrame, PackPartial,
// PreviewOf). The settings must be valid (CheckSettings). Pure: the source
// is only read, and the result is the same with or without a cache, warm or
// cold. `cancel`, when given, can stop a direct binary search from another
// thread: the result of a cancelled conversion is not the picture's and is
// for throwing away.
ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings,
    PlacementCache* cache = nullptr, const std::atomic<bool>* cancel = nullptr);

// The threshold an automatic threshold would take for the picture as the
// settings place it (ThresholdOf).
int AutoThreshold(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache = nullptr);

// Pictures to convert into one text, as monoslate-cli convert asks.
struct ConversionJob {
    std::vector<std::string> pictures; // the files to read
    std::vector<std::string> names; // each picture's image name (gNAME, gPartial_NAME), one a picture
    ConversionSettings settings;
    FramesFileOptions text; // how the arrays are declared, and for which target: a binary one writes a file
    std::string output = "-"; // the text's file; "-" is standard output
    // A declarations header written here, the text being the source that
    // defines what it declares and includes it by its file name; empty:
    // none.
    std::string declarations;
    std::string preview; // the single picture's preview as a PNG file; empty: none
    // How many pictures are read and converted at once, each on a thread of
    // its own; their text is written in order all the same, byte for byte
    // as one at a time. What a batch holds at once is that many pictures.
    int threads = 1;
    // Which frames of each picture are converted: an animated picture's
    // first by default, as a still picture's; a range or all of them make
    // a table of each picture's frames (FrameTableCode), each frame
    // converted with the same settings.
    FrameChoice frames;
};

// Each picture's log, as it is converted.
using LogRows = std::function<void(std::size_t picture, const std::vector<std::string>& rows)>;

// The whole road: every picture read and converted (`threads` of them at
// once), its log handed to `log` in turn, in order, and only then every
// output put in place together (an OutputSet), so that a picture that
// cannot be read leaves no output at all. The
// failure names the file: "photo.jpg: is not a picture Monoslate reads".
Result<void> ConvertFiles(const ConversionJob& job, const LogRows& log = {});

} // namespace monoslate

#pragma once

#include "conversion_settings.h"
#include "frames_file.h"

#include <optional>
#include <string>
#include <vector>

namespace monoslate::cli {

// What `monoslate-cli convert` was asked to do.
struct ConvertOptions {
    std::vector<std::string> pictures;
    ConversionSettings settings;
    bool autoThreshold = false; // each picture's threshold Otsu's method finds, in place of settings.threshold
    std::vector<std::string> names; // each picture's image name: the arrays are gNAME and gPartial_NAME
    FramesFileOptions text; // how the arrays are declared: --header, --const, placement, size names
    std::string declarations; // a declarations header here, and its definitions source as the text; empty: no
    bool log = false; // the log rows on standard error
    std::string preview; // also write the single picture's black-and-white frame here; empty: no
    std::string output; // the text's file; "-": standard output
};

// Parses `convert` and its arguments (`args` starts with the program). Prints
// the help or a usage error, sets `exitCode` and returns nothing when there
// is nothing to convert.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args, int& exitCode);

// An image name made from a file name: its base name (up to its last dot)
// with every character other than an ASCII letter, digit or underscore
// replaced by "_".
std::string ImageNameFromFile(const std::string& path);

} // namespace monoslate::cli

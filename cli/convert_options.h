#pragma once

#include "conversion.h"
#include "values/result.h"

#include <string>
#include <vector>

namespace monoslate::cli {

// What `monoslate-cli convert` was asked to do.
struct ConvertOptions {
    // The help, when it was asked for; nothing else is set then.
    std::string help;
    ConversionJob job; // what to read, convert and write
    bool log = false; // the log rows on standard error
};

// Parses `convert` and its arguments (`args` starts with the program); the
// failure is a usage error.
Result<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args);

// An image name made from a file name: its base name (up to its last dot)
// with every character other than an ASCII letter, digit or underscore
// replaced by "_".
std::string ImageNameFromFile(const std::string& path);

} // namespace monoslate::cli

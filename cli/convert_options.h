#pragma once

#include "conversion_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace monoslate::cli {

// What `monoslate-cli convert` was asked to do.
struct ConvertOptions {
    QString picture;
    ConversionSettings settings;
    QString name;        // the image name: the arrays are gNAME and gPartial_NAME
    bool log = false;    // the log rows on standard error
    QString preview;     // also write the black-and-white frame here; empty: no
    QString output;      // the text's file; empty: standard output
};

// Parses `convert` and its arguments (`args` starts with the program). Prints
// the help or a usage error, sets `exitCode` and returns nothing when there
// is nothing to convert.
std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, int& exitCode);

// An image name made from a file name: its base name with every character
// other than an ASCII letter, digit or underscore replaced by "_".
QString ImageNameFromFile(const QString& path);

} // namespace monoslate::cli

#include "convert_command.h"

#include "command_support.h"
#include "conversion.h"
#include "convert_options.h"
#include "frames_file.h"
#include "output_file.h"
#include "picture_file.h"
#include "png_writer.h"

#include <cstdio>

namespace monoslate::cli {

int RunConvert(const std::vector<std::string>& args)
{
    int exitCode = kExitOk;
    const std::optional<ConvertOptions> options = ParseConvertOptions(args, exitCode);
    if (!options)
        return exitCode;
    // Every picture is read and converted before anything is written: one
    // that cannot be read leaves no output at all.
    std::vector<NamedConversion> conversions;
    for (std::size_t i = 0; i < options->pictures.size(); ++i) {
        const std::string& file = options->pictures[i];
        const PictureReadResult read = ReadPictureFile(file, {options->settings.format.panel, options->settings.turn});
        if (!read.picture) {
            PrintError(file + ": " + read.error);
            return kExitFailure;
        }
        ConversionSettings settings = options->settings;
        if (options->autoThreshold)
            settings.threshold = AutoThreshold(*read.picture, settings);
        conversions.push_back({options->names[i], ConvertPicture(*read.picture, settings)});
        if (options->log) {
            if (options->pictures.size() > 1)
                std::fprintf(stderr, "%s:\n", file.c_str());
            for (const std::string& row : conversions.back().result.logRows)
                std::fprintf(stderr, "%s\n", row.c_str());
        }
    }
    std::vector<OutputFile> outputs;
    if (options->declarations.empty()) {
        outputs.push_back({options->output, FramesFileText(conversions, options->text)});
    } else {
        // The source includes the header by its file name: a build puts the
        // header's folder on the include path, or both in one folder.
        const std::string& header = options->declarations;
        outputs.push_back({header, FramesDeclarationsText(conversions, options->text)});
        outputs.push_back({options->output,
            FramesDefinitionsText(conversions, options->text, header.substr(header.find_last_of('/') + 1))});
    }
    if (!options->preview.empty())
        outputs.push_back({options->preview, PreviewPng(conversions.front().result.workingFrame)});
    if (const std::string error = WriteOutputFiles(outputs); !error.empty()) {
        PrintError(error);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace monoslate::cli

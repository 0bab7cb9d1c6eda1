#include "convert_command.h"

#include "code_text.h"
#include "command_line.h"
#include "conversion.h"
#include "convert_options.h"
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
    const PictureReadResult read = ReadPictureFile(options->picture);
    if (!read.picture) {
        PrintError(options->picture + ": " + read.error);
        return kExitFailure;
    }
    ConversionSettings settings = options->settings;
    if (options->autoThreshold)
        settings.threshold = AutoThreshold(*read.picture, settings);
    const ConversionResult result = ConvertPicture(*read.picture, settings);
    if (options->log) {
        for (const std::string& row : result.logRows)
            std::fprintf(stderr, "%s\n", row.c_str());
    }
    std::vector<OutputFile> outputs{
        {options->output.empty() ? "-" : options->output, CodeAreaText(result, options->name)}};
    if (!options->preview.empty())
        outputs.push_back({options->preview, BlackAndWhitePng(result.workingFrame)});
    if (const std::string error = WriteOutputFiles(outputs); !error.empty()) {
        PrintError(error);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace monoslate::cli

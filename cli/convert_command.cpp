/*
 * Carries the convert command from its arguments to an exit code: parsing, then help or a width
 * warning, then the conversion itself. Bad arguments and failed conversions both end in
 * kExitFailure, but the first also point to the help.
 */
#include "convert_command.h"

#include "command_support.h"
#include "convert_options.h"
#include "values/target.h"

#include <cstdio>

namespace monoslate::cli {

int RunConvert(const std::vector<std::string>& args)
{
    const Result<ConvertOptions> options = ParseConvertOptions(args);
    if (!options)
        return UsageError("convert", options.error());
    if (!options->help.empty())
        return PrintOut(options->help);
    // A warning goes to standard error and the conversion still runs.
    if (const std::optional<std::string> warning = WidthWarning(options->job.text.target, options->job.settings.format))
        PrintError("warning: " + *warning);
    const std::size_t pictures = options->job.pictures.size();
    LogRows log;
    if (options->log) {
        // Captures by reference: `options` and `pictures` outlive the ConvertFiles call below. A
        // file's name heads its rows when there are several pictures to tell apart.
        log = [&](std::size_t picture, const std::vector<std::string>& rows) {
            if (pictures > 1)
                std::fprintf(stderr, "%s:\n", options->job.pictures[picture].c_str());
            for (const std::string& row : rows)
                std::fprintf(stderr, "%s\n", row.c_str());
        };
    }
    if (const Result<void> converted = ConvertFiles(options->job, log); !converted) {
        PrintError(converted.error());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace monoslate::cli

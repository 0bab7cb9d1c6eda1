/*
 * Prints the table of targets, one per line with its label, straight from kNames<Target>, so a
 * target added there is listed without a change here.
 */
#include "targets_command.h"

#include "arguments.h"
#include "command_support.h"
#include "values/target.h"

#include <algorithm>

namespace monoslate::cli {

int RunTargets(const std::vector<std::string>& args)
{
    Arguments arguments("Lists the targets convert --target takes: the library calls a frame can be written for.",
        {HelpOption()}, {{"targets", "List the targets.", "targets"}});
    if (Result<void> parsed = arguments.parse(args); !parsed)
        return UsageError("targets", parsed.error());
    if (arguments.isSet("help"))
        return PrintOut(arguments.help());
    // The command's own name is the one positional allowed.
    if (arguments.positionals().size() > 1)
        return UsageError("targets", "targets takes no arguments.");
    std::size_t width = 0;
    for (const auto& [target, name, label] : kNames<Target>)
        width = std::max(width, name.size());
    std::string text;
    // Pads names to the longest plus two: with a width of 9, a 3-letter name gets 8 spaces.
    for (const auto& [target, name, label] : kNames<Target>)
        text += std::string(name) + std::string(width + 2 - name.size(), ' ') + std::string(label) + "\n";
    return PrintOut(text);
}

} // namespace monoslate::cli

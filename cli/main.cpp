// monoslate-cli: the headless front of Monoslate, for firmware build scripts.
// A plain program over the frame core.
#include "arguments.h"
#include "command_support.h"
#include "convert_command.h"
#include "render_command.h"
#include "targets_command.h"
#include "write/write.h"

#include <string>
#include <vector>

using namespace monoslate;
using namespace monoslate::cli;

namespace {

const char kCommands[] = "\nCommands:\n"
                         "  convert   Convert pictures into frames, written as C arrays or for a library's call.\n"
                         "  render    Write the preview of frame text as a PNG file.\n"
                         "  targets   List the library calls a frame can be written for.\n"
                         "\nRun 'monoslate-cli COMMAND --help' for a command's options.\n";

} // namespace

int main(int argc, char* argv[])
{
    // Called before the arguments are even parsed, so it is in force by the time a command starts
    // to write its outputs.
    monoslate::RemoveTemporariesOnSignals("monoslate-cli");
    const std::vector<std::string> args(argv, argv + argc);
    Arguments arguments(
        "Turns pictures into frames for e-paper and small displays of any size (360 x 240 unless told\n"
        "otherwise), in black and white, four greys or with a red or yellow accent, written as C arrays\n"
        "or for a library's call.",
        {HelpOption(), {{"v", "version"}, {}, "Show the version."}},
        {{"COMMAND", "convert, render or targets.", "COMMAND [options]"}});
    // The command's own options have to come out of this parse as positionals, in order, because
    // commandArgs below is built from the positionals alone.
    if (const Result<void> parsed = arguments.parse(args, true); !parsed)
        return UsageError({}, parsed.error());
    // Tested ahead of --help and of the missing COMMAND, so 'monoslate-cli --version' works alone
    // and wins when both options are given.
    if (arguments.isSet("version"))
        return PrintOut("monoslate-cli " MONOSLATE_VERSION "\n");
    const std::vector<std::string>& positional = arguments.positionals();
    if (arguments.isSet("help"))
        return PrintOut(arguments.help() + kCommands);
    if (positional.empty())
        return UsageError({}, "Missing COMMAND.");
    // The command sees its own arguments after the program's name.
    std::vector<std::string> commandArgs{args.front()};
    // The command's name stays in the list: 'monoslate-cli render -o a.png t.txt' hands RunRender
    // {monoslate-cli, render, -o, a.png, t.txt}. Each command therefore finds its own name as its
    // first positional and its operands from index 1 on.
    commandArgs.insert(commandArgs.end(), positional.begin(), positional.end());
    if (positional.front() == "convert")
        return RunConvert(commandArgs);
    if (positional.front() == "render")
        return RunRender(commandArgs);
    if (positional.front() == "targets")
        return RunTargets(commandArgs);
    // Reached when no name matched; the comparisons are exact, so 'Render' ends here too.
    return UsageError({}, "Unknown command '" + positional.front() + "'.");
}

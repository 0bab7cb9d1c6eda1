#pragma once

#include "values/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace monoslate::cli {

// One option of a command: its names ("o", "output": one letter is written
// -o, more --output), the name of its value (none for a switch) and help.
struct Option {
    std::vector<std::string> names;
    std::string valueName;
    std::string description;
};

// One positional argument, for the help: its name, how the usage line writes
// it, and what it is.
struct Positional {
    std::string name;
    std::string description;
    std::string syntax; // the name when empty
};

// -h, --help.
inline Option HelpOption()
{
    return {{"h", "help"}, {}, "Show this help."};
}

// A command's options and arguments: what it takes, what it was given.
class Arguments {
public:
    Arguments(std::string description, std::vector<Option> options, std::vector<Positional> positionals);

    // Options may stand anywhere among the arguments, with their values as
    // the next argument or after "=" (--zoom=80, -ofile for one letter);
    // "--" ends them. With `stopAtFirstPositional`, everything from the
    // first positional argument on is positional (a front that passes a
    // command its own options). The failure is a usage error, e.g.
    // "Unknown option 'sharpen'.".
    Result<void> parse(const std::vector<std::string>& args, bool stopAtFirstPositional = false);

    bool isSet(std::string_view name) const;
    // The option's last value, or `fallback` when it was not given.
    std::string value(std::string_view name, std::string fallback = {}) const;
    const std::vector<std::string>& positionals() const { return m_positionals; }

    // The help, laid out as "Usage: monoslate-cli [options] ...", the
    // description, the options and the arguments, wrapped at 79 columns.
    std::string help() const;

private:
    const Option* find(std::string_view name) const;

    std::string m_description;
    std::vector<Option> m_options;
    std::vector<Positional> m_declared;
    std::vector<std::pair<const Option*, std::string>> m_given;
    std::vector<std::string> m_positionals;
};

} // namespace monoslate::cli

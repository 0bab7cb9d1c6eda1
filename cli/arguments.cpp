/*
 * Parses a command's arguments against its declared options and lays out its help from the same
 * declarations. parse() sorts the arguments into given options and positionals, which isSet(),
 * value() and positionals() then read. Given options are kept as pointers into the declared list,
 * so that list must not change after parsing. help() needs no parse: it measures the widest name
 * first, then has each entry wrapped to that column.
 */
#include "arguments.h"

#include <algorithm>
#include <optional>

namespace monoslate::cli {

namespace {

std::string dashed(const std::string& name)
{
    return (name.size() == 1 ? "-" : "--") + name;
}

// One entry of the help: its names in a column of `width`, its description
// beside them, wrapped so that no line passes column 80. The wrapping is
// the help's own since its first release, so the text stays as it was.
std::string wrapped(const std::string& names, int width, const std::string& description)
{
    const std::string indentation = "  ";
    std::size_t nameIndex = 0;
    // Hands out the names `width` characters at a time, padded with spaces; once they are used up
    // it returns a blank column, which indents the continuation lines.
    auto nextNames = [&] {
        std::string section = names.substr(std::min(nameIndex, names.size()), static_cast<std::size_t>(width));
        nameIndex += section.size();
        section.resize(std::max(section.size(), static_cast<std::size_t>(width)), ' ');
        return section;
    };
    std::string text;
    const int len = static_cast<int>(description.size());
    // With a width of 20 this is 79 - 23 = 56 characters of description a line.
    const int max = 79 - (static_cast<int>(indentation.size()) + width + 1);
    int lineStart = 0;
    int lastBreakable = -1;
    int x = 0;
    for (int i = 0; i < len; ++i) {
        ++x;
        const char c = description[static_cast<std::size_t>(i)];
        if (c == ' ' || c == '\n')
            lastBreakable = i;
        int breakAt = -1;
        int nextLineStart = -1;
        // A line that is too long breaks at its last space or newline, which is dropped. With no
        // such place it is cut after the current character, and the last character ends the text.
        // Otherwise only a newline breaks. For a limit of 56 and the last space at 50, the line
        // takes characters 0 to 49 and the next starts at 51.
        if (x > max && lastBreakable != -1) {
            breakAt = lastBreakable;
            nextLineStart = lastBreakable + 1;
        } else if ((x > max - 1 && lastBreakable == -1) || i == len - 1) {
            breakAt = i + 1;
            nextLineStart = breakAt;
        } else if (c == '\n') {
            breakAt = i;
            nextLineStart = i + 1;
        }
        if (breakAt != -1) {
            text += indentation + nextNames() + ' ';
            text += description.substr(
                        static_cast<std::size_t>(lineStart), static_cast<std::size_t>(breakAt - lineStart))
                + '\n';
            x = 0;
            lastBreakable = -1;
            lineStart = nextLineStart;
            if (lineStart < len && description[static_cast<std::size_t>(lineStart)] == ' ')
                ++lineStart; // a line never starts with a space
            i = lineStart;
        }
    }
    // The loop steps over the character a line starts with; the last one
    // would be lost.
    if (lineStart < len) {
        text += indentation + nextNames() + ' ' + description.substr(static_cast<std::size_t>(lineStart)) + '\n';
    }
    // Names left over get lines of their own; an empty description reaches this loop with all its
    // names still to print.
    while (nameIndex < names.size())
        text += indentation + nextNames() + '\n';
    return text;
}

} // namespace

Arguments::Arguments(std::string description, std::vector<Option> options, std::vector<Positional> positionals)
    : m_description(std::move(description)), m_options(std::move(options)), m_declared(std::move(positionals))
{}

const Option* Arguments::find(std::string_view name) const
{
    for (const Option& option : m_options) {
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end())
            return &option;
    }
    return nullptr;
}

// Starts at 1 to skip the program name. Results are appended, so a second call would add to the
// first's.
Result<void> Arguments::parse(const std::vector<std::string>& args, bool stopAtFirstPositional)
{
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option and counts as positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            m_positionals.push_back(arg);
            optionsEnded = optionsEnded || stopAtFirstPositional;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only two-dash names are split at "=": "--zoom=80" gives "zoom" and "80", while "-ofile"
        // gives "o" and "file".
        const bool isLong = arg[1] == '-';
        std::string name = arg.substr(isLong ? 2 : 1);
        std::optional<std::string> value;
        if (const std::size_t equals = name.find('='); isLong && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (!isLong && name.size() > 1) {
            // -ofile: a one-letter option with its value joined.
            value = name.substr(1);
            name.resize(1);
        }
        const Option* option = find(name);
        // A one-letter name is refused after two dashes, so "--o" is unknown even where "-o" is
        // declared.
        if (!option || (isLong && name.size() == 1))
            return Failure{"Unknown option '" + name + "'."};
        // An empty value name marks a switch, which refuses a value. "--zoom=" passes the check
        // for a missing value, because its value is present, though empty.
        if (option->valueName.empty()) {
            if (value)
                return Failure{"Unexpected value after '" + dashed(name) + "'."};
        } else if (!value) {
            if (i + 1 >= args.size())
                return Failure{"Missing value after '" + arg + "'."};
            // Taken whatever it looks like, even with a leading dash; the increment keeps it from
            // being parsed again.
            value = args[++i];
        }
        m_given.emplace_back(option, value.value_or(std::string()));
    }
    return {};
}

bool Arguments::isSet(std::string_view name) const
{
    const Option* option = find(name);
    // An undeclared name gives a null pointer, which no given option holds, so the answer is
    // false.
    return std::any_of(m_given.begin(), m_given.end(), [&](const auto& given) { return given.first == option; });
}

std::string Arguments::value(std::string_view name, std::string fallback) const
{
    const Option* option = find(name);
    // Searched from the end, so that a repeated option's last value wins.
    for (auto it = m_given.rbegin(); it != m_given.rend(); ++it) {
        if (it->first == option)
            return it->second;
    }
    return fallback;
}

std::string Arguments::help() const
{
    std::string usage = "Usage: monoslate-cli [options]";
    std::vector<std::string> names;
    int width = 0;
    for (const Option& option : m_options) {
        std::string written;
        for (const std::string& name : option.names)
            written += (written.empty() ? "" : ", ") + dashed(name);
        if (!option.valueName.empty())
            written += " <" + option.valueName + ">";
        // Options and arguments share one column width; "-h, --help" alone would need 10.
        width = std::max(width, static_cast<int>(written.size()));
        names.push_back(written);
    }
    for (const Positional& p : m_declared) {
        usage += ' ' + (p.syntax.empty() ? p.name : p.syntax);
        width = std::max(width, static_cast<int>(p.name.size()));
    }
    ++width; // at least one space between the names and their description
    std::string text = usage + '\n' + m_description + "\n\nOptions:\n";
    for (std::size_t i = 0; i < m_options.size(); ++i)
        text += wrapped(names[i], width, m_options[i].description);
    if (!m_declared.empty()) {
        text += "\nArguments:\n";
        for (const Positional& p : m_declared)
            text += wrapped(p.name, width, p.description);
    }
    return text;
}

} // namespace monoslate::cli

/*
 * Turns messages into single lines on standard error and writes results to standard output, with a
 * failure becoming an exit code. Usage errors pass through PrintError, which escapes them, while
 * PrintOut sends its bytes unchanged and calls PrintError when the write fails.
 */
#include "command_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace monoslate::cli {

std::string Escaped(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Compared as unsigned, the bytes of UTF-8 text from 0x80 up pass as printable; a signed
        // char would make them negative and have them escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        switch (c) {
        case '\n': shown += "\\n"; break;
        case '\t': shown += "\\t"; break;
        case '\r': shown += "\\r"; break;
        default: {
            static constexpr char kDigits[] = "0123456789abcdef";
            shown += "\\x";
            // High half first: 0x1b gives "1", then "b".
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 15];
        }
        }
    }
    return shown;
}

void PrintError(const std::string& message)
{
    // Whatever a message echoes (an option's value, a file's name) stays on
    // its one line and never reaches the terminal as a control sequence.
    std::fprintf(stderr, "monoslate-cli: %s\n", Escaped(message).c_str());
}

int UsageError(const std::string& command, std::string message)
{
    const std::string help = command.empty() ? "monoslate-cli --help" : "monoslate-cli " + command + " --help";
    // The pointer to the help follows on the same line, so a closing full stop would end up
    // mid-sentence.
    if (!message.empty() && message.back() == '.')
        message.pop_back();
    PrintError(message + " (see '" + help + "')");
    return kExitFailure;
}

int PrintOut(const std::string& text)
{
    // Text may sit in stdio's buffer, so a closed pipe or full disk can show first at the flush,
    // which runs even after a short write.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written)
        return kExitOk;
    PrintError(std::string("standard output: ")
        + (errno == EPIPE ? "closed by its reader before all was written" : std::strerror(errno)));
    return kExitFailure;
}

} // namespace monoslate::cli

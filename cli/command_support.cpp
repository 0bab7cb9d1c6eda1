#include "command_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace monoslate::cli {

void PrintError(const std::string& message)
{
    std::fprintf(stderr, "monoslate-cli: %s\n", message.c_str());
}

int UsageError(const std::string& command, std::string message)
{
    const std::string help = command.empty() ? "monoslate-cli --help" : "monoslate-cli " + command + " --help";
    if (!message.empty() && message.back() == '.')
        message.pop_back();
    PrintError(message + " (see '" + help + "')");
    return kExitFailure;
}

int PrintOut(const std::string& text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written)
        return kExitOk;
    PrintError(std::string("standard output: ") + std::strerror(errno));
    return kExitFailure;
}

} // namespace monoslate::cli

#pragma once

#include <string>
#include <string_view>

namespace monoslate::cli {

// Exit codes: 0 done; 1 the frame text has the wrong byte count; 2 a usage
// error, or a file that cannot be read or written; 3 rendered, but the text
// holds items that are not bytes as C writes them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitWrongCount = 1;
inline constexpr int kExitFailure = 2;
inline constexpr int kExitDoubtful = 3;

// A text shown on one line: control characters written as C escapes
// ("\n", "\x1b"), everything else as it stands.
std::string Escaped(std::string_view text);

// Prints "monoslate-cli: <message>" on standard error, escaped.
void PrintError(const std::string& message);

// Prints a usage error and a pointer to the help, on one line, and returns
// kExitFailure.
int UsageError(const std::string& command, std::string message);

// Prints text on standard output as it stands. Returns kExitOk, or
// kExitFailure after saying why it could not be written.
int PrintOut(const std::string& text);

} // namespace monoslate::cli

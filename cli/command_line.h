#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace monoslate::cli {

// Exit codes: 0 done; 1 the frame text has the wrong byte count; 2 a usage
// error, or a file that cannot be read or written.
inline constexpr int kExitOk = 0;
inline constexpr int kExitWrongCount = 1;
inline constexpr int kExitFailure = 2;

// Prints "monoslate-cli: <message>" on standard error.
void PrintError(const QString& message);

// Prints a usage error and a pointer to the help, on one line, and returns
// kExitFailure.
int UsageError(const QString& command, const QString& message);

// The parser's help, naming the program "monoslate-cli".
QString HelpText(const QCommandLineParser& parser);

// Prints text on standard output as it stands.
void PrintOut(const QString& text);

// Parses a command's arguments; on failure reports a usage error. `args`
// starts with the program name.
bool ParseCommand(QCommandLineParser& parser, const QStringList& args, const QString& command, int& exitCode);

} // namespace monoslate::cli

/*
 * Holds the output and parsing steps for commands that use Qt's parser. ParseCommand reports
 * errors through UsageError and help through HelpText and PrintOut, so messages go to standard
 * error and help to standard output.
 */
#include "command_line.h"

#include <QCoreApplication>

#include <cstdio>

namespace monoslate::cli {

void PrintError(const QString& message)
{
    std::fprintf(stderr, "monoslate-cli: %s\n", qUtf8Printable(message));
}

int UsageError(const QString& command, const QString& message)
{
    const QString help = command.isEmpty() ? QStringLiteral("monoslate-cli --help")
                                           : QStringLiteral("monoslate-cli %1 --help").arg(command);
    QString text = message;
    // One full stop is dropped because the pointer to the help continues the sentence.
    if (text.endsWith(u'.'))
        text.chop(1);
    PrintError(QStringLiteral("%1 (see '%2')").arg(text, help));
    return kExitFailure;
}

QString HelpText(const QCommandLineParser& parser)
{
    // Without an application object Qt names the program "<executable_name>".
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("monoslate-cli"));
    return text;
}

void PrintOut(const QString& text)
{
    std::fputs(qUtf8Printable(text), stdout);
    std::fflush(stdout);
}

// False means the command is finished and `exitCode` is set; on true it is left untouched. Parsing
// errors come first, so --help beside an unknown option still ends as a usage error.
bool ParseCommand(QCommandLineParser& parser, const QStringList& args, const QString& command, int& exitCode)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    if (!parser.parse(args)) {
        exitCode = UsageError(command, parser.errorText());
        return false;
    }
    if (parser.isSet(help)) {
        PrintOut(HelpText(parser));
        exitCode = kExitOk;
        return false;
    }
    return true;
}

} // namespace monoslate::cli

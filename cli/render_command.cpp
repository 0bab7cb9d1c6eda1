#include "render_command.h"

#include "command_line.h"
#include "frame_text.h"
#include "output_file.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

namespace monoslate::cli {

namespace {

const QString kCommand = QStringLiteral("render");

} // namespace

int RunRender(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads frame text (a byte list, a sample, or a declaration as convert writes it, partial block\n"
        "included) and writes its 360 x 240 preview as PNG."));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The PNG file to write (required)."), QStringLiteral("FILE"));
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("render"), QStringLiteral("Render frame text."), QStringLiteral("render"));
    parser.addPositionalArgument(QStringLiteral("TEXT"),
        QStringLiteral("File holding the frame text; standard input when '-' or absent."), QStringLiteral("[TEXT]"));

    int exitCode = kExitOk;
    if (!ParseCommand(parser, args, kCommand, exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 2)
        return UsageError(kCommand, QStringLiteral("Only one TEXT file can be rendered at a time."));
    if (!parser.isSet(output))
        return UsageError(kCommand, QStringLiteral("Missing -o FILE."));

    const QString textPath = positional.size() == 2 ? positional.at(1) : QStringLiteral("-");
    QFile input;
    const bool opened = textPath == u"-" ? input.open(stdin, QIODevice::ReadOnly)
                                          : (input.setFileName(textPath), input.open(QIODevice::ReadOnly));
    if (!opened) {
        PrintError(QStringLiteral("%1: %2").arg(textPath, input.errorString()));
        return kExitFailure;
    }
    const QString text = QString::fromUtf8(input.readAll()).trimmed();
    if (input.error() != QFileDevice::NoError) {
        PrintError(QStringLiteral("%1: %2").arg(textPath, input.errorString()));
        return kExitFailure;
    }

    const ParsedFrame parsed = ParseCodeText(text);
    if (!parsed.frame) {
        PrintError(ByteCountLine(parsed.tokenCount));
        return kExitWrongCount;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    RenderFrame(*parsed.frame).save(&buffer, "PNG");
    const QString path = parser.value(output);
    if (const QString error = WriteOutputFiles({{path, png}}); !error.isEmpty()) {
        PrintError(error);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace monoslate::cli

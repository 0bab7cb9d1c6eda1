// monoslate-cli: the headless front of Monoslate, for firmware build scripts.
// This program needs QtCore only; the commands load their picture code when
// they run, and a JPEG is decoded while that code loads.
#include "command_line.h"
#include "command_module.h"
#include "convert_options.h"
#include "jpeg_raw.h"
#include "picture_open.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <thread>

using namespace monoslate::cli;

namespace {

const char kCommands[] =
    "\nCommands:\n"
    "  convert   Convert a JPEG or PNG picture into the frame's C array declaration.\n"
    "  render    Write the preview of frame text as a PNG file.\n"
    "\nRun 'monoslate-cli COMMAND --help' for a command's options.\n";

// The decoders' own warnings ("libpng error: ...") would add a second, less
// useful line to the error that monoslate-cli prints itself.
void dropLibraryWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::fprintf(stderr, "monoslate-cli: %s\n", qUtf8Printable(message));
}

using ConvertCommand = int (*)(const ConvertOptions*, monoslate::DecodedJpeg*);
using RenderCommand = int (*)(const QStringList*);

int convert(const QStringList& args)
{
    int exitCode = kExitOk;
    const std::optional<ConvertOptions> options = ParseConvertOptions(args, exitCode);
    if (!options)
        return exitCode;
    // Loading the picture code takes about as long as a fifth of decoding a
    // 24-megapixel photo; the decoder needs neither, so both run at once.
    // Anything but a readable JPEG is left for the command to read and report.
    const monoslate::OpenedPicture picture = monoslate::OpenPictureFile(options->picture);
    std::optional<monoslate::DecodedJpeg> decoded;
    std::thread decoder;
    if (picture.ok() && picture.kind() == monoslate::PictureKind::Jpeg)
        decoder = std::thread([&] { decoded = monoslate::DecodeJpegPixelsFromFile(picture.fd()); });
    const auto run = reinterpret_cast<ConvertCommand>(ResolveCommand("monoslate_cli_convert"));
    if (decoder.joinable())
        decoder.join();
    if (!run)
        return kExitFailure;
    return run(&*options, decoded ? &*decoded : nullptr);
}

int render(const QStringList& args)
{
    const auto run = reinterpret_cast<RenderCommand>(ResolveCommand("monoslate_cli_render"));
    return run ? run(&args) : kExitFailure;
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(dropLibraryWarnings);
    // No application object: nothing here needs an event loop, and start-up
    // stays short.
    QCoreApplication::setApplicationName(QStringLiteral("monoslate-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MONOSLATE_VERSION));
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns pictures into frames for a 360 x 240 one-bit e-paper display, written as C arrays."));
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("convert or render."), QStringLiteral("COMMAND [options]"));

    if (!parser.parse(args))
        return UsageError(QString(), parser.errorText());
    if (parser.isSet(version)) {
        PrintOut(QStringLiteral("monoslate-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return kExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(help) || positional.isEmpty()) {
        if (!parser.isSet(help))
            return UsageError(QString(), QStringLiteral("Missing COMMAND."));
        PrintOut(HelpText(parser) + QString::fromLatin1(kCommands));
        return kExitOk;
    }
    const QString command = positional.first();
    QStringList commandArgs = positional;
    commandArgs.prepend(args.first());
    if (command == u"convert")
        return convert(commandArgs);
    if (command == u"render")
        return render(commandArgs);
    return UsageError(QString(), QStringLiteral("Unknown command '%1'.").arg(command));
}

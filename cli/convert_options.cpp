#include "convert_options.h"

#include "command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>

namespace monoslate::cli {

namespace {

const QString kCommand = QStringLiteral("convert");

std::optional<int> integerIn(const QString& text, int min, int max)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

namespace {

bool isIdentifierCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

} // namespace

QString ImageNameFromFile(const QString& path)
{
    QString name = QFileInfo(path).completeBaseName();
    for (QChar& c : name) {
        if (!isIdentifierCharacter(c))
            c = u'_';
    }
    return name;
}

std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, int& exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts a JPEG or PNG picture into a 360 x 240 one-bit frame and writes its C array\n"
        "declaration (and the partial image's block when the picture does not fill the frame)."));
    const QCommandLineOption threshold(QStringLiteral("threshold"),
        QStringLiteral("Black-and-white threshold, 32 to 192: a pixel whose luma is above it becomes white (default 96)."),
        QStringLiteral("N"), QStringLiteral("96"));
    const QCommandLineOption zoom(QStringLiteral("zoom"), QStringLiteral("Zoom in percent, 20 to 200 (default 100)."),
        QStringLiteral("PERCENT"), QStringLiteral("100"));
    const QCommandLineOption center(QStringList{QStringLiteral("center"), QStringLiteral("centre")},
        QStringLiteral("Centre the picture on the frame."));
    const QCommandLineOption background(QStringLiteral("background"),
        QStringLiteral("Background of the frame: black or white (default black)."),
        QStringLiteral("COLOUR"), QStringLiteral("black"));
    const QCommandLineOption name(QStringLiteral("name"),
        QStringLiteral("Image name: the arrays are gNAME and gPartial_NAME (default: the file's base name)."),
        QStringLiteral("NAME"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Print the conversion log on standard error."));
    const QCommandLineOption preview(QStringLiteral("preview"),
        QStringLiteral("Also write the black-and-white frame as a PNG file."), QStringLiteral("FILE"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write the text to FILE instead of standard output."), QStringLiteral("FILE"));
    parser.addOptions({threshold, zoom, center, background, name, log, preview, output});
    parser.addPositionalArgument(QStringLiteral("convert"), QStringLiteral("Convert a picture."), QStringLiteral("convert"));
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The JPEG or PNG file to convert."));

    exitCode = kExitOk;
    if (!ParseCommand(parser, args, kCommand, exitCode))
        return std::nullopt;
    auto usage = [&](const QString& message) {
        exitCode = UsageError(kCommand, message);
        return std::nullopt;
    };
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usage(positional.size() < 2 ? QStringLiteral("Missing PICTURE.")
                                           : QStringLiteral("Only one PICTURE can be converted at a time."));

    ConvertOptions options;
    const auto thresholdValue = integerIn(parser.value(threshold), kMinThreshold, kMaxThreshold);
    if (!thresholdValue)
        return usage(QStringLiteral("--threshold must be a whole number from %1 to %2, not '%3'.")
                         .arg(kMinThreshold).arg(kMaxThreshold).arg(parser.value(threshold)));
    options.settings.threshold = *thresholdValue;
    const auto zoomValue = integerIn(parser.value(zoom), kMinZoomPercent, kMaxZoomPercent);
    if (!zoomValue)
        return usage(QStringLiteral("--zoom must be a whole number from %1 to %2, not '%3'.")
                         .arg(kMinZoomPercent).arg(kMaxZoomPercent).arg(parser.value(zoom)));
    options.settings.zoomPercent = *zoomValue;
    options.settings.centre = parser.isSet(center);
    const QString colour = parser.value(background).toLower();
    if (colour != u"black" && colour != u"white")
        return usage(QStringLiteral("--background must be black or white, not '%1'.").arg(parser.value(background)));
    options.settings.backgroundIndex = colour == u"white" ? 1 : 0;

    options.picture = positional.at(1);
    options.name = parser.isSet(name) ? parser.value(name) : ImageNameFromFile(options.picture);
    // The arrays are gNAME and gPartial_NAME: anything else would not
    // compile, nor read back.
    if (!std::all_of(options.name.begin(), options.name.end(), isIdentifierCharacter))
        return usage(QStringLiteral("--name must be letters, digits and underscores, not '%1'.").arg(options.name));
    options.log = parser.isSet(log);
    options.preview = parser.value(preview);
    options.output = parser.value(output);
    return options;
}

} // namespace monoslate::cli

/*
 * Sorts the arguments in one pass from left to right. The first help, version or unknown option
 * ends the pass with its own answer; otherwise the result is a Run request with the pictures
 * gathered, possibly none.
 */
#include "command_line.h"

namespace monoslate {

StartupRequest ParseStartupArguments(const QList<QByteArray>& arguments)
{
    StartupRequest request;
    bool options = true;
    for (const QByteArray& bytes : arguments) {
        // The decoded copy serves comparisons and the error text; pictures keep their raw bytes.
        const QString argument = QString::fromLocal8Bit(bytes);
        // Just the first "--" is dropped: "-- -- -h" gives two pictures, "--" and "-h".
        if (options && argument == u"--") {
            options = false;
        } else if (options && (argument == u"-h" || argument == u"--help")) {
            // Forgets pictures already gathered, so "a.png -h" returns Help with an empty list.
            request = {};
            request.kind = StartupRequest::Kind::Help;
            request.text = QStringLiteral(
                "Usage: monoslate [PICTURE...]\n"
                "Opens Monoslate, which turns pictures into frames for a 360 x 240 one-bit e-paper display,\n"
                "and converts each PICTURE (JPEG, PNG, WebP, GIF, BMP, TIFF, HEIC, AVIF, SVG,\n"
                "PBM, PGM or PPM) into a new image, in order.\n"
                "\n"
                "  -h, --help     Show this help.\n"
                "  -v, --version  Show the version.\n"
                "\n"
                "monoslate-cli converts pictures without a window.\n");
            return request;
        } else if (options && (argument == u"-v" || argument == u"--version")) {
            request = {};
            request.kind = StartupRequest::Kind::Version;
            request.text = QStringLiteral("monoslate " MONOSLATE_VERSION "\n");
            return request;
        } else if (options && argument.startsWith(u'-') && argument.size() > 1) {
            request = {};
            request.kind = StartupRequest::Kind::UsageError;
            request.text = QStringLiteral("monoslate: unknown option '%1'; see monoslate --help\n").arg(argument);
            return request;
        } else {
            // A lone "-" and an empty argument also land here.
            request.pictures << bytes;
        }
    }
    return request;
}

} // namespace monoslate

#include "convert_command.h"

#include "code_text.h"
#include "command_line.h"
#include "conversion.h"
#include "jpeg_decoder.h"
#include "output_file.h"
#include "picture_file.h"

#include <QBuffer>

#include <cstdio>

namespace monoslate::cli {

namespace {

QByteArray pngOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

int RunConvert(const ConvertOptions& options, DecodedJpeg* decoded)
{
    const PictureReadResult read = decoded ? ToPicture(std::move(*decoded)) : ReadPictureFile(options.picture);
    if (!read.picture) {
        PrintError(QStringLiteral("%1: %2").arg(options.picture, read.error));
        return kExitFailure;
    }
    const ConversionResult result = ConvertPicture(*read.picture, options.settings);
    const QByteArray text = CodeAreaText(result, options.name).toUtf8();
    if (options.log) {
        for (const QString& row : result.logRows)
            std::fprintf(stderr, "%s\n", qUtf8Printable(row));
    }
    QList<OutputFile> outputs{{options.output.isEmpty() ? QStringLiteral("-") : options.output, text}};
    if (!options.preview.isEmpty())
        outputs.append({options.preview, pngOf(result.workingFrame)});
    if (const QString error = WriteOutputFiles(outputs); !error.isEmpty()) {
        PrintError(error);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace monoslate::cli

/*
 * Runs the core on files, images and frame text and hands its answers back in Qt's types. A
 * picture goes through ReadPictureFile or ToPicture into ConvertPicture, and the text, log and
 * image functions work on the ConversionResult that comes out. Input that a test cannot go on
 * without, such as a file that does not read, ends the run through qFatal instead of returning an
 * error.
 */
#include "core_reference.h"

#include "qt_bridge.h"
#include "read/read.h"
#include "text/text.h"

#include <cstdlib>

using namespace monoslate;

namespace reference {

ConversionSettings Settings(int threshold, int zoom, bool centre, int background)
{
    ConversionSettings settings;
    settings.threshold = threshold;
    settings.zoomPercent = zoom;
    settings.centre = centre;
    // 1 selects white; any other number, the default 0 included, selects black.
    settings.background = background == 1 ? Background::White : Background::Black;
    return settings;
}

ConversionResult ConvertFile(const QString& path, const ConversionSettings& settings)
{
    const Result<SourcePicture> read = ReadPictureFile(LocalPath(path));
    if (!read)
        qFatal("reference: cannot read %s: %s", qPrintable(path), read.error().c_str());
    return ConvertPicture(*read, settings);
}

ConversionResult Convert(const QImage& picture, const ConversionSettings& settings)
{
    return ConvertPicture(SourcePicture(ToPicture(picture)), settings);
}

QString CodeText(const ConversionResult& result, const QString& name)
{
    // The namespace must be spelled out: a plain ByteList would find the function of that name in
    // this namespace, which returns a QString.
    return ToQString(PictureText(result, monoslate::ByteList(result.frame.bytes), ToUtf8(name), {}));
}

QString Declaration(const QString& byteList, const QString& name, qint64 count)
{
    // The count is passed on as given and not compared with byteList here, so the caller must keep
    // the two in step.
    return ToQString(FormatContents(ToUtf8(byteList), ToUtf8(name), count));
}

QString FrameList(const ConversionResult& result)
{
    return ToQString(monoslate::ByteList(result.frame.bytes));
}

QString PartialList(const ConversionResult& result)
{
    // A conversion without a partial frame gives an empty string.
    return result.partial ? ToQString(monoslate::ByteList(result.partial->bytes)) : QString();
}

QStringList LogRows(const ConversionResult& result)
{
    return ToQStringList(ConversionLog(result));
}

QImage WorkingFrame(const ConversionResult& result)
{
    return ToQImage(result.workingFrame);
}

MonoFrame FrameOf(const QString& frameText)
{
    const ParsedFrame parsed = ParseCodeText(ToUtf8(frameText));
    // Text that does not parse as a frame stops the run here, so the dereference below has a frame
    // to read.
    if (!parsed.frame)
        qFatal("reference: the text holds %lld tokens, not a frame", static_cast<long long>(parsed.tokenCount));
    return *parsed.frame;
}

QImage Rendered(const MonoFrame& frame)
{
    return ToQImage(RenderFrame(frame));
}

QImage Rendered(const QString& frameText)
{
    return Rendered(FrameOf(frameText));
}

int TokensIn(const QString& frameText)
{
    return static_cast<int>(CountTokens(ToUtf8(frameText)));
}

QString ByteList(std::span<const std::uint8_t> bytes)
{
    return ToQString(monoslate::ByteList(bytes));
}

QString ByteCountMessage(qint64 tokens)
{
    return ToQString(monoslate::ByteCountMessage(tokens));
}

} // namespace reference

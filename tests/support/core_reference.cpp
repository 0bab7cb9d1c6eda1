#include "core_reference.h"

#include "byte_list.h"
#include "code_text.h"
#include "format_contents.h"
#include "frame_text.h"
#include "picture_file.h"
#include "qt_bridge.h"

#include <cstdlib>

using namespace monoslate;

namespace reference {

ConversionSettings Settings(int threshold, int zoom, bool centre, int background)
{
    return {threshold, zoom, centre, background == 1 ? Background::White : Background::Black};
}

ConversionResult ConvertFile(const QString& path, const ConversionSettings& settings)
{
    const PictureReadResult read = ReadPictureFile(LocalPath(path));
    if (!read.picture)
        qFatal("reference: cannot read %s: %s", qPrintable(path), read.error.c_str());
    return ConvertPicture(*read.picture, settings);
}

ConversionResult Convert(const QImage& picture, const ConversionSettings& settings)
{
    return ConvertPicture(SourcePicture(ToPicture(picture)), settings);
}

QString CodeText(const ConversionResult& result, const QString& name)
{
    return ToQString(CodeAreaText(result, ToUtf8(name)));
}

QString Declaration(const QString& byteList, const QString& name, qint64 count)
{
    return ToQString(FormatContents(ToUtf8(byteList), ToUtf8(name), count));
}

QString FrameList(const ConversionResult& result)
{
    return ToQString(result.frameByteList);
}

QString PartialList(const ConversionResult& result)
{
    return result.partialByteList ? ToQString(*result.partialByteList) : QString();
}

QStringList LogRows(const ConversionResult& result)
{
    return ToQStringList(result.logRows);
}

QImage WorkingFrame(const ConversionResult& result)
{
    return ToQImage(result.workingFrame);
}

MonoFrame FrameOf(const QString& frameText)
{
    const ParsedFrame parsed = ParseCodeText(ToUtf8(frameText));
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

#pragma once

// The core's own results in Qt's types, for the tests of the glue around it
// (the CLI and the window), which take the core as their reference.
#include "conversion.h"
#include "values/mono_frame.h"

#include <cstdint>
#include <span>

#include <QImage>
#include <QString>
#include <QStringList>

namespace reference {

monoslate::ConversionSettings Settings(int threshold = 96, int zoom = 100, bool centre = false, int background = 0);

// The conversion of a picture file, as a drop or `convert` makes it.
monoslate::ConversionResult ConvertFile(
    const QString& path, const monoslate::ConversionSettings& settings = Settings());
monoslate::ConversionResult Convert(const QImage& picture, const monoslate::ConversionSettings& settings = Settings());

QString CodeText(const monoslate::ConversionResult& result, const QString& name);
QString Declaration(const QString& byteList, const QString& name, qint64 count);
QString FrameList(const monoslate::ConversionResult& result);
QString PartialList(const monoslate::ConversionResult& result);
QStringList LogRows(const monoslate::ConversionResult& result);
QImage WorkingFrame(const monoslate::ConversionResult& result);

// Frame text read as the code area reads it: its frame, the frame's preview,
// its token count.
monoslate::MonoFrame FrameOf(const QString& frameText);
QImage Rendered(const QString& frameText);
QImage Rendered(const monoslate::MonoFrame& frame);
int TokensIn(const QString& frameText);
QString ByteList(std::span<const std::uint8_t> bytes);
QString ByteCountMessage(qint64 tokens);

} // namespace reference

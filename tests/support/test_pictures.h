#pragma once

#include "values/source_picture.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// Pictures made by the tests themselves, so no sample file is committed.
namespace testpictures {

QImage Solid(QSize size, QColor colour);

// Reproducible noise: every pixel a random opaque colour.
QImage Noise(QSize size, quint32 seed);

// A picture with four quadrants of different colours (red, green, blue,
// white from top-left, clockwise), so any rotation or mirroring shows.
QImage Quadrants(QSize size);

// A picture made here, as the core takes it.
monoslate::SourcePicture Source(const QImage& image);

// Encodes a picture ("PNG", "JPEG", "BMP") in memory.
QByteArray Encode(const QImage& image, const char* format, int quality = -1);

// A JPEG with an Exif APP1 segment holding the orientation tag.
QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation);

// Writes bytes to a file; fails the calling test on error.
bool WriteFile(const QString& path, const QByteArray& bytes);

// A file's bytes; none when it cannot be read.
QByteArray ReadFile(const QString& path);

// The smallest rectangle holding every pixel in which two pictures of one
// size differ (what a stamp inked); empty when none does.
QRect ChangedRect(const QImage& before, const QImage& after);

} // namespace testpictures

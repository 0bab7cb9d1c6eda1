/*
 * Draws simple images, encodes them and moves bytes to and from files for the tests. The drawing
 * functions return 32-bit RGB images, which Source() hands to the core directly and Encode() turns
 * into file bytes. WithExifOrientation() works on bytes that are already encoded, and
 * ChangedRect() compares two images after the fact.
 */
#include "test_pictures.h"

#include "qt_bridge.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>

namespace testpictures {

QImage Solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage Noise(QSize size, quint32 seed)
{
    // The generator is seeded here and read row by row, so the same size and seed give the same
    // picture.
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

QImage Quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // With an odd size the right and lower parts get the extra pixel: a width of 5 splits into 2
    // and 3. Four different colours make a turned or mirrored result easy to tell.
    const int hw = size.width() / 2;
    const int hh = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            QRgb c;
            if (y < hh)
                c = x < hw ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
            else
                c = x < hw ? qRgb(255, 255, 255) : qRgb(0, 0, 255);
            image.setPixel(x, y, c);
        }
    }
    return image;
}

monoslate::SourcePicture Source(const QImage& image)
{
    return monoslate::SourcePicture(monoslate::ToPicture(image));
}

QByteArray Encode(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A failed write ends the run, so callers do not have to check for empty bytes.
    if (!writer.write(image))
        qFatal("cannot encode a test picture as %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation)
{
    // Little-endian TIFF: header, IFD0 at offset 8 with one entry
    // (tag 0x0112, type SHORT, count 1, value), no next IFD.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);
    // The value sits in the first of four bytes because the order is little-endian; Exif defines
    // orientations 1 to 8.
    tiff += char(orientation);
    tiff += QByteArray("\0\0\0", 3);
    tiff += QByteArray("\0\0\0\0", 4);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, stored as
    // 00 22.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;
    // The segment goes straight after the two-byte start marker, so the input must begin with that
    // marker.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QRect ChangedRect(const QImage& before, const QImage& after)
{
    // Starts as a null rectangle, stays so when nothing differs, and grows to enclose each changed
    // pixel. The loops follow the size of after, so before must be at least as large.
    QRect changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

} // namespace testpictures

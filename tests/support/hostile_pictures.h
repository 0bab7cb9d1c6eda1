#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

// Damaged, extreme and unusual picture files, made in code.
namespace hostile {

// A PNG from raw samples: `rows` holds height rows of width × channels ×
// (bitDepth / 8) bytes each, unfiltered. Adam7-interlaced on request.
QByteArray Png(QSize size, int bitDepth, int colourType, const QByteArray& rows, bool interlaced = false,
    const QByteArray& chunksBeforeData = {});

// One PNG chunk: length, type, data and checksum.
QByteArray Chunk(const char* type, const QByteArray& data);

// A PNG whose header claims a size its data does not have.
QByteArray PngHeaderOnly(QSize claimed, int bitDepth = 8, int colourType = 2, bool interlaced = false);

// JPEGs through libjpeg: CMYK, and progressive with one scan per
// coefficient band and bit (about two thousand scans).
QByteArray CmykJpeg(QSize size);
// A baseline JPEG with arithmetic coding in place of Huffman coding.
QByteArray ArithmeticJpeg(QSize size);
QByteArray ProgressiveJpegWithManyScans(QSize size, int* scans = nullptr);

// A baseline JPEG whose Huffman table counts more codes than exist.
QByteArray JpegWithCorruptHuffmanTable(const QByteArray& jpeg);

struct Case {
    QString name; // file name, extension included
    QByteArray bytes; // the content
    enum Kind { File, Folder, Unreadable } kind = File;
    bool mayConvert = false; // a well-formed picture Monoslate reads
};

// The whole list: empty, truncated, oversized, mislabelled, unreadable and
// unusual pictures.
QList<Case> Cases();

// Writes a case into `folder`; returns its path.
QString Materialise(const Case& c, const QString& folder);

} // namespace hostile

#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <cstdlib>
#include <memory>

namespace monoslate {

// A JPEG as libjpeg-turbo decodes it, before Qt sees it: rows of 32-bit
// pixels laid out as QImage::Format_RGB32, at the reduced size that covers
// the largest placement (the decoder's own DCT scaling), as stored, not yet
// turned upright. Needs QtCore only, so monoslate-cli can decode while it
// loads the rest.
struct DecodedJpeg {
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels;
    QSize size;            // of `pixels`
    int orientation = 1;   // the Exif orientation still to apply
    QSize upright;         // the picture's true upright size
    QString error;         // why there are no pixels: refused or damaged

    bool ok() const { return pixels != nullptr; }
};

// Corrupt data, too many scans, too much decoder memory and pictures beyond
// the ceiling are refused, never filled in.
DecodedJpeg DecodeJpegPixels(QByteArrayView bytes);

// The same, streaming from an open file through a small buffer.
DecodedJpeg DecodeJpegPixelsFromFile(int fd);

} // namespace monoslate

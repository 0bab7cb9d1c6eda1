#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <cstdlib>
#include <memory>

namespace monoslate {

// A PNG as libpng decodes it, at full size: rows of 32-bit pixels laid out as
// QImage::Format_RGB32, or Format_ARGB32_Premultiplied when the picture has
// transparency. Sixteen-bit samples are rounded to eight bits as x / 257.
//
// What a PNG may cost is bounded before and while it is read: the pixel
// ceiling and the decode budget are checked from the header, and chunks that
// Monoslate does not use (text, colour profiles, any unknown chunk) are
// skipped without being read into memory, so a chunk whose length lies costs
// no more than the file's own size. Damaged data is refused, never filled in.
struct DecodedPng {
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels;
    QSize size;
    bool alpha = false;   // premultiplied alpha; otherwise opaque
    QString error;        // why there are no pixels: refused or damaged

    bool ok() const { return pixels != nullptr; }
};

DecodedPng DecodePngPixels(QByteArrayView bytes);

// The same, streaming from an open file through a small buffer.
DecodedPng DecodePngPixelsFromFile(int fd);

} // namespace monoslate

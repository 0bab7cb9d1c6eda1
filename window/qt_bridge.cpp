/*
 * Carries pictures, text and file names between Qt's types and the standard ones. Pictures keep
 * the same 32-bit pixels on both sides, so they are copied whole or, in FrameImage, handed over
 * without a copy. Text goes through a quick path while it is ASCII and through Qt's encoder
 * otherwise.
 */
#include "qt_bridge.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QFile>

#include <cstring>

namespace monoslate {

QImage ToQImage(const Picture& picture, QImage::Format format)
{
    // The core's pixels are laid out as Format_ARGB32_Premultiplied.
    const QImage view(reinterpret_cast<const uchar*>(picture.data()), picture.width(), picture.height(),
        4 * picture.width(), QImage::Format_ARGB32_Premultiplied);
    // A conversion to the same format shares the view: copied, so the image
    // owns its pixels.
    return format == view.format() ? view.copy() : view.convertToFormat(format);
}

QImage FrameImage(Picture&& preview)
{
    // An empty preview gives a null image, and nothing is allocated.
    if (preview.width() <= 0 || preview.height() <= 0)
        return {};
    // The pixels have to outlive this call, so the picture moves to the heap. The image's cleanup
    // function deletes it once the last QImage sharing the pixels is gone.
    auto* owned = new Picture(std::move(preview));
    // Opaque premultiplied pixels are the same words as RGB32's.
    return QImage(
        reinterpret_cast<uchar*>(owned->data()), owned->width(), owned->height(), 4 * owned->width(),
        QImage::Format_RGB32, [](void* picture) { delete static_cast<Picture*>(picture); }, owned);
}

Picture ToPicture(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Picture picture(Size{premultiplied.width(), premultiplied.height()});
    // Row by row, each side giving its own row's address, so their spacing need not agree.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.row(y), premultiplied.constScanLine(y), 4 * static_cast<std::size_t>(picture.width()));
    return picture;
}

std::string ToUtf8(QStringView text)
{
    std::string utf8;
    ToUtf8(text, utf8);
    return utf8;
}

void ToUtf8(QStringView text, std::string& narrow)
{
    // ASCII, as code is, narrowed sixteen characters a step; anything else
    // through Qt's UTF-8.
    narrow.resize(static_cast<std::size_t>(text.size()));
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool ascii = true;
#if defined(__SSE2__)
    // Any unit from 0x80 up has a bit in this mask: é, 0x00E9, leaves 0x0080, while z, 0x007A,
    // leaves 0.
    const __m128i beyond = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 16 <= size; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        if (_mm_movemask_epi8(_mm_and_si128(_mm_or_si128(low, high), beyond)) != 0) {
            ascii = false;
            break;
        }
        // Packing saturates, but the units are known to be below 0x80 here and come through
        // unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(narrow.data() + i), _mm_packus_epi16(low, high));
    }
#endif
    // The rest, or the whole text without SSE2: of 20 characters, 16 go in one step and 4 here.
    for (; ascii && i < size; ++i) {
        ascii = in[i] < 0x80;
        narrow[static_cast<std::size_t>(i)] = static_cast<char>(in[i]);
    }
    if (ascii)
        return;
    // The whole text is encoded afresh, replacing what was narrowed so far.
    const QByteArray utf8 = text.toUtf8();
    narrow.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QStringList ToQStringList(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        list << ToQString(line);
    return list;
}

std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace monoslate

#include "partial_image.h"

namespace monoslate {

PartialImage PackPartialImage(const QImage& blackAndWhite, QRect rect)
{
    PartialImage partial;
    partial.width = rect.width();
    partial.height = rect.height();
    const qint64 pixels = static_cast<qint64>(rect.width()) * rect.height();
    partial.bytes.reserve(static_cast<std::size_t>(pixels / 8));

    std::uint8_t byte = 0;
    int filled = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(blackAndWhite.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            byte = static_cast<std::uint8_t>((byte << 1) | (qRed(line[x]) != 255 ? 1 : 0));
            if (++filled == 8) {
                partial.bytes.push_back(byte);
                byte = 0;
                filled = 0;
            }
        }
    }
    return partial;
}

} // namespace monoslate

#pragma once

// How Qt Test prints the core's values when a comparison fails.
#include "conversion.h"
#include "values/picture.h"

#include <QByteArray>
#include <QTest>

#include <string>

template <>
inline char* QTest::toString<std::string>(const std::string& text)
{
    return toString(QByteArray::fromStdString(text).left(2000));
}

namespace monoslate {

inline char* toString(Size size)
{
    return qstrdup(QByteArray::number(size.width).append(" x ").append(QByteArray::number(size.height)).constData());
}

inline char* toString(Rect r)
{
    return qstrdup(
        QStringLiteral("%1 x %2 at (%3, %4)").arg(r.width).arg(r.height).arg(r.x).arg(r.y).toUtf8().constData());
}

// A picture by its size and the first pixel that tells it apart from black.
inline char* toString(const Picture& picture)
{
    QByteArray text = QByteArray::number(picture.width()) + " x " + QByteArray::number(picture.height()) + " picture";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != kOpaqueBlack) {
                text += QStringLiteral(", first not black: (%1, %2) = %3")
                            .arg(x)
                            .arg(y)
                            .arg(picture.pixel(x, y), 8, 16)
                            .toUtf8();
                return qstrdup(text.constData());
            }
        }
    }
    return qstrdup((text + ", all black").constData());
}

} // namespace monoslate

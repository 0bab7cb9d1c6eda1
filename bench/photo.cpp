/*
 * Paints a diagonal three-colour gradient, lays 60 ellipses over it and adds noise to each pixel.
 * Everything follows from the size and a fixed seed, so repeated calls draw the same picture.
 */
#include "photo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

QImage MakePhoto(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(40, 70, 190));
    sky.setColorAt(0.5, QColor(245, 235, 205));
    sky.setColorAt(1, QColor(30, 110, 50));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 120 + (i * 7) % 120));
        // 13 and 29 share no factor with 60, so each of the 60 column and row steps is used once.
        p.drawEllipse(QPoint(w * ((i * 13) % 60) / 60, h * ((i * 29) % 60) / 60), w / (10 + i % 7), h / (8 + i % 5));
    }
    p.end();
    QRandomGenerator grain(2026);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // From -16 to 16, added alike to all three channels.
            const int n = static_cast<int>(grain.bounded(33)) - 16;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}

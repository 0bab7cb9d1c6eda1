#include "canvas/dropped_text.h"

#include <QFontMetricsF>
#include <QPainter>

namespace monoslate {

QFont FontForName(const QString& name, qreal size)
{
    QFont font(name);
    if (name == u"Times") {
        font.setFamilies({name, QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        font.setStyleHint(QFont::Serif);
    } else if (name == u"Monaco" || name == u"Courier") {
        font.setFamilies(
            {name, name == u"Courier" ? QStringLiteral("Liberation Mono") : QStringLiteral("DejaVu Sans Mono"),
                QStringLiteral("DejaVu Sans Mono")});
        font.setStyleHint(QFont::TypeWriter);
    }
    // Pixels, not points: the frame has no resolution of its own.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QImage StampText(const QImage& picture, const QString& text, QPoint dropPoint, const QFont& font, QColor colour)
{
    QImage composed(picture.size(), QImage::Format_RGB32);
    composed.fill(Qt::white);
    QPainter painter(&composed);
    painter.drawImage(QPoint(0, 0), picture);
    painter.setPen(colour);
    // Drawn in pure black or white: anti-aliased edges would be grey, and at
    // one bit thin strokes would vanish into the threshold.
    QFont crisp = font;
    crisp.setStyleStrategy(QFont::NoAntialias);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(crisp);
    const qreal lineSpacing = QFontMetricsF(font).lineSpacing();
    QPointF baseline(dropPoint.x(), dropPoint.y() + 12);
    for (const QString& line : text.split(u'\n')) {
        painter.drawText(baseline, line);
        baseline.ry() += lineSpacing;
    }
    return composed;
}

} // namespace monoslate

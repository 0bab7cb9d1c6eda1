// Draws the three built-in vocabulary cards and writes them as frame text in
// the sample layout. Needs a CJK font (Debian: fonts-wqy-zenhei or
// fonts-wqy-microhei) only when the cards are regenerated; the build uses the
// committed text.
//
//   make_samples OUTPUT_FOLDER [PREVIEW_FOLDER]
#include "text/text.h"
#include "values/mono_frame.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace monoslate;

namespace {

struct Gloss {
    QString partOfSpeech;
    QString text;
};

// The headword heads the card; the glosses follow it from top to bottom in list order.
struct Card {
    QString headword;
    QList<Gloss> glosses;
};

const QList<Card> kCards = {
    {QStringLiteral("Approach"),
        {{QStringLiteral("n."), QStringLiteral("方法，态度；靠近，接近；接洽，要求")},
            {QStringLiteral("v."), QStringLiteral("靠近，临近；接洽，交谈；对付，处理；近似，接近于")}}},
    {QStringLiteral("Captivating"),
        {{QStringLiteral("adj."), QStringLiteral("迷人的；有魅力的")},
            {QStringLiteral("v."), QStringLiteral("使……着迷（captivate 的 ing 形式）")}}},
    {QStringLiteral("Exit"),
        {{QStringLiteral("n."), QStringLiteral("出口，通道，太平门；（车辆驶出公路的）出路；离去；退出")},
            {QStringLiteral("v."), QStringLiteral("退出（电脑程序）；退场")}}},
};

constexpr int kMargin = 12;
// The x that no gloss piece may pass unless it stands first on its line.
constexpr int kRight = kFrameWidth - 10;

// The size is in pixels, so the layout does not follow the screen's resolution; without
// antialiasing the glyph edges have no grey for frameOf to round.
QFont crisp(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Returns the first listed family that is installed, or an empty string, on which main stops
// before anything is drawn.
QString cjkFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString& f : {QStringLiteral("WenQuanYi Zen Hei Sharp"), QStringLiteral("WenQuanYi Micro Hei")})
        if (families.contains(f))
            return f;
    return {};
}

// Breaks text into pieces that may start a line: a Latin word with its
// following space, or one CJK character; closing punctuation stays with the
// character before it.
QStringList breakable(const QString& text)
{
    // Characters that must not begin a line; each is glued to the piece before it.
    static const QString kNoLineStart = QStringLiteral("，；。）」…、");
    QStringList pieces;
    for (int i = 0; i < text.size();) {
        QString piece;
        // One of the two loops takes at least one character, so i moves on and piece is never
        // empty. In "的 ing 形" the space after 的 is a piece of its own, then comes "ing " with its
        // space.
        if (text[i].unicode() < 0x80) {
            while (i < text.size() && text[i].unicode() < 0x80 && text[i] != u' ')
                piece += text[i++];
            while (i < text.size() && text[i] == u' ')
                piece += text[i++];
        } else {
            piece = text[i++];
        }
        // "使……着" gives "使……" and "着": both dots join the first piece. At the very start of the
        // text there is nothing to join, so the mark stands alone.
        if (!pieces.isEmpty() && kNoLineStart.contains(piece.front()))
            pieces.last() += piece;
        else
            pieces << piece;
    }
    return pieces;
}

QImage drawCard(const Card& card, const QString& cjk)
{
    // A new QImage holds undefined pixels, so the fill must come before any drawing.
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);

    const QFont headword = crisp(QStringLiteral("DejaVu Sans"), 40, true);
    p.setFont(headword);
    // drawText takes the baseline, not the top: adding the ascent to 8 puts the top of the
    // headword's line at y = 8.
    const int headBaseline = 8 + QFontMetrics(headword).ascent();
    p.drawText(kMargin, headBaseline, card.headword);
    const int ruleTop = headBaseline + QFontMetrics(headword).descent() + 4;
    p.fillRect(8, ruleTop, kFrameWidth - 16, 3, Qt::black);

    const QFont label = crisp(QStringLiteral("DejaVu Sans"), 15, true);
    const QFont gloss = crisp(cjk, 16);
    const QFontMetrics glossMetrics(gloss);
    const int lineHeight = glossMetrics.height() + 6;
    int baseline = ruleTop + 10 + glossMetrics.ascent();
    for (const Gloss& g : card.glosses) {
        p.setFont(label);
        p.drawText(kMargin, baseline, g.partOfSpeech);
        // Measured for each label, so "adj." indents its gloss further than "n."; wrapped lines
        // start at the same x.
        const int indent = kMargin + QFontMetrics(label).horizontalAdvance(g.partOfSpeech) + 6;
        p.setFont(gloss);
        int x = indent;
        for (const QString& piece : breakable(g.text)) {
            // The trailing space is left out of the fit test but counted in the advance below, so
            // a word may end right at the limit.
            const int width = glossMetrics.horizontalAdvance(piece.trimmed());
            // The first piece of a line is drawn even when too wide; wrapping it would only leave
            // an empty line.
            if (x > indent && x + width > kRight) {
                x = indent;
                baseline += lineHeight;
            }
            p.drawText(x, baseline, piece);
            x += glossMetrics.horizontalAdvance(piece);
        }
        baseline += lineHeight + 4;
    }
    return image;
}

// Grey 128 to 255 becomes white, 0 to 127 black.
MonoFrame frameOf(const QImage& card)
{
    MonoFrame frame;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            frame.setWhite(x, y, qGray(card.pixel(x, y)) >= 128);
    return frame;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must exist before cjkFamily and drawCard, since Qt's font classes need the application
    // object.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT_FOLDER [PREVIEW_FOLDER]\n");
        return 2;
    }
    const QString cjk = cjkFamily();
    if (cjk.isEmpty()) {
        std::fprintf(stderr, "make_samples: no CJK font; install fonts-wqy-zenhei or fonts-wqy-microhei\n");
        return 1;
    }
    for (int i = 0; i < kCards.size(); ++i) {
        const QImage card = drawCard(kCards[i], cjk);
        const MonoFrame frame = frameOf(card);
        QFile out(QStringLiteral("%1/image%2.txt").arg(args[1]).arg(i + 1));
        // The write is tried only after a successful open. On failure the run ends at once, and
        // cards already written stay.
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::fromStdString(SampleLayout(frame.bytes))) < 0) {
            std::fprintf(stderr, "make_samples: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        // The preview is the card as drawn, before frameOf reduces it to black and white.
        if (args.size() > 2)
            card.save(QStringLiteral("%1/image%2.png").arg(args[2]).arg(i + 1));
    }
    return 0;
}

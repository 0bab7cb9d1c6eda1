#include "format_contents.h"

namespace monoslate {

namespace {

constexpr qsizetype kItemsPerLine = 16;
constexpr qsizetype kRunChars = 5 * kItemsPerLine; // a run of items written by Monoslate

// The length in UTF-16 units of one character other than a line feed at p
// (two for a surrogate pair), or 0.
qsizetype characterAt(const QChar* p, const QChar* end)
{
    if (p >= end || *p == u'\n')
        return 0;
    return p->isHighSurrogate() && p + 1 < end && p[1].isLowSurrogate() ? 2 : 1;
}

// The length of the item at p: "0x", any two characters other than a line
// feed, and ","; 0 when there is none.
qsizetype itemAt(const QChar* p, const QChar* end)
{
    if (end - p < 5 || p[0] != u'0' || p[1] != u'x')
        return 0;
    // The usual case: neither character starts a surrogate pair.
    if (!p[2].isHighSurrogate() && !p[3].isHighSurrogate())
        return p[2] != u'\n' && p[3] != u'\n' && p[4] == u',' ? 5 : 0;
    const QChar* q = p + 2;
    for (int i = 0; i < 2; ++i) {
        const qsizetype n = characterAt(q, end);
        if (n == 0)
            return 0;
        q += n;
    }
    return q < end && *q == u',' ? q + 1 - p : 0;
}

// The length of the run of sixteen items at p, or 0.
qsizetype runAt(const QChar* p, const QChar* end)
{
    const QChar* q = p;
    for (qsizetype k = 0; k < kItemsPerLine; ++k) {
        const qsizetype n = itemAt(q, end);
        if (n == 0)
            return 0;
        q += n;
    }
    return q - p;
}

void appendBrokenLines(QString& out, QStringView text)
{
    const QChar* const end = text.data() + text.size();
    const QChar* copied = text.data();
    const QChar* p = copied;
    while (p < end) {
        const qsizetype run = *p == u'0' ? runAt(p, end) : 0;
        if (run > 0) {
            out.append(copied, p - copied);
            out.append(u"  ");
            out.append(p, run);
            out.append(u'\n');
            p += run;
            copied = p;
        } else {
            ++p;
        }
    }
    out.append(copied, end - copied);
}

qsizetype brokenSizeHint(QStringView text)
{
    return text.size() + (text.size() / kRunChars + 1) * 3;
}

} // namespace

QString BreakLines(QStringView text)
{
    QString out;
    out.reserve(brokenSizeHint(text));
    appendBrokenLines(out, text);
    return out;
}

QString FormatContents(QStringView byteList, QStringView name, qint64 count)
{
    const QString countText = QString::number(count);
    QString out;
    out.reserve(brokenSizeHint(byteList) + name.size() + countText.size() + 32);
    out.append(u"unsigned char g");
    out.append(name);
    out.append(u'[');
    out.append(countText);
    out.append(u"] = {\n");
    appendBrokenLines(out, byteList);
    out.append(u"\n};");
    return out;
}

} // namespace monoslate

#include "format_contents.h"

namespace monoslate {

namespace {

constexpr qsizetype kItemChars = 5;   // "0x", two characters, ","
constexpr qsizetype kItemsPerLine = 16;
constexpr qsizetype kRunChars = kItemChars * kItemsPerLine;

bool isItemAt(const QChar* p)
{
    return p[0] == u'0' && p[1] == u'x' && p[2] != u'\n' && p[3] != u'\n' && p[4] == u',';
}

bool isRunAt(const QChar* p, const QChar* end)
{
    if (end - p < kRunChars)
        return false;
    for (qsizetype k = 0; k < kItemsPerLine; ++k) {
        if (!isItemAt(p + k * kItemChars))
            return false;
    }
    return true;
}

void appendBrokenLines(QString& out, QStringView text)
{
    const QChar* const end = text.data() + text.size();
    const QChar* copied = text.data();
    const QChar* p = copied;
    while (p < end) {
        if (*p == u'0' && isRunAt(p, end)) {
            out.append(copied, p - copied);
            out.append(u"  ");
            out.append(p, kRunChars);
            out.append(u'\n');
            p += kRunChars;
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

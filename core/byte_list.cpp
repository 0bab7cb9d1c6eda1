/*
 * Writes bytes as C hexadecimal literals, either as one unbroken comma-separated line or laid out
 * sixteen to a line, with one helper forming the four characters of each literal.
 */
#include "byte_list.h"

#include <QStringList>

#include <algorithm>

namespace monoslate {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Fills exactly four characters at `out`, which the caller must have allocated: 0x3F takes its 3
// from the high half and its F from the low one.
void writeItem(QChar* out, std::uint8_t value)
{
    out[0] = u'0';
    out[1] = u'x';
    out[2] = kHexDigits[value >> 4];
    out[3] = kHexDigits[value & 0xF];
}

} // namespace

QString ByteItem(std::uint8_t value)
{
    QString item(4, Qt::Uninitialized);
    writeItem(item.data(), value);
    return item;
}

QString ByteList(std::span<const std::uint8_t> bytes)
{
    // An empty span would otherwise ask for a string of length -1.
    if (bytes.empty())
        return {};
    // Every item is five characters with its comma; the last has no comma.
    QString list(static_cast<qsizetype>(bytes.size()) * 5 - 1, Qt::Uninitialized);
    QChar* out = list.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        writeItem(out, bytes[i]);
        out += 4;
        if (i + 1 < bytes.size())
            *out++ = u',';
    }
    return list;
}

QString SampleLayout(std::span<const std::uint8_t> bytes)
{
    QStringList lines;
    for (std::size_t start = 0; start < bytes.size(); start += 16) {
        QStringList items;
        for (std::size_t i = start; i < std::min(start + 16, bytes.size()); ++i)
            items << ByteItem(bytes[i]);
        lines << QStringLiteral("  ") + items.join(QStringLiteral(", "));
    }
    // The comma ends every line but the last.
    return lines.join(QStringLiteral(",\n"));
}

} // namespace monoslate

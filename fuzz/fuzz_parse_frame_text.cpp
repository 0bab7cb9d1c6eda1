// Frame text of any shape into the parser, against a literal model of the
// rule, written over Qt's strings: remove every white-space character, then
// every "0x" or "0X", split at commas; a token's byte is the low eight bits of
// the value of its hexadecimal digits. When the text holds a frame, its
// preview too.
#include "text/text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

#include <cstdint>
#include <cstdlib>

using namespace monoslate;

namespace {

struct Model {
    qsizetype tokens = 0;
    std::vector<std::uint8_t> bytes;
};

Model model(const QString& text)
{
    static const QRegularExpression prefix(QStringLiteral("0[xX]"));
    QString cleaned = text;
    cleaned.removeIf([](QChar c) { return c.isSpace(); });
    cleaned.remove(prefix);
    const QStringList tokens = cleaned.split(u',');
    Model m;
    m.tokens = tokens.size();
    for (const QString& token : tokens) {
        QString digits;
        for (QChar c : token)
            if (QStringLiteral("0123456789abcdefABCDEF").contains(c))
                digits += c;
        m.bytes.push_back(static_cast<std::uint8_t>(digits.right(2).toUInt(nullptr, 16)));
    }
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ParsedFrame parsed = ParseFrameText(bytes);
    const Model expected = model(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (parsed.tokenCount != expected.tokens || parsed.frame.has_value() != (expected.tokens == kFrameBytes))
        std::abort();
    if (parsed.frame) {
        if (!std::equal(expected.bytes.begin(), expected.bytes.end(), parsed.frame->bytes.begin()))
            std::abort();
        const Picture preview = RenderFrame(*parsed.frame);
        if (preview.size() != Size{kFrameWidth, kFrameHeight})
            std::abort();
    }
    return 0;
}

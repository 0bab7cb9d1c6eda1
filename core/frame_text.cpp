#include "frame_text.h"

#include <algorithm>

namespace monoslate {

namespace {

bool isSpace(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(c);
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Collects tokens into frame bytes. Only the last two hexadecimal digits of
// a token matter: they are the low eight bits of its value.
class TokenDecoder {
public:
    explicit TokenDecoder(MonoFrame& frame) : m_frame(frame) {}

    void feed(char16_t c)
    {
        if (c == u',') {
            finishToken();
            return;
        }
        const int digit = hexValue(c);
        if (digit >= 0)
            m_value = static_cast<std::uint8_t>((m_value << 4) | digit);
    }
    void finishToken()
    {
        m_frame.bytes[static_cast<std::size_t>(m_index++)] = m_value;
        m_value = 0;
    }

private:
    MonoFrame& m_frame;
    qsizetype m_index = 0;
    std::uint8_t m_value = 0;
};

// Feeds the text to the decoder as if all white space had been removed first
// and then every "0x" or "0X" of what remained.
void decode(QStringView text, TokenDecoder& decoder)
{
    bool pendingZero = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isSpace(c))
            continue;
        if (pendingZero) {
            pendingZero = false;
            if (c == u'x' || c == u'X')
                continue;
            decoder.feed(u'0');
        }
        if (c == u'0')
            pendingZero = true;
        else
            decoder.feed(c);
    }
    if (pendingZero)
        decoder.feed(u'0');
    decoder.finishToken();
}

} // namespace

ParsedFrame ParseFrameText(QStringView text)
{
    // Removing white space and prefixes never removes a comma, so the token
    // count is known before anything is decoded.
    ParsedFrame parsed;
    parsed.tokenCount = CountTokens(text);
    if (parsed.tokenCount != kFrameBytes)
        return parsed;
    MonoFrame frame;
    TokenDecoder decoder(frame);
    decode(text, decoder);
    parsed.frame = frame;
    return parsed;
}

qsizetype CountTokens(QStringView text)
{
    return std::count(text.begin(), text.end(), QChar(u',')) + 1;
}

bool HoldsDeclaration(QStringView codeText)
{
    return codeText.contains(u'{');
}

QStringView FrameTextOf(QStringView codeText)
{
    const qsizetype open = codeText.indexOf(u'{');
    if (open < 0)
        return codeText;
    QStringView body = codeText.sliced(open + 1);
    const qsizetype close = body.indexOf(u'}');
    if (close < 0)
        return body;
    body = body.first(close);
    qsizetype end = body.size();
    while (end > 0 && isSpace(body[end - 1].unicode()))
        --end;
    if (end > 0 && body[end - 1] == u',')
        body = body.first(end - 1);
    return body;
}

ParsedFrame ParseCodeText(QStringView codeText)
{
    return ParseFrameText(FrameTextOf(codeText));
}

QString ByteCountLine(qsizetype tokenCount)
{
    return QStringLiteral("Byte count is incorrect: %1 vs 10,800!").arg(tokenCount);
}

QString ByteCountMessage(qsizetype tokenCount)
{
    return QStringLiteral("Error!\n\n") + ByteCountLine(tokenCount);
}

QImage RenderFrame(const MonoFrame& frame)
{
    QImage picture(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    for (int y = 0; y < kFrameHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kFrameWidth; ++x)
            line[x] = frame.isWhite(x, y) ? 0xFFFFFFFF : 0xFF000000;
    }
    return picture;
}

} // namespace monoslate

#include "frame_text.h"

#include "utf8.h"

#include <algorithm>

namespace monoslate {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Collects tokens into frame bytes. Only the last two hexadecimal digits of
// a token matter: they are the low eight bits of its value.
class TokenDecoder {
public:
    explicit TokenDecoder(MonoFrame& frame) : m_frame(frame) {}

    void feed(char c)
    {
        if (c == ',') {
            finishToken();
            return;
        }
        const int digit = hexValue(c);
        if (digit >= 0)
            m_value = static_cast<std::uint8_t>((m_value << 4) | digit);
    }
    void finishToken()
    {
        m_frame.bytes[m_index++] = m_value;
        m_value = 0;
    }

private:
    MonoFrame& m_frame;
    std::size_t m_index = 0;
    std::uint8_t m_value = 0;
};

// Feeds the text to the decoder as if all white space had been removed first
// and then every "0x" or "0X" of what remained.
void decode(std::string_view text, TokenDecoder& decoder)
{
    bool pendingZero = false;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        if (const std::size_t space = Utf8SpaceLength(p, end)) {
            p += space;
            continue;
        }
        const char c = *p++;
        if (pendingZero) {
            pendingZero = false;
            if (c == 'x' || c == 'X')
                continue;
            decoder.feed('0');
        }
        if (c == '0')
            pendingZero = true;
        else
            decoder.feed(c);
    }
    if (pendingZero)
        decoder.feed('0');
    decoder.finishToken();
}

// The length of white space that ends the text's first `end` bytes: one
// character of up to three bytes (every white space Unicode counts), or 0.
std::size_t spaceBefore(std::string_view text, std::size_t end)
{
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        if (Utf8SpaceLength(text.data() + end - length, text.data() + end) == length)
            return length;
    }
    return 0;
}

} // namespace

ParsedFrame ParseFrameText(std::string_view text)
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

std::int64_t CountTokens(std::string_view text)
{
    return std::count(text.begin(), text.end(), ',') + 1;
}

bool HoldsDeclaration(std::string_view codeText)
{
    return codeText.find('{') != std::string_view::npos;
}

std::string_view FrameTextOf(std::string_view codeText)
{
    const std::size_t open = codeText.find('{');
    if (open == std::string_view::npos)
        return codeText;
    std::string_view body = codeText.substr(open + 1);
    const std::size_t close = body.find('}');
    if (close == std::string_view::npos)
        return body;
    body = body.substr(0, close);
    std::size_t end = body.size();
    while (const std::size_t space = spaceBefore(body, end))
        end -= space;
    if (end > 0 && body[end - 1] == ',')
        body = body.substr(0, end - 1);
    return body;
}

ParsedFrame ParseCodeText(std::string_view codeText)
{
    return ParseFrameText(FrameTextOf(codeText));
}

std::string ByteCountLine(std::int64_t tokenCount)
{
    return "Byte count is incorrect: " + std::to_string(tokenCount) + " vs 10,800!";
}

std::string ByteCountMessage(std::int64_t tokenCount)
{
    return "Error!\n\n" + ByteCountLine(tokenCount);
}

Picture RenderFrame(const MonoFrame& frame)
{
    Picture picture(Size{kFrameWidth, kFrameHeight});
    for (int y = 0; y < kFrameHeight; ++y) {
        std::uint32_t* line = picture.row(y);
        for (int x = 0; x < kFrameWidth; ++x)
            line[x] = frame.isWhite(x, y) ? kOpaqueWhite : kOpaqueBlack;
    }
    return picture;
}

} // namespace monoslate

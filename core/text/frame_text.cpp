#include "text/frame_text.h"

#include "pack/pack.h"
#include "text/byte_list.h"
#include "text/utf8.h"

#include <algorithm>
#include <iterator>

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

// Collects tokens into bytes, each handed to `sink`. Only the last two
// hexadecimal digits of a token matter: they are the low eight bits of its
// value.
template <typename Sink>
class TokenDecoder {
public:
    explicit TokenDecoder(Sink sink) : m_sink(sink) {}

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
        m_sink(m_value);
        m_value = 0;
    }

private:
    Sink m_sink;
    std::uint8_t m_value = 0;
};

// Feeds the text to the decoder as if all white space had been removed first
// and then every "0x" or "0X" of what remained.
template <typename Sink>
void decode(std::string_view text, TokenDecoder<Sink>& decoder)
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

// Whether a token, white space aside, is one or two hexadecimal digits with
// or without "0x".
bool isHexByte(std::string_view token)
{
    std::string compact;
    for (const char *p = token.data(), *end = p + token.size(); p < end;) {
        if (const std::size_t space = Utf8SpaceLength(p, end)) {
            p += space;
            continue;
        }
        compact += *p++;
    }
    std::string_view digits = compact;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    return !digits.empty() && digits.size() <= 2
        && std::all_of(digits.begin(), digits.end(), [](char c) { return hexValue(c) >= 0; });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty()) {
        if (const std::size_t space = Utf8SpaceLength(text.data(), text.data() + text.size())) {
            text.remove_prefix(space);
            continue;
        }
        break;
    }
    while (const std::size_t space = spaceBefore(text, text.size()))
        text.remove_suffix(space);
    return text;
}

} // namespace

namespace {

// Hands each doubtful token of one frame text to `found` until it says to
// stop (returns false).
template <typename Found>
void visitSuspicious(std::string_view codeText, std::string_view frameText, Found found)
{
    std::size_t start = 0;
    std::int64_t line = 1;
    std::size_t counted = 0; // the code text's bytes whose line feeds `line` counts
    for (;;) {
        const std::size_t comma = frameText.find(',', start);
        const std::string_view token
            = frameText.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!isHexByte(token)) {
            SuspiciousToken odd;
            odd.text = std::string(trimmed(token));
            TokenDecoder decoder([&](std::uint8_t byte) { odd.byte = byte; });
            decode(token, decoder);
            const std::size_t at = static_cast<std::size_t>(frameText.data() - codeText.data()) + start
                + static_cast<std::size_t>(trimmed(token).data() - token.data());
            line += std::count(codeText.begin() + static_cast<std::ptrdiff_t>(counted),
                codeText.begin() + static_cast<std::ptrdiff_t>(at), '\n');
            counted = at;
            odd.line = line;
            if (!found(std::move(odd)))
                return;
        }
        if (comma == std::string_view::npos)
            return;
        start = comma + 1;
    }
}

} // namespace

std::optional<SuspiciousToken> FirstSuspiciousToken(std::string_view codeText, const FrameFormat& format)
{
    std::optional<SuspiciousToken> first;
    for (const std::string_view frameText : PlaneTextsOf(codeText, format)) {
        visitSuspicious(codeText, frameText, [&](SuspiciousToken odd) {
            first = std::move(odd);
            return false;
        });
        if (first)
            break;
    }
    return first;
}

std::vector<SuspiciousToken> SuspiciousTokens(std::string_view codeText, const FrameFormat& format)
{
    std::vector<SuspiciousToken> all;
    for (const std::string_view frameText : PlaneTextsOf(codeText, format)) {
        visitSuspicious(codeText, frameText, [&](SuspiciousToken odd) {
            all.push_back(std::move(odd));
            return true;
        });
    }
    return all;
}

std::optional<SuspiciousToken> CutLastToken(std::string_view codeText, const FrameFormat& format)
{
    const std::vector<std::string_view> texts = PlaneTextsOf(codeText, format);
    const std::string_view last = texts.back();
    const std::size_t after = static_cast<std::size_t>(last.data() - codeText.data()) + last.size();
    // A declaration whose array is closed was not cut inside it.
    if (HoldsDeclaration(codeText) && codeText.find('}', after) != std::string_view::npos)
        return std::nullopt;
    // The last two items: the one before shows how items are written.
    const std::size_t comma = last.rfind(',');
    if (comma == std::string_view::npos || comma == 0)
        return std::nullopt;
    const std::string_view token = trimmed(last.substr(comma + 1));
    const std::size_t before = last.rfind(',', comma - 1);
    const std::size_t previousStart = before == std::string_view::npos ? 0 : before + 1;
    const std::string_view previous = trimmed(last.substr(previousStart, comma - previousStart));
    auto prefixed = [](std::string_view item) {
        return item.size() >= 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X');
    };
    if (!prefixed(token) || token.size() >= 4 || !prefixed(previous) || previous.size() != 4)
        return std::nullopt;
    SuspiciousToken cut;
    cut.text = std::string(token);
    cut.line = 1 + std::count(codeText.begin(), codeText.begin() + (token.data() - codeText.data()), '\n');
    return cut;
}

std::string SuspiciousTokenLine(const SuspiciousToken& token)
{
    // A long stray word is cut, at a character's start.
    constexpr std::size_t kShown = 40;
    std::string shown = token.text;
    if (shown.size() > kShown) {
        std::size_t cut = 0;
        while (cut < shown.size()) {
            const std::size_t next = cut + Utf8Length(shown.data() + cut, shown.data() + shown.size());
            if (next > kShown)
                break;
            cut = next;
        }
        shown = shown.substr(0, cut) + "…";
    }
    return "line " + std::to_string(token.line) + ": " + (shown.empty() ? "an empty item" : shown)
        + " is not a hex byte; read as " + ByteItem(token.byte);
}

ParsedFrame ParseFrameText(std::string_view text, const FrameFormat& format)
{
    // Removing white space and prefixes never removes a comma, so the token
    // count is known before anything is decoded.
    ParsedFrame parsed;
    parsed.tokenCount = CountTokens(text);
    if (parsed.tokenCount != FrameByteCount(format))
        return parsed;
    Frame frame(format);
    std::size_t index = 0;
    TokenDecoder decoder([&](std::uint8_t byte) { frame.bytes[index++] = byte; });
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

namespace {

// The items of the declaration whose body starts after `open`, up to its
// closing brace or the end, a comma before the brace dropped; and where
// the body ends.
std::string_view bodyAt(std::string_view codeText, std::size_t open, std::size_t& end)
{
    std::string_view body = codeText.substr(open + 1);
    const std::size_t close = body.find('}');
    end = close == std::string_view::npos ? codeText.size() : open + 1 + close;
    if (close == std::string_view::npos)
        return body;
    body = body.substr(0, close);
    std::size_t last = body.size();
    while (const std::size_t space = spaceBefore(body, last))
        last -= space;
    if (last > 0 && body[last - 1] == ',')
        body = body.substr(0, last - 1);
    return body;
}

} // namespace

std::string_view FrameTextOf(std::string_view codeText)
{
    return FrameTextsOf(codeText, 1).front();
}

std::vector<std::string_view> FrameTextsOf(std::string_view codeText, int arrays)
{
    std::size_t open = codeText.find('{');
    if (open == std::string_view::npos)
        return {codeText};
    std::vector<std::string_view> texts;
    while (open != std::string_view::npos && std::ssize(texts) < std::max(1, arrays)) {
        std::size_t end = 0;
        texts.push_back(bodyAt(codeText, open, end));
        open = codeText.find('{', end);
    }
    return texts;
}

namespace {

// The name a declaration whose body opens at `open` declares: the
// identifier before the last dimensions ("[10800]", a table's "[3][10800]")
// between the previous declaration's end and the brace; empty when there is
// none.
std::string_view declaredName(std::string_view codeText, std::size_t from, std::size_t open)
{
    const std::string_view head = codeText.substr(from, open - from);
    std::size_t end = head.rfind('[');
    for (;;) {
        if (end == std::string_view::npos)
            return {};
        std::size_t before = end;
        while (before > 0 && head[before - 1] == ' ')
            --before;
        if (before == 0 || head[before - 1] != ']')
            break;
        end = head.rfind('[', before - 1);
    }
    while (end > 0 && head[end - 1] == ' ')
        --end;
    std::size_t start = end;
    auto identifier
        = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
    while (start > 0 && identifier(head[start - 1]))
        --start;
    return head.substr(start, end - start);
}

} // namespace

std::vector<std::string_view> PlaneTextsOf(std::string_view codeText, const FrameFormat& format)
{
    const std::string_view suffix = SecondPlaneSuffix(format);
    if (format.planes != 2 || suffix.empty() || !HoldsDeclaration(codeText))
        return FrameTextsOf(codeText, format.planes);
    // Every declaration, named.
    struct Declared {
        std::string_view name;
        std::string_view body;
    };
    std::vector<Declared> declared;
    std::size_t from = 0;
    for (std::size_t open = codeText.find('{'); open != std::string_view::npos; open = codeText.find('{', from)) {
        std::size_t end = 0;
        declared.push_back({declaredName(codeText, from, open), bodyAt(codeText, open, end)});
        from = end;
    }
    // The frame's first plane, gNAME (no partial image, no second plane),
    // and its second, gNAME_red, wherever each stands.
    for (const Declared& first : declared) {
        if (first.name.empty() || first.name.starts_with("gPartial_") || first.name.ends_with(suffix))
            continue;
        for (const Declared& second : declared) {
            if (second.name.size() == first.name.size() + suffix.size() && second.name.starts_with(first.name)
                && second.name.ends_with(suffix))
                return {first.body, second.body};
        }
        break;
    }
    return FrameTextsOf(codeText, format.planes);
}

ParsedFrame ParseCodeText(std::string_view codeText, const FrameFormat& format)
{
    const std::vector<std::string_view> texts = PlaneTextsOf(codeText, format);
    if (texts.size() == 1)
        return ParseFrameText(texts.front(), format);
    ParsedFrame parsed;
    bool shares = true; // each plane holds its own bytes
    for (const std::string_view text : texts) {
        const std::int64_t count = CountTokens(text);
        parsed.tokenCount += count;
        shares = shares && count == PlaneByteCount(format);
    }
    if (!shares && parsed.tokenCount == FrameByteCount(format)) {
        // Bytes moved from one plane to the other: counted as the first
        // plane's are, so the count says by how many it is off.
        parsed.tokenCount = CountTokens(texts.front()) + FrameByteCount(format) - PlaneByteCount(format);
    }
    if (!shares)
        return parsed;
    Frame frame(format);
    std::size_t index = 0;
    TokenDecoder decoder([&](std::uint8_t byte) { frame.bytes[index++] = byte; });
    for (const std::string_view text : texts)
        decode(text, decoder);
    parsed.frame = frame;
    return parsed;
}

std::string ByteCountLine(std::int64_t tokenCount, std::int64_t expected)
{
    // 10,800: the expected count as the message has always written it.
    std::string grouped = std::to_string(expected);
    for (auto at = static_cast<std::ptrdiff_t>(grouped.size()) - 3; at > 0; at -= 3)
        grouped.insert(static_cast<std::size_t>(at), 1, ',');
    return "Byte count is incorrect: " + std::to_string(tokenCount) + " vs " + grouped + "!";
}

std::string ByteCountMessage(std::int64_t tokenCount, std::int64_t expected)
{
    return "Error!\n\n" + ByteCountLine(tokenCount, expected);
}

Picture RenderFrame(const Frame& frame)
{
    return PreviewOf(UnpackFrame(frame), frame.format);
}

} // namespace monoslate

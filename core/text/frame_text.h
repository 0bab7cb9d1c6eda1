#pragma once

#include "values/mono_frame.h"
#include "values/picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace monoslate {

// The longest text read as frame text: none is anywhere near it (the
// largest panel's frame in two planes is a few megabytes as text), so a
// longer one is refused unread, by the command line and the window alike.
inline constexpr std::size_t kMaxFrameTextBytes = std::size_t(64) << 20;

// What the parser found in a frame text: the frame when the text holds
// exactly as many tokens as the format's frame has bytes (10,800 for the
// default; every plane's), and the token count in every case.
struct ParsedFrame {
    std::optional<Frame> frame;
    std::int64_t tokenCount = 0;
};

// Reads frame text (UTF-8) in any form Monoslate writes or accepts: a bare
// byte list, the sample layout, a whole declaration, values with "0x", "0X"
// or no prefix. All white space is removed, then every "0x" or "0X", and the
// rest is split at commas into tokens. A token's byte is the low eight bits
// of the value of its hexadecimal digits; a token with none (empty, or the
// text around a declaration's braces) gives 0. No token is an error.
ParsedFrame ParseFrameText(std::string_view text, const FrameFormat& format = {});

// The number of tokens ParseFrameText finds: one more than the commas.
std::int64_t CountTokens(std::string_view text);

// Whether a code-area text holds an array declaration: an opening brace.
bool HoldsDeclaration(std::string_view codeText);

// The frame text within a code-area text. When the text holds a declaration,
// the items between its first opening brace and the next closing brace (or
// the end): what follows the first array, such as the partial image's block,
// is not frame text, and a comma before the closing brace (C allows one after
// the last item) ends no token. Otherwise the whole text: a bare byte list or
// the sample layout.
std::string_view FrameTextOf(std::string_view codeText);

// The frame texts of the first `arrays` declarations a code-area text
// holds, each as FrameTextOf takes the first (fewer when it holds fewer);
// the whole text when it holds none.
std::vector<std::string_view> FrameTextsOf(std::string_view codeText, int arrays);

// The frame texts of a code-area text's planes: FrameTextsOf's, except that
// a frame of two planes whose arrays are named as Monoslate names them
// (gNAME and gNAME_red, _yellow or _low) takes each by its name, whatever
// their order.
std::vector<std::string_view> PlaneTextsOf(std::string_view codeText, const FrameFormat& format);

// ParseFrameText over the frame text that a code-area text holds: reads back
// everything Monoslate writes, a declaration followed by its partial block
// included. A format of two planes takes the items of the first two
// declarations, one plane after the other (a bare byte list holds both,
// one after the other; arrays named as PlaneTextsOf says by their names),
// and counts them together.
ParsedFrame ParseCodeText(std::string_view codeText, const FrameFormat& format = {});

// A token of frame text that is not a byte as C writes one: one or two
// hexadecimal digits, with or without "0x" or "0X" (white space aside). It
// is read all the same (a decimal 255 as 0x55), which is what makes it worth
// naming.
struct SuspiciousToken {
    std::int64_t line = 0; // from 1, in the code text
    std::string text; // as written, without the white space at its ends
    std::uint8_t byte = 0; // what it was read as
};

// The first such token of the frame text a code-area text holds (as
// ParseCodeText reads it for the format), if any.
std::optional<SuspiciousToken> FirstSuspiciousToken(std::string_view codeText, const FrameFormat& format = {});

// Every such token, in order.
std::vector<SuspiciousToken> SuspiciousTokens(std::string_view codeText, const FrameFormat& format = {});

// The frame text's last item when the text was cut inside it: written "0x"
// with fewer than two digits after an item of two, and no closing brace
// after it ("0xA" at the end of a cut file). Its byte is not to be
// trusted, nor the count it completes.
std::optional<SuspiciousToken> CutLastToken(std::string_view codeText, const FrameFormat& format = {});

// "line 3: 255 is not a hex byte; read as 0x55".
std::string SuspiciousTokenLine(const SuspiciousToken& token);

// The wrong-count line, "Byte count is incorrect: N vs 10,800!" (the
// expected count with its thousands set off by commas), and the message-box
// text that leads it with "Error!" and an empty line.
std::string ByteCountLine(std::int64_t tokenCount, std::int64_t expected = 10800);
std::string ByteCountMessage(std::int64_t tokenCount, std::int64_t expected = 10800);

// The preview of a frame, the panel's size: every pixel opaque, as
// PreviewColour shows its value (black or white; greys; the accent).
Picture RenderFrame(const Frame& frame);

} // namespace monoslate

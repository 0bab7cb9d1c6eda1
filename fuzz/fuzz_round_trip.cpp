// Every text Monoslate writes reads back as the frame it was written from,
// for any panel, layout, depth and colours:
// the byte list, a declaration under any name, the sample layout, and
// convert's whole output with a partial block; each also with white space
// added anywhere and prefixes written "0X". The input gives the frame's
// panel and layout, the frame's bytes, the name, the partial image and the
// changes.
#include "text/text.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace monoslate;

namespace {

// Reads the fuzzer's bytes one at a time, wrapping around, zero when empty.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t next() { return m_size == 0 ? 0 : m_data[m_at++ % m_size]; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

std::string identifier(Bytes& in)
{
    static constexpr char kChars[] = "abcXYZ019_";
    std::string name;
    for (int n = in.next() % 12; n > 0; --n)
        name += kChars[in.next() % 10];
    return name;
}

// White space in some places (a no-break space among them), "0X" for some
// prefixes.
std::string disturbed(const std::string& text, Bytes& in)
{
    static constexpr const char* kSpaces[] = {" ", "\t", "\n", "\r", "\f", "\v", "\xC2\xA0"};
    std::string out;
    out.reserve(text.size() * 2);
    const std::size_t every = 1 + in.next() % 64;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i % every == 0)
            out += kSpaces[in.next() % 7];
        const bool upper = text[i] == 'x' && i > 0 && text[i - 1] == '0' && in.next() % 2;
        out += upper ? 'X' : text[i];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    static const FrameFormat kFormats[] = {
        {},
        {{250, 122}, *Named<BitmapLayout>("gfx")},
        {{128, 64}, *Named<BitmapLayout>("pages")},
        {{13, 9}, *Named<BitmapLayout>("xbm")},
        {{296, 128}, {Scan::Columns, Corner::BottomLeft, BitOrder::LsbFirst, Padding::Packed, WhiteBit::Zero}},
    };
    FrameFormat format = kFormats[in.next() % std::size(kFormats)];
    // Four greys packed or in planes, or black, white and an accent.
    switch (in.next() % 4) {
    case 1: format.depth = 2; break;
    case 2: format.depth = format.planes = 2; break;
    case 3:
        format.planes = 2;
        format.colours = Colours::BlackWhiteRed;
        break;
    default: break;
    }
    Frame frame(format);
    for (std::uint8_t& b : frame.bytes)
        b = in.next();
    const std::string name = identifier(in);
    const std::string list = ByteList(frame.bytes);

    PartialImage partial;
    partial.width = 1 + in.next() % 40;
    partial.height = 1 + in.next() % 30;
    partial.bytes.resize(static_cast<std::size_t>(partial.width * partial.height / 8));
    for (std::uint8_t& b : partial.bytes)
        b = in.next();

    const auto count = std::ssize(frame.bytes);
    const std::string declaration = FormatContents(list, name, count);
    const std::string texts[] = {
        list,
        declaration,
        SampleLayout(frame.bytes),
        FormatContents(SampleLayout(frame.bytes), name, count),
        declaration + '\n' + PartialBlock(partial, ByteList(partial.bytes), name),
    };
    // A two-plane frame's second declaration is its second plane: the
    // partial block follows both, never one that holds both planes.
    for (const std::string& text :
        std::span(texts).first(format.planes == 1 ? std::size(texts) : std::size(texts) - 1)) {
        for (const std::string& form : {text, disturbed(text, in)}) {
            const ParsedFrame parsed = ParseCodeText(form, format);
            if (!parsed.frame || *parsed.frame != frame)
                std::abort();
        }
    }
    return 0;
}

#include "values/target.h"

namespace monoslate {

namespace {

// The forms a frame takes.
enum class Form { OneBit, FourGreys, GreyPlanes, Accent };

Form formOf(const FrameFormat& f)
{
    if (f.colours != Colours::BlackWhite)
        return Form::Accent;
    if (f.depth == 2)
        return f.planes == 2 ? Form::GreyPlanes : Form::FourGreys;
    return Form::OneBit;
}

std::string_view formWords(Form form)
{
    switch (form) {
    case Form::FourGreys: return "four greys";
    case Form::GreyPlanes: return "four greys in two planes";
    case Form::Accent: return "black, white and an accent";
    case Form::OneBit: break;
    }
    return "one bit a pixel";
}

// What a set bit means to a target's call: what it draws (ink on e-paper,
// light on an OLED), white, or light whatever the panel.
enum class SetBit { Draws, White, Lit };

// A target's bits: how its rows run, what a set bit means, which bit the
// accent takes, and the forms its call draws. Rows are padded to whole
// bytes.
struct Rule {
    Scan scan = Scan::Rows;
    BitOrder bitOrder = BitOrder::MsbFirst;
    // Four greys' two bits, where they differ from one bit's order.
    BitOrder greyOrder = BitOrder::MsbFirst;
    SetBit setBit = SetBit::Draws;
    AccentBit accentBit = AccentBit::One;
    bool fourGreys = false;
    bool accent = false;
};

// Every target but those that keep the form as it is (Monoslate's own, raw
// and BMP, which hold any form).
std::optional<Rule> ruleOf(Target target)
{
    using enum Target;
    switch (target) {
    case AdafruitGfx: return Rule{.accent = true};
    case AdafruitGfxXbitmap: return Rule{.bitOrder = BitOrder::LsbFirst, .accent = true};
    case U8g2Xbm: return Rule{.bitOrder = BitOrder::LsbFirst};
    case U8g2Bitmap: return Rule{};
    case U8g2Buffer: return Rule{.scan = Scan::Pages, .bitOrder = BitOrder::LsbFirst};
    case Ssd1306Buffer: return Rule{.scan = Scan::Pages, .bitOrder = BitOrder::LsbFirst, .setBit = SetBit::Lit};
    case Gxepd2: return Rule{.setBit = SetBit::Draws, .accent = true};
    case Gxepd2Image: return Rule{.setBit = SetBit::White, .accentBit = AccentBit::Zero, .accent = true};
    case Waveshare:
        return Rule{.setBit = SetBit::White, .accentBit = AccentBit::Zero, .fourGreys = true, .accent = true};
    // framebuf's GS2_HMSB puts the first pixel in the low bits.
    case MicroPython:
        return Rule{.greyOrder = BitOrder::LsbFirst,
            .setBit = SetBit::White,
            .accentBit = AccentBit::Zero,
            .fourGreys = true,
            .accent = true};
    case EmbeddedGraphics: return Rule{.fourGreys = true};
    case Lvgl8:
    case Lvgl9:
    case Lvgl8Bin:
    case Lvgl9Bin: return Rule{.setBit = SetBit::White, .fourGreys = true};
    case Monoslate:
    case Raw:
    case Bmp: break;
    }
    return std::nullopt;
}

bool holds(Target target, Form form)
{
    const std::optional<Rule> rule = ruleOf(target);
    if (!rule)
        return true;
    switch (form) {
    case Form::OneBit: return true;
    case Form::FourGreys: return rule->fourGreys;
    case Form::Accent: return rule->accent;
    case Form::GreyPlanes: return false;
    }
    return false;
}

} // namespace

Language LanguageOf(Target target)
{
    switch (target) {
    case Target::MicroPython: return Language::Python;
    case Target::EmbeddedGraphics: return Language::Rust;
    case Target::Lvgl8Bin:
    case Target::Lvgl9Bin:
    case Target::Raw:
    case Target::Bmp: return Language::Binary;
    default: return Language::C;
    }
}

std::string_view ExtensionOf(Target target)
{
    switch (LanguageOf(target)) {
    case Language::Python: return ".py";
    case Language::Rust: return ".rs";
    case Language::Binary: return target == Target::Bmp ? ".bmp" : ".bin";
    case Language::C: break;
    }
    // LVGL's descriptors are a source file's, as its own converter writes them.
    return target == Target::Lvgl8 || target == Target::Lvgl9 ? ".c" : ".h";
}

Target TextTargetOf(Target target)
{
    switch (target) {
    case Target::Lvgl8Bin: return Target::Lvgl8;
    case Target::Lvgl9Bin: return Target::Lvgl9;
    case Target::Raw:
    case Target::Bmp: return Target::Monoslate;
    default: return target;
    }
}

std::optional<Display> OnlyDisplayOf(Target target)
{
    switch (target) {
    case Target::Gxepd2:
    case Target::Gxepd2Image:
    case Target::Waveshare: return Display::EPaper;
    case Target::Ssd1306Buffer: return Display::Oled;
    default: return std::nullopt;
    }
}

std::optional<std::string> WidthWarning(Target target, const FrameFormat& format)
{
    const Size panel = format.panel;
    if (panel.width % 8 == 0)
        return std::nullopt;
    const std::string w = std::to_string(panel.width);
    const std::string whole = std::to_string((panel.width + 7) / 8 * 8);
    const std::string turned = std::to_string(panel.height) + " x " + w;
    std::string call;
    switch (target) {
    case Target::Gxepd2Image: call = "writeImage draws " + whole + " columns a row, the last ones white"; break;
    case Target::Waveshare: call = "Waveshare's drivers send " + whole + " columns a row, the last ones white"; break;
    case Target::U8g2Buffer:
        call = "u8g2's buffer rows are " + whole + " pixels long, so a copy of this frame slants";
        break;
    default: return std::nullopt;
    }
    return "A width of " + w + " pixels is not whole bytes: " + call
        + ". A controller takes rows along the panel's own width: if the panel is " + turned
        + " in its own orientation, make the panel " + turned + " and turn the picture 90 degrees.";
}

Result<FrameFormat> FormatForTarget(Target target, Display display, const FrameFormat& form)
{
    const Form asked = formOf(form);
    if (!holds(target, asked)) {
        std::string those;
        std::size_t count = 0;
        for (const Target t : kValues<Target>)
            count += holds(t, asked) ? 1 : 0;
        std::size_t listed = 0;
        for (const Target t : kValues<Target>) {
            if (!holds(t, asked))
                continue;
            ++listed;
            those += std::string(listed == 1 ? "" : listed == count ? " or " : ", ") + std::string(NameOf(t));
        }
        return Failure{std::string(NameOf(target)) + " does not draw " + std::string(formWords(asked))
            + "; targets that do: " + those + "."};
    }
    const std::optional<Rule> rule = ruleOf(target);
    if (!rule)
        return form;
    FrameFormat f = form;
    f.layout.scan = rule->scan;
    f.layout.start = Corner::TopLeft;
    f.layout.bitOrder = asked == Form::FourGreys ? rule->greyOrder : rule->bitOrder;
    f.layout.padding = Padding::Padded;
    const bool setIsWhite = rule->setBit == SetBit::White || rule->setBit == SetBit::Lit
        || (rule->setBit == SetBit::Draws && display == Display::Oled);
    // Four greys' values count up to white, as every target that takes them
    // reads them.
    f.layout.white = setIsWhite || asked == Form::FourGreys ? WhiteBit::One : WhiteBit::Zero;
    f.accentBit = asked == Form::Accent ? rule->accentBit : AccentBit::One;
    f.wholeBytePartial = target == Target::Gxepd2Image || target == Target::Waveshare;
    return f;
}

} // namespace monoslate

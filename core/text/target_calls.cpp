// The call each target's library draws an image with, as its own source
// declares it.
#include "text/target_images.h"

namespace monoslate {

namespace {

// The words a call is filled in with: where the image goes, its size, its
// arrays.
struct Filled {
    // Source text, not numbers: either a literal "0" or the name of a constant that the picture's
    // code defines.
    std::string x, y, w, h;
    std::string black; // the first plane's array
    // Empty when there is no accent, which is what the calls below test before they draw a second
    // plane.
    std::string accent; // the second's, when there is an accent
};

// Takes the names from the image, which must have at least one array.
Filled filled(const TargetImage& image, const FrameFormat& format)
{
    Filled f;
    // Just a partial image has _X and _Y constants (see constantsOf), so a whole frame is placed
    // at a literal 0.
    f.x = image.partial ? image.constant + "_X" : "0";
    f.y = image.partial ? image.constant + "_Y" : "0";
    f.w = image.constant + "_WIDTH";
    f.h = image.constant + "_HEIGHT";
    f.black = image.arrays.front();
    // A second array is not enough to make an accent: in a black and white format it leaves this
    // field empty, and no call names it.
    if (format.colours != Colours::BlackWhite && image.arrays.size() > 1)
        f.accent = image.arrays[1];
    return f;
}

// The comma depends on whether text has been gathered, not on the position, and a word may itself
// be a joined list: "a, b" and "0" give "a, b, 0".
std::string joined(std::initializer_list<std::string> words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

bool yellow(const FrameFormat& format)
{
    return format.colours == Colours::BlackWhiteYellow;
}

// Adafruit GFX's drawBitmap and drawXBitmap draw set bits in the colour
// they are given: ink on e-paper (Adafruit_EPD's colours), light on an OLED
// (Adafruit_SSD1306's).
std::vector<std::string> gfxCall(const Filled& f, const TargetText& text, bool xbitmap)
{
    const bool oled = text.display == Display::Oled;
    const std::string ink = oled ? "SSD1306_WHITE" : "EPD_BLACK";
    const std::string paper = oled ? "SSD1306_BLACK" : "EPD_WHITE";
    std::vector<std::string> lines;
    if (xbitmap) {
        // drawXBitmap leaves clear bits alone: the paper goes down first.
        lines.push_back("display.fillRect(" + joined({f.x, f.y, f.w, f.h, paper}) + ");");
        lines.push_back("display.drawXBitmap(" + joined({f.x, f.y, f.black, f.w, f.h, ink}) + ");");
    } else {
        // Given two colours, drawBitmap paints the clear bits as well, so no fillRect is needed
        // first.
        lines.push_back("display.drawBitmap(" + joined({f.x, f.y, f.black, f.w, f.h, ink, paper}) + ");");
    }
    // The accent is drawn after the black plane and without a paper colour: its clear bits must
    // leave the black already drawn in place.
    if (!f.accent.empty())
        lines.push_back("display." + std::string(xbitmap ? "drawXBitmap(" : "drawBitmap(")
            + joined({f.x, f.y, f.accent, f.w, f.h, "EPD_RED"}) + ");");
    return lines;
}

// LVGL 9 renamed the calls of version 8 (lv_img_create became lv_image_create, lv_scr_act became
// lv_screen_active); the steps and their order are the same in both.
std::vector<std::string> lvglCall(const TargetImage& image, const Filled& f, bool nine)
{
    const std::string object = image.arrays.front() + "_image";
    const std::string descriptor = std::string("&").append(LvglDescriptorName(image));
    if (nine)
        return {"lv_obj_t * " + object + " = lv_image_create(lv_screen_active());",
            "lv_image_set_src(" + object + ", " + descriptor + ");",
            "lv_obj_set_pos(" + joined({object, f.x, f.y}) + ");"};
    return {"lv_obj_t * " + object + " = lv_img_create(lv_scr_act());",
        "lv_img_set_src(" + object + ", " + descriptor + ");", "lv_obj_set_pos(" + joined({object, f.x, f.y}) + ");"};
}

} // namespace

// Gives bare lines, without line feeds or comment marks, which the callers add. The result is
// empty for a target that has no drawing call here, and callers have to allow for that.
std::vector<std::string> ImageCall(const TargetImage& image, const FrameFormat& format, const TargetText& text)
{
    const Filled f = filled(image, format);
    switch (text.target) {
    case Target::AdafruitGfx: return gfxCall(f, text, false);
    case Target::AdafruitGfxXbitmap: return gfxCall(f, text, true);
    case Target::U8g2Xbm:
        // drawXBMP reads the array from program memory, drawXBM from ordinary memory, so the call
        // has to follow how the array was declared.
        return {"u8g2." + std::string(text.progmem ? "drawXBMP(" : "drawXBM(") + joined({f.x, f.y, f.w, f.h, f.black})
            + ");"};
    case Target::U8g2Bitmap:
        // This call takes the width in bytes, rounded up to whole ones: 122 pixels give (122 + 7)
        // / 8 = 16.
        return {"u8g2.drawBitmap(" + joined({f.x, f.y, "(" + f.w + " + 7) / 8", f.h, f.black}) + ");"};
    case Target::U8g2Buffer:
        // Replaces the buffer from its start, so no position or size appears. The sizeof needs the
        // array itself in scope; of a pointer it would give the pointer's size.
        return {"memcpy(u8g2.getBufferPtr(), " + f.black + ", sizeof " + f.black + ");", "u8g2.sendBuffer();"};
    case Target::Ssd1306Buffer:
        return {"memcpy(display.getBuffer(), " + f.black + ", sizeof " + f.black + ");", "display.display();"};
    case Target::Gxepd2: {
        std::vector<std::string> lines{
            "display.drawBitmap(" + joined({f.x, f.y, f.black, f.w, f.h, "GxEPD_BLACK", "GxEPD_WHITE"}) + ");"};
        // As with Adafruit GFX, the accent comes second and names no paper colour, so it does not
        // wipe out the black plane.
        if (!f.accent.empty())
            lines.push_back("display.drawBitmap("
                + joined({f.x, f.y, f.accent, f.w, f.h, yellow(format) ? "GxEPD_YELLOW" : "GxEPD_RED"}) + ");");
        return lines;
    }
    case Target::Gxepd2Image: {
        std::string arguments = f.accent.empty() ? f.black : joined({f.black, f.accent});
        arguments = joined({arguments, f.x, f.y, f.w, f.h});
        // The flag for program memory is the last of three optional arguments, so the two before
        // it, invert and mirror, are spelled out at their defaults.
        if (text.progmem)
            arguments = joined({arguments, "false", "false", "true"});
        return {"display.drawImage(" + arguments + ");"};
    }
    case Target::Waveshare: {
        const bool greys = format.depth == 2;
        std::vector<std::string> lines;
        // With an accent each colour is painted into a buffer of its own, so the first is called
        // black_image rather than image.
        const std::string paint = greys ? "image" : f.accent.empty() ? "image" : "black_image";
        lines.push_back("Paint_NewImage(" + joined({paint, f.w, f.h, "ROTATE_0", "WHITE"}) + ");");
        if (greys)
            lines.push_back("Paint_SetScale(4);");
        lines.push_back("Paint_DrawBitMap(" + f.black + ");");
        if (!f.accent.empty()) {
            const std::string colour = yellow(format) ? "yellow_image" : "red_image";
            // Paint_DrawBitMap is given no buffer and draws into the one chosen last, so the
            // accent's buffer must be chosen before its array is drawn.
            lines.push_back("Paint_NewImage(" + joined({colour, f.w, f.h, "ROTATE_0", "WHITE"}) + ");");
            lines.push_back("Paint_DrawBitMap(" + f.accent + ");");
        }
        return lines;
    }
    case Target::MicroPython:
        // blit takes a FrameBuffer, not bytes, hence the _FB names that pythonImage defines beside
        // each array. Two planes go to two separate buffers.
        if (!f.accent.empty())
            return {"black.blit(" + joined({f.black + "_FB", f.x, f.y}) + ")",
                std::string(yellow(format) ? "yellow" : "red") + ".blit(" + joined({f.accent + "_FB", f.x, f.y}) + ")"};
        return {"display.blit(" + joined({f.black + "_FB", f.x, f.y}) + ")"};
    case Target::EmbeddedGraphics: {
        const std::string colour = format.depth == 2 ? "Gray2" : "BinaryColor";
        // Just the width is passed, since ImageRaw works out the height from the length of the
        // data. The closing "?" needs a function that returns a Result.
        return {"Image::new(&ImageRaw::<" + colour + ">::new(" + f.black + ", " + f.w + "), Point::new(" + f.x + ", "
            + f.y + ")).draw(&mut display)?;"};
    }
    case Target::Lvgl8: return lvglCall(image, f, false);
    case Target::Lvgl9: return lvglCall(image, f, true);
    case Target::Lvgl8Bin:
    case Target::Lvgl9Bin:
    case Target::Monoslate:
    case Target::Raw:
    case Target::Bmp: break;
    }
    return {};
}

// Gives the call for the first image, the whole frame, ready to paste; a partial image's call is
// left out. It is empty for a target without a call.
std::string TargetCall(const ConversionResult& result, std::string_view name, const TargetText& text)
{
    const std::vector<TargetImage> images = TargetImages(result, name, text.target);
    std::string call;
    for (const std::string& line : ImageCall(images.front(), result.frame.format, text))
        call += line + "\n";
    return call;
}

} // namespace monoslate

#pragma once

#include "values/frame_format.h"
#include "values/names.h"
#include "values/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace monoslate {

// The firmware library calls a frame is written for: each sets the layout,
// which bit is white and which is the accent, the language and the call
// that draws it. `Monoslate` is Monoslate's own output, as it has always
// been.
enum class Target {
    Monoslate,
    AdafruitGfx,
    AdafruitGfxXbitmap,
    U8g2Xbm,
    U8g2Bitmap,
    U8g2Buffer,
    Ssd1306Buffer,
    Gxepd2,
    Gxepd2Image,
    Waveshare,
    MicroPython,
    EmbeddedGraphics,
    Lvgl8,
    Lvgl9,
    Lvgl8Bin,
    Lvgl9Bin,
    Raw,
    Bmp,
};
template <>
inline constexpr NameTable<Target, 18> kNames<Target>{{{
    {Target::Monoslate, "monoslate", "Monoslate's own C array (the layout options choose the bits)"},
    {Target::AdafruitGfx, "adafruit-gfx", "Adafruit GFX drawBitmap, and every GFX-based driver"},
    {Target::AdafruitGfxXbitmap, "adafruit-gfx-xbitmap", "Adafruit GFX drawXBitmap (PROGMEM)"},
    {Target::U8g2Xbm, "u8g2-xbm", "u8g2 drawXBM, or drawXBMP with --progmem"},
    {Target::U8g2Bitmap, "u8g2-bitmap", "u8g2 drawBitmap(x, y, bytes per row, h, bitmap)"},
    {Target::U8g2Buffer, "u8g2-buffer", "a copy into u8g2's buffer (getBufferPtr), for page displays"},
    {Target::Ssd1306Buffer, "ssd1306-buffer", "a copy into Adafruit_SSD1306's buffer (getBuffer)"},
    {Target::Gxepd2, "gxepd2", "GxEPD2 drawBitmap, a plane a colour"},
    {Target::Gxepd2Image, "gxepd2-image", "GxEPD2 writeImage and drawImage"},
    {Target::Waveshare, "waveshare", "Waveshare EPD_..._Display and Paint_DrawBitMap"},
    {Target::MicroPython, "micropython", "a MicroPython module for framebuf.FrameBuffer"},
    {Target::EmbeddedGraphics, "embedded-graphics", "a Rust module for embedded-graphics ImageRaw"},
    {Target::Lvgl8, "lvgl8", "an LVGL 8 image descriptor (lv_img_dsc_t)"},
    {Target::Lvgl9, "lvgl9", "an LVGL 9 image descriptor (lv_image_dsc_t)"},
    {Target::Lvgl8Bin, "lvgl8-bin", "an LVGL 8 image file (.bin)"},
    {Target::Lvgl9Bin, "lvgl9-bin", "an LVGL 9 image file (.bin)"},
    {Target::Raw, "raw", "the frame's bytes alone, as a file (.bin)"},
    {Target::Bmp, "bmp", "a BMP file, for SD-card loaders"},
}}};

// What a set bit means on a panel: ink on a reflective one (e-paper), light
// on one that shines (OLED).
enum class Display { EPaper, Oled };
template <>
inline constexpr NameTable<Display, 2> kNames<Display>{{{{Display::EPaper, "epaper"}, {Display::Oled, "oled"}}}};

// A target and the kind of display its call draws on.
struct TargetChoice {
    Target target = Target::Monoslate;
    Display display = Display::EPaper;
    friend bool operator==(const TargetChoice&, const TargetChoice&) = default;
};

// The language or container a target's output takes, and the file name
// extension it is saved with (".h", ".c" for LVGL's descriptors, ".py",
// ".rs", ".bin", ".bmp").
enum class Language { C, Python, Rust, Binary };
Language LanguageOf(Target target);
std::string_view ExtensionOf(Target target);

// The target whose text shows a binary target's data: lvgl8 for lvgl8-bin,
// lvgl9 for lvgl9-bin, Monoslate's own arrays for raw and BMP; a text
// target itself.
Target TextTargetOf(Target target);

// The one kind of display a target's library drives, if it drives one
// kind only: e-paper for GxEPD2 and Waveshare, OLED for Adafruit_SSD1306's
// buffer.
std::optional<Display> OnlyDisplayOf(Target target);

// Why a frame of `format`'s width does not draw as it is with the target's
// call, and what to do, when the call draws whole bytes of a row (GxEPD2
// writeImage, Waveshare's drivers and u8g2's buffer); none when it does.
std::optional<std::string> WidthWarning(Target target, const FrameFormat& format);

// The frame's format for a target: the target's layout, white bit and
// accent bit for the display and for the form `form` asks for (its panel,
// depth, planes, colours and accent colour), in place of the ones `form`
// has. Monoslate's own, raw and BMP keep `form` as it is. A target whose
// call cannot draw the form is refused, naming the targets that can ("u8g2-xbm
// does not draw four greys; targets that do: monoslate, waveshare, …").
Result<FrameFormat> FormatForTarget(Target target, Display display, const FrameFormat& form);

} // namespace monoslate

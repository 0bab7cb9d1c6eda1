#pragma once

#include "text/code_text.h"
#include "text/frame_text.h"
#include "values/conversion_result.h"
#include "values/target.h"

#include <string>
#include <string_view>
#include <vector>

namespace monoslate {

// How a picture is written for a target other than Monoslate's own: the
// target, the kind of display its call draws on, and, for C, how arrays are
// declared.
struct TargetText {
    Target target = Target::Monoslate;
    Display display = Display::EPaper;
    // C: "const", the element type and attributes; PROGMEM also chooses the
    // calls that read flash (drawXBMP, writeImage's pgm).
    Declarations declarations{};
    bool progmem = false;
    // LVGL 9: each row's stride rounded up to this many bytes (the
    // firmware's LV_DRAW_BUF_STRIDE_ALIGN); 0 or 1: none.
    int align = 0;
};

// What comes once before the pictures of a target's text: "import
// framebuf" for MicroPython, LVGL's header for its descriptors; nothing
// for the other targets.
std::string TargetPreamble(Target target);

// One picture's text for a target (a text target; TextTargetOf gives a
// binary target's): the frame's size as constants (NAME_WIDTH,
// NAME_HEIGHT), its arrays a plane each, then, when there is a partial
// image, its position and size (NAME_PARTIAL_X, …) and arrays, then the
// call that draws them as a comment. Arrays are named after `name` (C:
// "logo", "logo_red", "logo_partial"; Python and Rust in upper case,
// "LOGO"); constants take it in upper case. Every byte is written 0x.., so
// ParseTargetText reads the text back. Without `defines`, C leaves the
// constants out (a declarations header holds them).
std::string TargetPictureCode(
    const ConversionResult& result, std::string_view name, const TargetText& text, bool defines = true);

// The call that draws the picture with the target's library, filled in,
// a statement a line, without comment marks: the frame at 0, 0, then the
// partial image at its position; empty for Monoslate's own and binary
// targets.
std::string TargetCall(const ConversionResult& result, std::string_view name, const TargetText& text);

// A C target's declarations of one picture for a header: its constants
// (with each array's length, NAME_LENGTH and NAME_PARTIAL_LENGTH) and an
// extern declaration of each array or descriptor.
std::string TargetExternDeclarations(const ConversionResult& result, std::string_view name, const TargetText& text);

// Every identifier a target's text of a picture named `name` may declare,
// whether or not it turns out to have a partial image.
std::vector<std::string> TargetIdentifiers(std::string_view name, Target target, const FrameFormat& format);

// Whether arrays named `name` would be a keyword of the target's language
// ("int", "class" in C and C++, where a target's arrays take the name as it
// is); Monoslate's own arrays begin with "g", and Python and Rust take names
// in upper case, so none is.
bool IsKeyword(std::string_view name, Target target);

// Reads a target's text back (as the code area or render takes it): the
// frame's planes are the first arrays of bytes written 0x.., an array being
// a run of them parted only by commas and white space; LVGL's palette and
// any bytes its rows are padded with are left out. Monoslate's own text (and
// a binary target's, TextTargetOf) is read as ParseCodeText reads it.
ParsedFrame ParseTargetText(std::string_view text, const FrameFormat& format, Target target);

// The text of one picture as the code area shows it and convert writes it:
// Monoslate's own (CodeAreaText), or the target's (TextTargetOf) with what
// comes before it (TargetPreamble) and a blank line.
std::string PictureText(
    const ConversionResult& result, std::string_view frameByteList, std::string_view name, const TargetText& text);

} // namespace monoslate

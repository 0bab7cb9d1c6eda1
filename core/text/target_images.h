#pragma once

#include "text/target_text.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace monoslate {

// One image a target's text declares: the frame, or the partial image.
struct TargetImage {
    bool partial = false;
    std::string constant; // its constants' prefix: "LOGO", "LOGO_PARTIAL"
    std::vector<std::string> arrays; // each plane's identifier: "logo", "logo_red"
    std::vector<std::span<const std::uint8_t>> planes;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The images a target's text of a conversion declares: the frame, and the
// partial image when there is one and the target draws images where they
// stand (not a copy of a whole buffer).
std::vector<TargetImage> TargetImages(const ConversionResult& result, std::string_view name, Target target);

// The identifier of an image's LVGL descriptor ("logo", "logo_partial"),
// and of the array of its data ("logo_map").
std::string LvglDescriptorName(const TargetImage& image);
std::string LvglMapName(const TargetImage& image);

// The statements that draw one image with the target's library, filled
// in, without comment marks; none for a target without a call.
std::vector<std::string> ImageCall(const TargetImage& image, const FrameFormat& format, const TargetText& text);

// `text` in upper case (ASCII).
std::string UpperCase(std::string_view text);

// Byte items "0x.., " in lines of twelve after `indent` (as wide as
// Monoslate's own lines of sixteen "0x..,"), each line ending
// in a comma and a line feed.
std::string ByteLines(std::span<const std::uint8_t> bytes, std::string_view indent);

} // namespace monoslate

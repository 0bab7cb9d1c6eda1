#pragma once

// Packing: a frame's pixels into its bytes, in the format's layout and
// planes; the partial image's bytes; and the pixels as the preview shows
// them.

#include "values/frame.h"
#include "values/partial_image.h"
#include "values/picture.h"
#include "values/planes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace monoslate {

// The pixels (the panel's size) in the format's layout.
Frame PackFrame(const FramePixels& pixels, const FrameFormat& format);

// The pixels of a frame's bytes; the inverse of PackFrame.
FramePixels UnpackFrame(const Frame& frame);

// The part of the panel a partial image of `picture` takes: the picture's
// rectangle, widened to whole bytes of the rows when the format says so.
Rect PartialRect(Rect picture, const FrameFormat& format);

// The pixels of `rect` as the partial image of a frame of `format`
// (PartialLayoutOf says which layout that is), with as many planes.
PartialImage PackPartial(const FramePixels& pixels, Rect rect, const FrameFormat& format);
// The same for a one-bit frame of `frameLayout`.
PartialImage PackPartial(const FramePixels& pixels, Rect rect, const BitmapLayout& frameLayout);

// The bytes one row of an image `width` pixels wide takes in a format of
// rows; and the stride LVGL 9 gives such a row aligned to `align` bytes (0
// or 1: none).
int RowBytes(const FrameFormat& format, int width);
int LvglStride(const FrameFormat& format, int width, int align);

// An LVGL indexed image's data (LVGL 8's INDEXED_1BIT and _2BIT, LVGL 9's
// I1 and I2) from one plane of rows, most significant bits first: the
// palette, the PreviewColour of the pixel each stored value stands for as
// B, G, R, A, then the rows, each taking `stride` bytes (its own, then
// white).
std::vector<std::uint8_t> LvglData(
    const FrameFormat& format, std::span<const std::uint8_t> rows, int width, int height, int stride);
// The rows of such data without its palette and the bytes past each row's
// own; none when the data is not that long.
std::optional<std::vector<std::uint8_t>> LvglRows(
    const FrameFormat& format, std::span<const std::uint8_t> data, int width, int height, int stride);

// How a pixel's value looks, opaque: black, white, the greys 0x555555 and
// 0xAAAAAA (85 and 170), or the accent colour.
std::uint32_t PreviewColour(const FrameFormat& format, std::uint8_t value);

// The pixels as a picture, each its PreviewColour (by default every pixel
// opaque black or white).
Picture PreviewOf(const FramePixels& pixels, const FrameFormat& format = {});

} // namespace monoslate

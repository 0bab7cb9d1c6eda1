// Adafruit GFX's drawBitmap loop (Adafruit_GFX.cpp, 1.12.6), which GxEPD2's
// display classes inherit: rows of (w + 7) / 8 bytes, the leftmost pixel in
// the most significant bit, a set bit drawn in `color`, a clear one in `bg`
// when there is one (bg < 0: none), each through the display's own pixel
// call.
#pragma once

#include <stdint.h>

template <typename Pixel>
void GfxDrawBitmap(
    int16_t x, int16_t y, const uint8_t* bitmap, int16_t w, int16_t h, uint16_t color, int bg, Pixel pixel)
{
    int16_t byteWidth = (w + 7) / 8;
    uint8_t b = 0;
    for (int16_t j = 0; j < h; j++, y++) {
        for (int16_t i = 0; i < w; i++) {
            if (i & 7)
                b <<= 1;
            else
                b = bitmap[j * byteWidth + i / 8];
            if (b & 0x80)
                pixel(x + i, y, color);
            else if (bg >= 0)
                pixel(x + i, y, static_cast<uint16_t>(bg));
        }
    }
}

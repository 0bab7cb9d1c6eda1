// GxEPD2 (1.6.9) as a display class draws: GxEPD2_BW, or GxEPD2_3C with
// THREE_COLOUR defined. Its buffers are rows of (WIDTH + 7) / 8 bytes, the
// leftmost pixel in bit 7, 1 white in the black plane and 1 "no colour" in
// the colour plane. drawBitmap is Adafruit GFX's (rows, MSB first, a set bit
// in `color`, a clear one in `bg` when given) over drawPixel: BW sets the
// bit for any colour but black; 3C first whitens the pixel in both planes,
// then clears the black bit for GxEPD_BLACK or the colour bit for
// GxEPD_RED and GxEPD_YELLOW. writeImage / drawImage send whole bytes to
// the controller's memory as GxEPD2_213_Z98c.cpp does: x rounded down to a
// multiple of 8, w up, rows of (w + 7) / 8 bytes from the bitmap, the black
// plane as it is (1 white), the colour plane with 0 the colour; a missing
// colour plane is no colour. The panel shows an accent over black.
#include "gfx_bitmap.h"
#include "panel.h"

#include <stdint.h>

#define GxEPD_BLACK 0x0000
#define GxEPD_WHITE 0xFFFF
#define GxEPD_RED 0xF800
#define GxEPD_YELLOW 0xFFE0

struct GxEpd2 {
    static const int stride = (PANEL_W + 7) / 8;
    uint8_t black[stride * PANEL_H];
    uint8_t colour[stride * PANEL_H];
    bool drawn[PANEL_H][PANEL_W] = {};

    GxEpd2()
    {
        for (uint8_t& b : black)
            b = 0xFF;
        for (uint8_t& b : colour)
            b = 0xFF;
    }

    void drawPixel(int16_t x, int16_t y, uint16_t color)
    {
        if (x < 0 || y < 0 || x >= PANEL_W || y >= PANEL_H)
            return;
        drawn[y][x] = true;
        const int i = x / 8 + y * stride;
        const uint8_t bit = static_cast<uint8_t>(1 << (7 - x % 8));
#ifdef THREE_COLOUR
        black[i] |= bit;
        colour[i] |= bit;
        if (color == GxEPD_WHITE)
            return;
        else if (color == GxEPD_BLACK)
            black[i] &= static_cast<uint8_t>(0xFF ^ bit);
        else if (color == GxEPD_RED || color == GxEPD_YELLOW)
            colour[i] &= static_cast<uint8_t>(0xFF ^ bit);
#else
        if (color)
            black[i] |= bit;
        else
            black[i] &= static_cast<uint8_t>(0xFF ^ bit);
#endif
    }

    void drawBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h, uint16_t color)
    {
        draw(x, y, bitmap, w, h, color, -1);
    }
    void drawBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h, uint16_t color, uint16_t bg)
    {
        draw(x, y, bitmap, w, h, color, bg);
    }

    void writeImage(const uint8_t* bitmap, const uint8_t* colourBitmap, int16_t x, int16_t y, int16_t w, int16_t h,
        bool invert, bool mirror_y, bool pgm)
    {
        (void)pgm;
        const int16_t wb = static_cast<int16_t>((w + 7) / 8);
        x = static_cast<int16_t>(x - x % 8);
        w = static_cast<int16_t>(wb * 8);
        for (int16_t i = 0; i < h; i++) {
            const int16_t row = mirror_y ? static_cast<int16_t>(h - 1 - i) : i;
            for (int16_t j = 0; j < wb; j++) {
                uint8_t b = 0xFF, c = 0xFF;
                if (bitmap) {
                    b = bitmap[j + row * wb];
                    if (invert)
                        b = static_cast<uint8_t>(~b);
                }
                if (colourBitmap) {
                    c = colourBitmap[j + row * wb];
                    if (invert)
                        c = static_cast<uint8_t>(~c);
                }
                const int column = x / 8 + j;
                const int line = y + i;
                if (column < 0 || column >= stride || line < 0 || line >= PANEL_H)
                    continue;
                black[column + line * stride] = b;
                colour[column + line * stride] = c;
                for (int k = 0; k < 8; ++k)
                    if (column * 8 + k < PANEL_W)
                        drawn[line][column * 8 + k] = true;
            }
        }
    }
    // GxEPD2_BW's and GxEPD2_3C's overloads: one plane, or two.
    void writeImage(const uint8_t bitmap[], int16_t x, int16_t y, int16_t w, int16_t h, bool invert = false,
        bool mirror_y = false, bool pgm = false)
    {
        writeImage(bitmap, nullptr, x, y, w, h, invert, mirror_y, pgm);
    }
    void writeImage(const uint8_t* b, const uint8_t* c, int16_t x, int16_t y, int16_t w, int16_t h)
    {
        writeImage(b, c, x, y, w, h, false, false, false);
    }
    void drawImage(const uint8_t bitmap[], int16_t x, int16_t y, int16_t w, int16_t h, bool invert = false,
        bool mirror_y = false, bool pgm = false)
    {
        writeImage(bitmap, nullptr, x, y, w, h, invert, mirror_y, pgm);
    }
    void drawImage(const uint8_t* b, const uint8_t* c, int16_t x, int16_t y, int16_t w, int16_t h, bool invert,
        bool mirror_y, bool pgm)
    {
        writeImage(b, c, x, y, w, h, invert, mirror_y, pgm);
    }
    void drawImage(const uint8_t* b, const uint8_t* c, int16_t x, int16_t y, int16_t w, int16_t h)
    {
        writeImage(b, c, x, y, w, h, false, false, false);
    }

private:
    void draw(int16_t x, int16_t y, const uint8_t* bitmap, int16_t w, int16_t h, uint16_t color, int bg)
    {
        GfxDrawBitmap(
            x, y, bitmap, w, h, color, bg, [this](int16_t px, int16_t py, uint16_t c) { drawPixel(px, py, c); });
    }
};

static GxEpd2 display;

static void show()
{
    for (int y = 0; y < PANEL_H; ++y) {
        for (int x = 0; x < PANEL_W; ++x) {
            const int i = x / 8 + y * GxEpd2::stride;
            const int bit = 7 - x % 8;
            const bool ink = !(display.black[i] >> bit & 1);
            const bool accent = !(display.colour[i] >> bit & 1);
            panel[y][x] = !display.drawn[y][x] ? '?' : accent ? 'R' : ink ? 'K' : 'W';
        }
    }
    show_panel();
}

// Adafruit GFX's bitmap calls, as Adafruit_GFX.cpp (1.12.6) draws them:
// drawBitmap reads rows of (w + 7) / 8 bytes, the leftmost pixel in the
// most significant bit, and draws a set bit in `color` (a clear one in `bg`
// when given, else not at all); drawXBitmap reads the leftmost pixel from
// the least significant bit. The colours are Adafruit_EPD's on e-paper and
// Adafruit_SSD1306's (1 lit) on an OLED (OLED defined).
#include "gfx_bitmap.h"
#include "panel.h"

#include <stdint.h>

#define PROGMEM
static inline uint8_t pgm_read_byte(const uint8_t* p)
{
    return *p;
}

enum { EPD_WHITE, EPD_BLACK, EPD_RED };
#define SSD1306_BLACK 0
#define SSD1306_WHITE 1

struct GfxDisplay {
    GfxDisplay() { panel_clear(); }

    static char look(uint16_t color)
    {
#ifdef OLED
        return color ? 'W' : 'K';
#else
        return color == EPD_WHITE ? 'W' : color == EPD_BLACK ? 'K' : color == EPD_RED ? 'R' : '!';
#endif
    }
    void writePixel(int16_t x, int16_t y, uint16_t color)
    {
        panel_set(x, y, look(color));
    }
    void fillRect(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t color)
    {
        for (int16_t j = 0; j < h; ++j)
            for (int16_t i = 0; i < w; ++i)
                writePixel(x + i, y + j, color);
    }

    // PROGMEM overloads (a const array) ...
    void drawBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h, uint16_t color)
    {
        draw(x, y, bitmap, w, h, color, -1);
    }
    void drawBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h, uint16_t color, uint16_t bg)
    {
        draw(x, y, bitmap, w, h, color, bg);
    }
    // ... and RAM ones (a non-const one): the same loop.
    void drawBitmap(int16_t x, int16_t y, uint8_t* bitmap, int16_t w, int16_t h, uint16_t color)
    {
        draw(x, y, bitmap, w, h, color, -1);
    }
    void drawBitmap(int16_t x, int16_t y, uint8_t* bitmap, int16_t w, int16_t h, uint16_t color, uint16_t bg)
    {
        draw(x, y, bitmap, w, h, color, bg);
    }
    void drawXBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h, uint16_t color)
    {
        int16_t byteWidth = (w + 7) / 8;
        uint8_t b = 0;
        for (int16_t j = 0; j < h; j++, y++) {
            for (int16_t i = 0; i < w; i++) {
                if (i & 7)
                    b >>= 1;
                else
                    b = pgm_read_byte(&bitmap[j * byteWidth + i / 8]);
                if (b & 0x01)
                    writePixel(x + i, y, color);
            }
        }
    }

private:
    void draw(int16_t x, int16_t y, const uint8_t* bitmap, int16_t w, int16_t h, uint16_t color, int bg)
    {
        GfxDrawBitmap(
            x, y, bitmap, w, h, color, bg, [this](int16_t px, int16_t py, uint16_t c) { writePixel(px, py, c); });
    }
};

static GfxDisplay display;

static void show()
{
    show_panel();
}

// u8g2's bitmap calls and its buffer, as u8g2_bitmap.c, u8g2_ll_hvline.c
// and u8g2.h draw them. The buffer is vertical_top_lsb: pages of eight rows,
// a page tile_width * 8 bytes, a byte a column with the top pixel in bit 0;
// a pixel drawn in colour 1 sets its bit. drawXBM reads rows of (w + 7) / 8
// bytes, the leftmost pixel in bit 0; drawBitmap reads rows of `cnt` bytes,
// the leftmost pixel in bit 7, cnt * 8 pixels. In the default (solid)
// bitmap mode a set bit is drawn in the draw colour (1) and a clear one in
// the other. An OLED lights a set bit; u8g2's e-paper drivers send every
// byte inverted to a controller whose 1 is white, so a set bit is black
// there (OLED defined or not).
#include "panel.h"

#include <stdint.h>
#include <string.h>

struct U8g2 {
    static const int tileWidth = (PANEL_W + 7) / 8;
    static const int pages = (PANEL_H + 7) / 8;
    uint8_t buffer[tileWidth * 8 * pages] = {};
    bool drawn[PANEL_H][PANEL_W] = {};
    uint8_t draw_color = 1;
    uint8_t bitmap_transparency = 0;

    void pixel(int x, int y, uint8_t color)
    {
        if (x < 0 || y < 0 || x >= PANEL_W || y >= PANEL_H)
            return;
        uint8_t mask = static_cast<uint8_t>(1u << (y & 7));
        uint8_t* ptr = buffer + (y & ~7) * tileWidth + x;
        if (color == 1)
            *ptr |= mask;
        else if (color == 0)
            *ptr &= static_cast<uint8_t>(~mask);
        else
            *ptr ^= mask;
        drawn[y][x] = true;
    }
    void drawHXBM(int x, int y, int len, const uint8_t* b)
    {
        uint8_t color = draw_color;
        uint8_t ncolor = color == 0 ? 1 : 0;
        uint8_t mask = 1;
        while (len > 0) {
            if (*b & mask)
                pixel(x, y, color);
            else if (bitmap_transparency == 0)
                pixel(x, y, ncolor);
            x++;
            mask <<= 1;
            if (mask == 0) {
                mask = 1;
                b++;
            }
            len--;
        }
    }
    void drawXBM(int x, int y, int w, int h, const uint8_t* bitmap)
    {
        int blen = (w + 7) >> 3;
        while (h > 0) {
            drawHXBM(x, y, w, bitmap);
            bitmap += blen;
            y++;
            h--;
        }
    }
    // Through u8x8_pgm_read, which on a host reads memory.
    void drawXBMP(int x, int y, int w, int h, const uint8_t* bitmap) { drawXBM(x, y, w, h, bitmap); }
    void drawHorizontalBitmap(int x, int y, int len, const uint8_t* b)
    {
        uint8_t color = draw_color;
        uint8_t ncolor = color == 0 ? 1 : 0;
        uint8_t mask = 128;
        while (len > 0) {
            if (*b & mask)
                pixel(x, y, color);
            else if (bitmap_transparency == 0)
                pixel(x, y, ncolor);
            x++;
            mask >>= 1;
            if (mask == 0) {
                mask = 128;
                b++;
            }
            len--;
        }
    }
    void drawBitmap(int x, int y, int cnt, int h, const uint8_t* bitmap)
    {
        int w = cnt * 8;
        while (h > 0) {
            drawHorizontalBitmap(x, y, w, bitmap);
            bitmap += cnt;
            y++;
            h--;
        }
    }
    // Whatever is copied into the buffer is drawn, all of it.
    uint8_t* getBufferPtr()
    {
        for (int y = 0; y < PANEL_H; ++y)
            for (int x = 0; x < PANEL_W; ++x)
                drawn[y][x] = true;
        return buffer;
    }
    void sendBuffer() {}
};

static U8g2 u8g2;

static void show()
{
    for (int y = 0; y < PANEL_H; ++y) {
        for (int x = 0; x < PANEL_W; ++x) {
            const bool set = u8g2.buffer[(y & ~7) * U8g2::tileWidth + x] >> (y & 7) & 1;
#ifdef OLED
            panel[y][x] = !u8g2.drawn[y][x] ? '?' : set ? 'W' : 'K';
#else
            panel[y][x] = !u8g2.drawn[y][x] ? '?' : set ? 'K' : 'W';
#endif
        }
    }
    show_panel();
}

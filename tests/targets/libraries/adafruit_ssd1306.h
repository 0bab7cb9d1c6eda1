// Adafruit_SSD1306's buffer, as Adafruit_SSD1306.cpp (2.5.16) lays it out:
// WIDTH * ((HEIGHT + 7) / 8) bytes, pages of eight rows from the top, a
// page WIDTH bytes, a byte a column with the top pixel in bit 0; 1 is lit.
#include "panel.h"

#include <stdint.h>
#include <string.h>

struct Ssd1306 {
    uint8_t buffer[PANEL_W * ((PANEL_H + 7) / 8)] = {};
    uint8_t* getBuffer() { return buffer; }
    void display() {}
};

static Ssd1306 display;

static void show()
{
    for (int y = 0; y < PANEL_H; ++y)
        for (int x = 0; x < PANEL_W; ++x)
            panel[y][x] = (display.buffer[x + (y / 8) * PANEL_W] >> (y & 7) & 1) ? 'W' : 'K';
    show_panel();
}

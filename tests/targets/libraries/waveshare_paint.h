/* Waveshare's paint code and drivers (e-Paper, RaspberryPi_JetsonNano/c/lib):
 * Paint_NewImage makes rows of (Width + 7) / 8 bytes (Scale 2);
 * Paint_SetScale(4) makes them (Width + 3) / 4; Paint_DrawBitMap copies
 * WidthByte * HeightByte bytes as they are. A driver sends one bit with
 * the leftmost pixel in bit 7, 1 white; four greys two bits a pixel, the
 * leftmost in bits 7-6, 3 white, 2 its lighter grey ("gray1"), 1 the
 * darker, 0 black; black, white and red a black image and a red (or yellow)
 * image, 0 ink in each, the colour over black. GREYS or ACCENT says which
 * form the panel takes. */
#include "panel.h"

#include <stdint.h>

typedef uint8_t UBYTE;
typedef uint16_t UWORD;
typedef uint32_t UDOUBLE;

#define WHITE 0xFF
#define BLACK 0x00
#define ROTATE_0 0

typedef struct {
    UBYTE* Image;
    UWORD WidthMemory, HeightMemory, Color, Rotate, WidthByte, HeightByte, Scale;
} PAINT;
static PAINT Paint;

static inline void Paint_NewImage(UBYTE* image, UWORD Width, UWORD Height, UWORD Rotate, UWORD Color)
{
    Paint.Image = image;
    Paint.WidthMemory = Width;
    Paint.HeightMemory = Height;
    Paint.Color = Color;
    Paint.Scale = 2;
    Paint.WidthByte = (Width % 8 == 0) ? (Width / 8) : (Width / 8 + 1);
    Paint.HeightByte = Height;
    Paint.Rotate = Rotate;
}

static inline void Paint_SetScale(UBYTE scale)
{
    if (scale == 4) {
        Paint.Scale = 4;
        Paint.WidthByte = (Paint.WidthMemory % 4 == 0) ? (Paint.WidthMemory / 4) : (Paint.WidthMemory / 4 + 1);
    }
}

static inline void Paint_DrawBitMap(const unsigned char* image_buffer)
{
    for (UDOUBLE y = 0; y < Paint.HeightByte; y++)
        for (UDOUBLE x = 0; x < Paint.WidthByte; x++) {
            UDOUBLE Addr = x + y * Paint.WidthByte;
            Paint.Image[Addr] = image_buffer[Addr];
        }
}

static UBYTE image[PANEL_H * ((PANEL_W + 3) / 4)];
static UBYTE black_image[PANEL_H * ((PANEL_W + 7) / 8)];
static UBYTE red_image[PANEL_H * ((PANEL_W + 7) / 8)];
static UBYTE yellow_image[PANEL_H * ((PANEL_W + 7) / 8)];

static void show(void)
{
    const int one = (PANEL_W + 7) / 8;
    for (int y = 0; y < PANEL_H; ++y) {
        for (int x = 0; x < PANEL_W; ++x) {
#if defined(GREYS)
            const int value = image[y * ((PANEL_W + 3) / 4) + x / 4] >> (6 - 2 * (x % 4)) & 3;
            panel[y][x] = "KDLW"[value];
#elif defined(ACCENT)
            const int bit = 7 - x % 8;
            const UBYTE* colour = ACCENT;
            const int ink = !(black_image[y * one + x / 8] >> bit & 1);
            const int accent = !(colour[y * one + x / 8] >> bit & 1);
            panel[y][x] = accent ? 'R' : ink ? 'K' : 'W';
#else
            panel[y][x] = (image[y * one + x / 8] >> (7 - x % 8) & 1) ? 'W' : 'K';
#endif
        }
    }
    show_panel();
}

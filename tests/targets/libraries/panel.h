/* The panel the library models draw on, PANEL_W x PANEL_H pixels, a
 * character a pixel: K black, W white (or lit), D dark grey, L light grey,
 * R the accent, ? never drawn. show_panel() prints it, a row a line. */
#ifndef MODEL_PANEL_INCLUDED
#define MODEL_PANEL_INCLUDED

#include <stdio.h>

#ifndef PANEL_W
#error "PANEL_W and PANEL_H give the panel's size"
#endif

static char panel[PANEL_H][PANEL_W];

static inline void panel_clear(void)
{
    for (int y = 0; y < PANEL_H; ++y)
        for (int x = 0; x < PANEL_W; ++x)
            panel[y][x] = '?';
}

/* Pixels off the panel are clipped, as every library clips them. */
static inline void panel_set(int x, int y, char pixel)
{
    if (x >= 0 && y >= 0 && x < PANEL_W && y < PANEL_H)
        panel[y][x] = pixel;
}

static inline void show_panel(void)
{
    for (int y = 0; y < PANEL_H; ++y)
        printf("%.*s\n", PANEL_W, panel[y]);
}

#endif

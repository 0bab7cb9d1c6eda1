/* Checks one byte of each array of frames.h and the partial sizes: a white
 * 180 x 120 picture and a black 90 x 60 one, both centred on black. */
#include "frames.h"

#include <stdio.h>

static int failures = 0;

static void check(int ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "frames_check: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    /* One frame byte holds 8 pixels of a column; byte 30 * (359 - x) + y / 8.
     * Pixel (180, 120) lies inside both pictures; (0, 0) in the margin.
     * In the partial image bit 1 is black. */
    const unsigned char margin = INVERTED ? 0xFF : 0x00;
    const unsigned char inside = INVERTED ? 0x00 : 0xFF;
    check(gwhite[30 * (359 - 180) + 120 / 8] == inside, "the white picture's frame is white");
    check(gwhite[30 * 359] == margin, "the white picture's margin is black");
    check(gPartial_white[0] == margin, "the white partial image is white");
    check(gblack[30 * (359 - 180) + 120 / 8] == margin, "the black picture's frame is black");
    check(gPartial_black[0] == inside, "the black partial image is black");
    check(white_Partial_width == 180 && white_Partial_height == 120 && white_Partial_length == 2700,
        "the white picture's partial size");
    check(black_Partial_width == 90 && black_Partial_height == 60 && black_Partial_length == 675,
        "the black picture's partial size");
    if (failures == 0)
        printf("frames_check: all arrays as expected\n");
    return failures == 0 ? 0 : 1;
}

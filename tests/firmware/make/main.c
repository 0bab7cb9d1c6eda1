/*
 * Returns the number of failed checks, so an exit status of zero means both frames, their size
 * names and the counts from show() came out as expected.
 */
#include "black.h"
#include "white.h"

#include <stdio.h>

unsigned show(const unsigned char* frame);

int main(void)
{
    /* Pixel (180, 120): inside both pictures, centred on black. */
    const unsigned inside = 30 * (359 - 180) + 120 / 8;
    int failures = (gwhite[inside] != 0xFF) + (gblack[inside] != 0x00);
    failures += WHITE_PARTIAL_LENGTH != white_Partial_length || BLACK_PARTIAL_WIDTH != 90;
    failures += show(gwhite) == show(gblack);
    printf("badge: %s\n", failures == 0 ? "frames as expected" : "wrong frames");
    return failures;
}

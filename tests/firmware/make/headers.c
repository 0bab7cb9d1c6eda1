/* One defining header per picture, both in one file: their sizes take the
 * pictures' names, so they do not clash. */
#include "black.h"
#include "white.h"

#include <stdio.h>

int main(void)
{
    const int ok = white_Partial_width == 180 && black_Partial_width == 90 && gwhite[30 * (359 - 180) + 15] == 0xFF;
    printf("badge-headers: %s\n", ok ? "frames as expected" : "wrong frames");
    return ok ? 0 : 1;
}

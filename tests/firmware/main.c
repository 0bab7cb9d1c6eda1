/* Checks the frames through the three files that use them: a white
 * 180 x 120 picture and a black 90 x 60 one, both centred on black. */
#include "frames.h"

#include "users.h"

/* The sizes are compile-time constants. */
_Static_assert(WHITE_PARTIAL_WIDTH == 180, "the white picture is 180 pixels wide");
_Static_assert(BLACK_LENGTH == 10800, "a frame is 10,800 bytes");

int main(void)
{
    int failures = 0;
    /* Pixel (180, 120) lies inside both pictures: byte 30 * (359 - 180) + 120 / 8. */
    failures += panel_byte(gwhite, 30 * (359 - 180) + 120 / 8) != 0xFF;
    failures += panel_byte(gblack, 30 * (359 - 180) + 120 / 8) != 0x00;
    failures += status_partial_sizes() != 180u * 120u + 90u * 60u;
    failures += overlay_first_partial_byte() != 0xFF; /* bit 1 is black in a partial image */
    failures += gPartial_white[0] != 0x00;
    return failures;
}

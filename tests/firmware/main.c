/* Checks the frames through the three files that use them: a white
 * 180 x 120 picture and a black 90 x 60 one, both centred on black; and a
 * red and a mid-grey 90 x 60 picture, centred on black, as a black, white
 * and red frame and as a four-grey frame. */
#include "frames.h"
#include "grey.h"
#include "red.h"

#include "users.h"

/* The sizes are compile-time constants. */
_Static_assert(WHITE_PARTIAL_WIDTH == 180, "the white picture is 180 pixels wide");
_Static_assert(BLACK_LENGTH == 10800, "a frame is 10,800 bytes");
_Static_assert(RED_LENGTH == 10800, "each plane of a red frame is 10,800 bytes");
_Static_assert(GREY_LENGTH == 21600, "a four-grey frame is two bits a pixel");

int main(void)
{
    int failures = 0;
    /* Pixel (180, 120) lies inside both pictures: byte 30 * (359 - 180) + 120 / 8. */
    failures += panel_byte(gwhite, 30 * (359 - 180) + 120 / 8) != 0xFF;
    failures += panel_byte(gblack, 30 * (359 - 180) + 120 / 8) != 0x00;
    failures += status_partial_sizes() != 180u * 120u + 90u * 60u;
    failures += overlay_first_partial_byte() != 0xFF; /* bit 1 is black in a partial image */
    failures += gPartial_white[0] != 0x00;
    /* Red is white in the black and white plane and set in the red one. */
    failures += panel_byte(gred, 30 * (359 - 180) + 120 / 8) != 0xFF;
    failures += panel_byte(gred_red, 30 * (359 - 180) + 120 / 8) != 0xFF;
    failures += panel_byte(gred_red, 0) != 0x00;
    /* Grey 128 is light grey, 10 in each of a byte's four pixels: byte
     * 60 * (359 - 180) + 120 / 4. */
    failures += panel_byte(ggrey, 60 * (359 - 180) + 120 / 4) != 0xAA;
    return failures;
}

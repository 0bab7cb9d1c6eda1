/* Checks the frames through the three files that use them: a white
 * 180 x 120 picture and a black 90 x 60 one, both centred on black; and a
 * red and a mid-grey 90 x 60 picture, centred on black, as a black, white
 * and red frame and as a four-grey frame. */
#include "epaper.h"
#include "frames.h"
#include "grey.h"
#include "oled.h"
#include "red.h"

#include "users.h"

/* The sizes are compile-time constants. */
_Static_assert(WHITE_PARTIAL_WIDTH == 180, "the white picture is 180 pixels wide");
_Static_assert(BLACK_LENGTH == 10800, "a frame is 10,800 bytes");
_Static_assert(RED_LENGTH == 10800, "each plane of a red frame is 10,800 bytes");
_Static_assert(GREY_LENGTH == 21600, "a four-grey frame is two bits a pixel");
/* drawXBM's rows are whole bytes; writeImage's partial image starts and ends
 * on whole bytes, around the picture at x 135 to 224. */
_Static_assert(OLED_LOGO_WIDTH == 128 && OLED_LOGO_LENGTH == 16 * 64, "u8g2-xbm's frame is 128 x 64");
_Static_assert(OLED_LOGO_PARTIAL_WIDTH == 48 && OLED_LOGO_PARTIAL_LENGTH == 6 * 32, "u8g2-xbm's picture, fitted and halved");
_Static_assert(EPAPER_LOGO_PARTIAL_X == 128 && EPAPER_LOGO_PARTIAL_WIDTH == 104, "writeImage's x and w");
_Static_assert(EPAPER_LOGO_LENGTH == 45 * 240, "gxepd2-image's frame is rows of 45 bytes");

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
    /* On the OLED the white picture is lit (1) over a dark panel. */
    failures += panel_byte(oled_logo, 0) != 0xFF;
    failures += panel_byte(oled_logo, 63 * 16) != 0x00;
    /* GxEPD2 takes 1 as white in the black plane and 0 as red in the colour
     * plane: the red picture around (180, 120), byte 120 * 45 + 180 / 8, is
     * white and red; the black margin is black and no colour. */
    failures += panel_byte(epaper_logo, 120 * 45 + 180 / 8) != 0xFF;
    failures += panel_byte(epaper_logo_red, 120 * 45 + 180 / 8) != 0x00;
    failures += panel_byte(epaper_logo, 0) != 0x00 || panel_byte(epaper_logo_red, 0) != 0xFF;
    return failures;
}

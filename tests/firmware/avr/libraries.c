/* An ATmega328P that reads frames written for library calls from flash,
 * as the calls read them: a u8g2-xbm frame for drawXBMP and a gxepd2-image
 * black, white and red frame for writeImage's pgm, both --progmem. */
#include <avr/io.h>
#include <avr/pgmspace.h>

#include "epaper.h"
#include "oled.h"

int main(void)
{
    uint8_t sum = 0;
    for (uint16_t i = 0; i < sizeof oled; ++i)
        sum = (uint8_t)(sum + pgm_read_byte(&oled[i]));
    for (uint16_t i = 0; i < sizeof epaper; ++i)
        sum = (uint8_t)(sum ^ pgm_read_byte(&epaper[i]) ^ pgm_read_byte(&epaper_red[i]));
    for (uint16_t i = 0; i < sizeof epaper_partial; ++i)
        sum = (uint8_t)(sum + pgm_read_byte(&epaper_partial_red[i]));
    PORTB = sum;
    for (;;) {
    }
}

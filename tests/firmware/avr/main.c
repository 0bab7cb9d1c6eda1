/* An ATmega328P (32 KiB of flash, 2 KiB of RAM) that reads a frame and its
 * partial image from flash: logo.h comes from convert --header --progmem. */
#include <avr/io.h>
#include <avr/pgmspace.h>

#include "logo.h"

int main(void)
{
    uint8_t sum = 0;
    for (uint16_t i = 0; i < sizeof glogo; ++i)
        sum = (uint8_t)(sum + pgm_read_byte(&glogo[i]));
    for (uint16_t i = 0; i < Image_4_Partial_length; ++i)
        sum = (uint8_t)(sum ^ pgm_read_byte(&gPartial_logo[i]));
    PORTB = sum;
    for (;;) {
    }
}

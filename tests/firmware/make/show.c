/* Another file that includes the same header: the frame is defined once. */
#include "white.h"

unsigned show(const unsigned char* frame)
{
    unsigned lit = 0;
    for (unsigned i = 0; i < WHITE_LENGTH; ++i)
        lit += frame[i] == 0xFF;
    return lit;
}

/* A second C file that includes the frames' header. */
#include "frames.h"

#include "users.h"

static unsigned char line[WHITE_PARTIAL_LENGTH / WHITE_PARTIAL_HEIGHT];

unsigned char panel_byte(const unsigned char* frame, unsigned index)
{
    line[0] = frame[index];
    return line[0];
}

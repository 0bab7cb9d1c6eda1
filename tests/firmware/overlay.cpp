// A C++ file that includes the frames' header: the arrays are the C
// definitions, not copies of its own.
#include "frames.h"

#include "users.h"

static_assert(BLACK_PARTIAL_LENGTH == 675, "90 x 60 pixels, eight a byte");

namespace {

unsigned char buffer[BLACK_PARTIAL_LENGTH];

} // namespace

unsigned char overlay_first_partial_byte(void)
{
    buffer[0] = gPartial_black[0];
    return buffer[0];
}

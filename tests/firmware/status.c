/* A third C file: the sizes as variables, as firmware reads them at run time. */
#include "frames.h"

#include "users.h"

unsigned long status_partial_sizes(void)
{
    return (unsigned long)white_Partial_width * white_Partial_height
        + (unsigned long)black_Partial_width * black_Partial_height;
}

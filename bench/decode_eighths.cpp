// Prints the DCT scale monoslate-cli decodes a JPEG of this size at, as
// djpeg's -scale takes it: decode_eighths WIDTH HEIGHT [PANEL_WIDTH
// PANEL_HEIGHT] → "3/8". For compare.sh, so that djpeg's floor decodes as
// much as Monoslate does.
#include "read/jpeg_decoder.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: decode_eighths WIDTH HEIGHT [PANEL_WIDTH PANEL_HEIGHT]\n");
        return 2;
    }
    const monoslate::Size size{std::atoi(argv[1]), std::atoi(argv[2])};
    monoslate::ReadTarget target;
    if (argc == 5)
        target.panel = {std::atoi(argv[3]), std::atoi(argv[4])};
    std::printf("%d/8\n", monoslate::JpegDecodeEighths(size, target));
    return 0;
}

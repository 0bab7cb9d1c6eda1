// Prints the DCT scale monoslate-cli decodes a JPEG of this size at, as
// djpeg's -scale takes it: decode_eighths WIDTH HEIGHT → "3/8". For
// compare.sh, so that djpeg's floor decodes as much as Monoslate does.
#include "jpeg_decoder.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: decode_eighths WIDTH HEIGHT\n");
        return 2;
    }
    const monoslate::Size size{std::atoi(argv[1]), std::atoi(argv[2])};
    std::printf("%d/8\n", monoslate::JpegDecodeEighths(size));
    return 0;
}

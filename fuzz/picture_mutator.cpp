// libFuzzer's mutations, then repairs that let them reach the decoders'
// checks: most mutated PNG chunks would otherwise die on their checksums, and
// a mutated signature on content sniffing.
#include "picture_mutator.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};

std::uint32_t bigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Recomputes the checksum of every whole chunk; lengths are left as they are,
// so lying ones are explored too.
void repairChunkChecksums(std::uint8_t* png, std::size_t size)
{
    std::size_t at = sizeof kPng;
    while (at + 12 <= size) {
        const std::uint32_t length = bigEndian(png + at);
        if (length > size - at - 12)
            return;
        const std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, png + at + 4, length + 4));
        std::uint8_t* out = png + at + 8 + length;
        out[0] = std::uint8_t(crc >> 24);
        out[1] = std::uint8_t(crc >> 16);
        out[2] = std::uint8_t(crc >> 8);
        out[3] = std::uint8_t(crc);
        at += 12 + length;
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int)
{
    const bool wasPng
        = size >= kPictureFuzzHeader + sizeof kPng && std::memcmp(data + kPictureFuzzHeader, kPng, sizeof kPng) == 0;
    const bool wasJpeg
        = size >= kPictureFuzzHeader + sizeof kJpeg && std::memcmp(data + kPictureFuzzHeader, kJpeg, sizeof kJpeg) == 0;
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (size < kPictureFuzzHeader + sizeof kPng)
        return size;
    std::uint8_t* picture = data + kPictureFuzzHeader;
    if (wasPng) {
        std::memcpy(picture, kPng, sizeof kPng);
        repairChunkChecksums(picture, size - kPictureFuzzHeader);
    } else if (wasJpeg) {
        std::memcpy(picture, kJpeg, sizeof kJpeg);
    }
    return size;
}

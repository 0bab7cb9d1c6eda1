#include "picture_file.h"

#include "jpeg_decoder.h"
#include "picture_open.h"
#include "png_decoder.h"

namespace monoslate {

PictureReadResult ReadPicture(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return {std::nullopt, "is empty"};
    switch (KindOfPicture(bytes)) {
    case PictureKind::Jpeg: return DecodeJpeg(bytes);
    case PictureKind::Png: return DecodePng(bytes);
    case PictureKind::None: break;
    }
    return {std::nullopt, "is not a JPEG or PNG picture"};
}

PictureReadResult ReadPictureFile(const std::string& path)
{
    const OpenedPicture opened = OpenPictureFile(path);
    if (!opened.ok())
        return {std::nullopt, opened.error()};
    return opened.kind() == PictureKind::Jpeg ? DecodeJpegFile(opened.fd()) : DecodePngFile(opened.fd());
}

} // namespace monoslate

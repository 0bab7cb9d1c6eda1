#include "read/read.h"

#include "read/jpeg_decoder.h"
#include "read/picture_open.h"
#include "read/png_decoder.h"
#include "values/placement.h"

namespace monoslate {

Result<SourcePicture> ReadPicture(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    if (bytes.empty())
        return Failure{"is empty"};
    switch (KindOfPicture(bytes)) {
    case PictureKind::Jpeg: return DecodeJpeg(bytes, target);
    case PictureKind::Png: return DecodePng(bytes, target);
    case PictureKind::None: break;
    }
    return Failure{"is not a JPEG or PNG picture"};
}

Result<SourcePicture> ReadPictureFile(const std::string& path, const ReadTarget& target)
{
    const Result<OpenedPicture> opened = OpenPictureFile(path);
    if (!opened)
        return Failure{opened.error()};
    return opened->kind() == PictureKind::Jpeg ? DecodeJpegFile(opened->fd(), target)
                                               : DecodePngFile(opened->fd(), target);
}

bool NeedsRereading(const SourcePicture& picture, const ReadTarget& target)
{
    return picture.readFor && *picture.readFor != target
        && LargestPlacement(picture.size, picture.readFor->panel, picture.readFor->turn)
        != LargestPlacement(picture.size, target.panel, target.turn);
}

} // namespace monoslate

/*
 * Chooses a decoder by content, for bytes in memory or for a file, and tells when a picture has to
 * be decoded again for another target.
 */
#include "picture_file.h"

#include "jpeg_decoder.h"
#include "picture_open.h"
#include "placement.h"
#include "png_decoder.h"

namespace monoslate {

PictureReadResult ReadPicture(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    if (bytes.empty())
        return {std::nullopt, "is empty"};
    switch (KindOfPicture(bytes)) {
    case PictureKind::Jpeg: return DecodeJpeg(bytes, target);
    case PictureKind::Png: return DecodePng(bytes, target);
    case PictureKind::None: break;
    }
    return {std::nullopt, "is not a JPEG or PNG picture"};
}

PictureReadResult ReadPictureFile(const std::string& path, const ReadTarget& target)
{
    const OpenedPicture opened = OpenPictureFile(path);
    if (!opened.ok())
        return {std::nullopt, opened.error()};
    // An opened picture that is ok has kind Jpeg or Png, so two branches suffice. `opened` keeps
    // the descriptor open until the decoder returns.
    return opened.kind() == PictureKind::Jpeg ? DecodeJpegFile(opened.fd(), target)
                                              : DecodePngFile(opened.fd(), target);
}

bool NeedsRereading(const SourcePicture& picture, const ReadTarget& target)
{
    // A different target alone is not enough: the largest placement must change too. Without a
    // recorded readFor the answer is false.
    return picture.readFor && *picture.readFor != target
        && LargestPlacement(picture.size, picture.readFor->panel, picture.readFor->turn)
        != LargestPlacement(picture.size, target.panel, target.turn);
}

} // namespace monoslate

#pragma once

#include "conversion.h"

#include <QString>
#include <QStringView>

namespace monoslate {

// The text that follows a frame's declaration when the conversion made a
// partial image: the partial array "Partial_<name>" and the three uint16_t
// declarations of its width, height and length, each line ending in a line
// feed. Firmware built against earlier output expects the identifiers to keep
// the prefix Image_4 whatever the frame's name is.
QString PartialBlock(const PartialImage& partial, QStringView partialByteList, QStringView name);

// The whole code-area text of a conversion stored under `name`: the frame's
// declaration and, when there is a partial image, a line feed and its block.
QString CodeAreaText(const ConversionResult& result, QStringView name);

// The last index of the array that a conversion declares last: the partial
// image's when there is one, otherwise the frame's.
qint64 LastDeclaredIndex(const ConversionResult& result);

} // namespace monoslate

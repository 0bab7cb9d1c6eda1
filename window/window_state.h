#pragma once

#include "image_library.h"
#include "values/source_picture.h"

#include <optional>

namespace monoslate {

// Everything the window remembers while it runs, with its construction values.
struct WindowState {
    // Image names to frame text: the samples, then converted pictures.
    ImageLibrary Images;
    // Lowered only while a handler writes its final text into the code area,
    // so that write is not parsed again.
    bool RefreshTaData = true;
    // The most recent picture dropped (a file or picture data), as read.
    std::optional<SourcePicture> LastPicture;
    // The image that LastPicture made, into which the option controls
    // convert it again.
    QString LastEntry;
    // Where LastPicture came from, as the status line names it: the file's
    // name, or "the dropped picture" or "the pasted picture".
    QString LastSource;
    // Where LastPicture can be read again, for another panel or turn.
    PictureOrigin LastOrigin;
    // Raised only while a file or text drop converts: store a new image.
    bool IsDrop = false;
    // The last index of the array the latest conversion declared last.
    qint64 LastIndex = 0;
};

} // namespace monoslate

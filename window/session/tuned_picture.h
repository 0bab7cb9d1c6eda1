#pragma once

#include "drops/picture_data.h"
#include "values/settings.h"
#include "values/source_picture.h"
#include "values/target.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace monoslate {

// Where a picture can be read again: its file (the system's name for it), or
// the picture data it came as. A picture is read for a panel and a turn; for
// another that needs more of it, it is read again.
struct PictureOrigin {
    QByteArray file;
    std::shared_ptr<const PictureData> data;

    bool known() const { return !file.isEmpty() || data; }
};

// What the window keeps of a picture it converted, so that the picture can
// be tuned again: the picture as read (reduced, as the reader leaves it, to
// what the largest placement needs; an animation with its frames), where it
// came from, the options of its last conversion, that conversion's log, the
// target its code is for and the frame it converted.
struct PictureConversion {
    SourcePicture picture;
    ConversionSettings settings;
    QStringList log;
    QString source; // where the picture came from: a file's name, or "the dropped picture"
    PictureOrigin origin;
    TargetChoice target{}; // the library call its code was written for
    int frame = 0; // an animation's frame converted, from 0
};

} // namespace monoslate

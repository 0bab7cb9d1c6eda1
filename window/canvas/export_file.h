#pragma once

#include "values/result.h"

#include <QString>

#include <string>

namespace monoslate {

// The file a dragged frame is written to: the image's name ("Image_5.png"),
// each character but ASCII letters, digits, "_" and "-" an underscore;
// "Frame.png" for a frame of no image.
QString ExportFileName(const QString& image);

// Writes a PNG file's bytes under `name` in `folder`, a folder that other
// users may share (the system's temporary folder). The PNG goes into a new,
// exclusively created file of a random name first, which is then renamed
// onto `name`: the user's own earlier export, or a link planted under that
// name, is replaced, never written through; another user's file, a folder, a
// FIFO or a device holding the name stops the export. Gives the file's
// path; nothing is left behind when anything fails.
Result<QString> ExportPicture(const std::string& png, const QString& folder, const QString& name);

} // namespace monoslate

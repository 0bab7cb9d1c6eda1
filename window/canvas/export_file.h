#pragma once

#include "values/result.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace monoslate {

// "File_" and the local date and time, "yyyy-MM-dd HH-mm-ss", and ".png".
QString ExportFileName(const QDateTime& when);

// Writes a PNG file's bytes under `name` in `folder`, a folder that other
// users may share (the system's temporary folder). The PNG goes into a new,
// exclusively created file of a random name first, which is then renamed
// onto `name`: the user's own earlier export, or a link planted under that
// name, is replaced, never written through; another user's file, a folder, a
// FIFO or a device holding the name stops the export. Gives the file's
// path; nothing is left behind when anything fails.
Result<QString> ExportPicture(const std::string& png, const QString& folder, const QString& name);

} // namespace monoslate

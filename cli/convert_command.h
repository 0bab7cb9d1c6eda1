#pragma once

#include <QString>
#include <QStringList>

namespace monoslate::cli {

// monoslate-cli convert [options] PICTURE: the code-area text of a file drop.
int RunConvert(const QStringList& args);

// An image name made from a file name: its base name with every character
// other than an ASCII letter, digit or underscore replaced by "_".
QString ImageNameFromFile(const QString& path);

} // namespace monoslate::cli

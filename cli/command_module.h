#pragma once

#include <QStringList>

namespace monoslate::cli {

// The commands live in a module of their own, which links the picture code
// (QtGui and the libraries it brings). The front loads it only to run a
// command, so "--version", "--help" and usage errors start in a fraction of
// the time. Returns the command's exit code; `args` starts with the program.
int RunCommandModule(const QStringList& args);

} // namespace monoslate::cli

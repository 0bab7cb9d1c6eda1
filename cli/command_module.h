#pragma once

#include <QFunctionPointer>

namespace monoslate::cli {

// The commands live in a module of their own, which links the picture code
// (QtGui and the thirty-odd libraries it brings). The front loads it only to
// run a command, so "--version", "--help" and usage errors start in a
// fraction of the time, and a JPEG can be decoded while it loads. Returns
// the module's function of that name, or prints why it cannot and returns
// nothing.
QFunctionPointer ResolveCommand(const char* symbol);

} // namespace monoslate::cli

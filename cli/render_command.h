#pragma once

#include <QStringList>

namespace monoslate::cli {

// monoslate-cli render -o FILE [TEXT]: the preview of frame text as PNG.
int RunRender(const QStringList& args);

} // namespace monoslate::cli

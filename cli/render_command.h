#pragma once

#include <string>
#include <vector>

namespace monoslate::cli {

// monoslate-cli render -o FILE [TEXT]: the preview of frame text as PNG.
int RunRender(const std::vector<std::string>& args);

} // namespace monoslate::cli

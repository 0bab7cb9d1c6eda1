#pragma once

#include <string>
#include <vector>

namespace monoslate::cli {

// monoslate-cli convert [options] PICTURE: the code-area text of a file drop.
int RunConvert(const std::vector<std::string>& args);

} // namespace monoslate::cli

#pragma once

#include <string>
#include <vector>

namespace monoslate::cli {

// monoslate-cli targets: each target's name and what it is for, a line
// each. `args` starts with the program.
int RunTargets(const std::vector<std::string>& args);

} // namespace monoslate::cli

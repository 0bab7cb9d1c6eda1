#pragma once

namespace monoslate {

// How soon a change reaches what is out of view: at once, or, for a step of
// a control the user is moving (a slider drag), when the steps pause.
enum class Pace { Now, Live };

} // namespace monoslate

#pragma once

#include <QString>

namespace monoslate {

// The built-in vocabulary cards: Approach, Captivating and Exit.
inline constexpr int kSampleCount = 3;

// Sample `number` (1 to 3) as frame text in the sample layout: sixteen items
// a line, each line two spaces and the items joined by ", ".
QString SampleFrameText(int number);

} // namespace monoslate

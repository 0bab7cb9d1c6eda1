#pragma once

namespace monoslate {

// On Linux, Qt gives a popup's accessible name as its current value, so a
// screen reader says "None (threshold)" where it should say "Dither". Once
// this is called, a popup with an accessible name of its own is read by that
// name, its choice as its value (a popup without one as Qt reads it).
void NamePopupsByTheirLabels();

} // namespace monoslate

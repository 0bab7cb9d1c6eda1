#pragma once

#include <memory>

namespace monoslate {

class Window1;

// Monoslate's start-up, step by step. main() runs them in this order; tests
// run the same steps.

// Declares the accepted picture file type; before the application object exists.
void _InitFileTypes();

// Sets the version data (1.0.0) and gives the application its one menu bar.
// The application object must exist.
void _NewAppInstance();

// Creates and shows the one window, with the shared menu bar, at the size
// and canvas zoom it had when the application last quit, within the screen;
// showing it runs its opening handler.
std::unique_ptr<Window1> _MakeDefaultView();

} // namespace monoslate

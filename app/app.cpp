/*
 * Passes argc on by reference, so Qt can lower the caller's count.
 */
#include "app.h"

namespace monoslate {

App::App(int& argc, char** argv) : QApplication(argc, argv) {}

} // namespace monoslate

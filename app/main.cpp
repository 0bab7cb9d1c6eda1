// Monoslate's start-up: declare the accepted picture type, make the
// application and its one menu bar, open the window, run.
#include "app.h"
#include "startup.h"
#include "window1.h"

#include <cstdio>

using namespace monoslate;

namespace {

// Qt's own report of a missing display is several lines of plugin detail and
// an abort; say it plainly instead.
bool displayMissing()
{
#if defined(Q_OS_LINUX)
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    if (displayMissing()) {
        std::fprintf(stderr,
            "monoslate: no display found; set QT_QPA_PLATFORM=offscreen to run without one, "
            "or use monoslate-cli for headless conversion.\n");
        return 1;
    }
    _InitFileTypes();
    App app(argc, argv);
    App::setDesktopFileName(QStringLiteral("monoslate"));
    _NewAppInstance();
    const std::unique_ptr<Window1> window = _MakeDefaultView();
    return App::exec();
}

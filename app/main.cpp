// Monoslate's start-up: declare the accepted picture type, make the
// application and its one menu bar, open the window, convert the pictures
// named on the command line, run.
#include "app.h"
#include "command_line.h"
#include "startup.h"
#include "window1.h"

#include <cstdio>
#include <cstring>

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
    // Help and version need no display; Qt's own options (-platform, …) are
    // known only once the application exists, so pictures are read later.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == u"-h" || argument == u"--help" || argument == u"-v" || argument == u"--version") {
            std::fputs(qPrintable(ParseStartupArguments({argument}).text), stdout);
            return 0;
        }
    }
    if (displayMissing()) {
        std::fprintf(stderr,
            "monoslate: no display found; set QT_QPA_PLATFORM=offscreen to run without one, "
            "or use monoslate-cli for headless conversion.\n");
        return 1;
    }
    _InitFileTypes();
    App app(argc, argv);
    App::setDesktopFileName(QStringLiteral("org.monoslate.Monoslate"));
    const StartupRequest request = ParseStartupArguments(QCoreApplication::arguments().mid(1));
    if (request.kind == StartupRequest::Kind::UsageError) {
        std::fputs(qPrintable(request.text), stderr);
        return 2;
    }
    _NewAppInstance();
    const std::unique_ptr<Window1> window = _MakeDefaultView();
    window->OpenPictureFiles(request.pictures);
    return App::exec();
}

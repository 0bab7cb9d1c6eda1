// Monoslate's start-up: declare the accepted picture type, make the
// application and its one menu bar, open the window, convert the pictures
// named on the command line, run.
#include "app.h"
#include "command_line.h"
#include "startup.h"
#include "window1.h"

#include <QList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

using namespace monoslate;

namespace {

// Qt's own report of a missing display is several lines of plugin detail and
// an abort; say it plainly instead.
const char kNoDisplay[] = "monoslate: no display found; set QT_QPA_PLATFORM=offscreen to run without one, "
                          "or use monoslate-cli for headless conversion.\n";

bool displayMissing()
{
#if defined(Q_OS_LINUX)
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// While the application object is made, Qt's messages are held back: a
// display that is named but cannot be opened (a stale DISPLAY over ssh) ends
// in Qt's fatal message and an abort, which becomes the same plain message
// as no display at all, and exit code 1. Otherwise the held messages go out
// as usual once it is made.
QtMessageHandler g_usual = nullptr;
QList<std::tuple<QtMsgType, QString, QString>> g_held;

void holdMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    g_held.append({type, QString::fromUtf8(context.category), message});
}

void releaseMessages()
{
    qInstallMessageHandler(g_usual);
    for (const auto& [type, category, message] : std::as_const(g_held)) {
        const QByteArray name = category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, name.constData());
        qt_message_output(type, context, message);
    }
    g_held.clear();
}

} // namespace

int main(int argc, char* argv[])
{
    // Help and version need no display; Qt's own options (-platform, …) are
    // known only once the application exists, so pictures are read later.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version") {
            std::fputs(qPrintable(ParseStartupArguments({argument}).text), stdout);
            return 0;
        }
    }
    if (displayMissing()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    _InitFileTypes();
    g_usual = qInstallMessageHandler(holdMessages);
    App app(argc, argv);
    releaseMessages();
    App::setDesktopFileName(QStringLiteral("org.monoslate.Monoslate"));
    // The application object took Qt's own options out of argv; the rest
    // are read as the system gave them, so a file name that is not UTF-8
    // still names its file.
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const StartupRequest request = ParseStartupArguments(arguments);
    if (request.kind == StartupRequest::Kind::UsageError) {
        std::fputs(qPrintable(request.text), stderr);
        return 2;
    }
    _NewAppInstance();
    const std::unique_ptr<Window1> window = _MakeDefaultView();
    window->OpenPictureFiles(request.pictures);
    return App::exec();
}

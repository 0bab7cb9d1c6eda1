#include "startup.h"

#include "file_type_group.h"
#include "main_menu_bar.h"
#include "window1.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>

namespace monoslate {

void _InitFileTypes()
{
    FileTypeGroup1::_Initialize();
}

void _NewAppInstance()
{
    QCoreApplication::setApplicationName(QStringLiteral("Monoslate"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MONOSLATE_VERSION));
    // Created here, before any window, and shared: the window shows this one.
    MainMenuBar::shared();
}

namespace {

// The window's size and the canvas's zoom, kept between runs in the
// user's settings.
const QString kWindowSize = QStringLiteral("window/size");
const QString kCanvasZoom = QStringLiteral("canvas/zoom");

// ~/.config/Monoslate/view.ini
std::unique_ptr<QSettings> keptView()
{
    return std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Monoslate"), QStringLiteral("view"));
}

// Before it is shown: no larger than the free part of the screen it opens
// on, with room for a title bar, which the window manager adds only once it
// is shown (its opening then moves it up to show its bottom where needed).
void fitToScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    constexpr int kTitleBar = 32;
    const QSize free = screen->availableGeometry().size() - QSize(0, kTitleBar);
    window->resize(window->size().boundedTo(free).expandedTo(window->minimumSize()));
}

} // namespace

std::unique_ptr<Window1> _MakeDefaultView()
{
    MainMenuBar* menuBar = MainMenuBar::shared();
    auto window = std::make_unique<Window1>(menuBar, menuBar->items(), FileTypeGroup1::AcceptedType());
    const std::unique_ptr<QSettings> kept = keptView();
    if (const QSize size = kept->value(kWindowSize).toSize(); size.isValid())
        window->resize(size);
    window->setCanvasZoom(kept->value(kCanvasZoom, 0).toInt());
    fitToScreen(window.get());
    window->show();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.get(), [view = window.get()] {
        const std::unique_ptr<QSettings> leaving = keptView();
        leaving->setValue(kWindowSize, view->size());
        leaving->setValue(kCanvasZoom, view->canvasZoom());
    });
    return window;
}

} // namespace monoslate

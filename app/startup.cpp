#include "startup.h"

#include "file_type_group.h"
#include "main_menu_bar.h"
#include "window1.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>

#include <algorithm>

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

// No larger than the free part of the screen the window is on, and on it.
void fitToScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size() - window->size(); // the title bar and borders
    window->resize(window->size().boundedTo(free.size() - frame).expandedTo(window->minimumSize()));
    QRect placed = window->frameGeometry();
    placed.moveRight(std::min(placed.right(), free.right()));
    placed.moveBottom(std::min(placed.bottom(), free.bottom()));
    placed.moveLeft(std::max(placed.left(), free.left()));
    placed.moveTop(std::max(placed.top(), free.top()));
    window->move(placed.topLeft());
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
    window->show();
    fitToScreen(window.get());
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.get(), [view = window.get()] {
        const std::unique_ptr<QSettings> leaving = keptView();
        leaving->setValue(kWindowSize, view->size());
        leaving->setValue(kCanvasZoom, view->canvasZoom());
    });
    return window;
}

} // namespace monoslate

#include "startup.h"

#include "file_type_group.h"
#include "main_menu_bar.h"
#include "window1.h"

#include <QCoreApplication>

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

std::unique_ptr<Window1> _MakeDefaultView()
{
    MainMenuBar* menuBar = MainMenuBar::shared();
    auto window = std::make_unique<Window1>(menuBar, menuBar->items(), FileTypeGroup1::AcceptedType());
    window->show();
    return window;
}

} // namespace monoslate

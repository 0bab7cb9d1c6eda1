#pragma once

class QAction;
class QMenu;

namespace monoslate {

// The menus and items of the application's menu bar, as the window reaches
// them. The menu bar makes and owns them; the window shows the bar.
struct MenuItems {
    QMenu* FileMenu = nullptr;
    QAction* FileQuit = nullptr;
    QMenu* EditMenu = nullptr;
    QAction* EditUndo = nullptr;
    QAction* EditSeparator1 = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* EditClear = nullptr;
    QAction* EditSeparator2 = nullptr;
    QAction* EditSelectAll = nullptr;
    QMenu* HelpMenu = nullptr;
};

} // namespace monoslate

#pragma once

class QAction;
class QMenu;

namespace monoslate {

// A control other than text with an undo of its own (the Image popup puts
// back the image removed) holds a QAction under this property: Edit → Undo
// triggers it while the control has the focus.
inline constexpr const char* kOwnUndo = "ownUndo";

// The menus and items of the application's menu bar, as the window reaches
// them. The menu bar makes and owns them and runs the Edit commands that act
// on the focused text control; the window runs the rest.
struct MenuItems {
    QMenu* FileMenu = nullptr;
    QAction* FileOpen = nullptr;
    QAction* FileSaveCodeAs = nullptr;
    QAction* FileExportPng = nullptr;
    QAction* FileSeparator1 = nullptr;
    QAction* FileQuit = nullptr;
    QMenu* EditMenu = nullptr;
    QAction* EditUndo = nullptr;
    QAction* EditRedo = nullptr;
    QAction* EditSeparator1 = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* EditClear = nullptr;
    QAction* EditSeparator2 = nullptr;
    QAction* EditSelectAll = nullptr;
    QAction* EditFind = nullptr;
    QAction* EditSeparator3 = nullptr;
    QAction* EditCopyCode = nullptr;
    QAction* EditPastePicture = nullptr;
    QAction* EditStampText = nullptr;
    QAction* EditRemoveImage = nullptr;
    QAction* EditRenameImage = nullptr;
    QMenu* ViewMenu = nullptr;
    QAction* ViewZoomIn = nullptr;
    QAction* ViewZoomOut = nullptr;
    QAction* ViewActualSize = nullptr;
    QAction* ViewFit = nullptr;
    QAction* ViewSeparator1 = nullptr;
    QAction* ViewPixelGrid = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* HelpKeyboardShortcuts = nullptr;
    QAction* HelpAbout = nullptr;
};

} // namespace monoslate

#pragma once

#include <QMenuBar>
#include <QPointer>

class QAction;
class QMenu;

namespace monoslate {

// The application's one menu bar: File (Quit), Edit (the standard editing
// commands, acting on the focused text control) and an empty Help menu.
// Menus and items are named by objectName: FileMenu, FileQuit, EditMenu,
// EditUndo, EditSeparator1, EditCut, EditCopy, EditPaste, EditClear,
// EditSeparator2, EditSelectAll, HelpMenu.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // Created on first use and shared after; the window that shows it owns it.
    static MainMenuBar* shared();

    QMenu* menu(const QString& name) const;
    QAction* item(const QString& name) const;

private:
    MainMenuBar();
    void Constructor();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, QKeySequence shortcut);

    // The Edit items follow the focused text control: they act on it and are
    // enabled only where they apply there.
    void followFocus(QWidget* focused);
    void updateEditItems();
    void runEditCommand(const QString& name);

    QPointer<QWidget> m_editTarget;
    QList<QMetaObject::Connection> m_targetConnections;
};

} // namespace monoslate

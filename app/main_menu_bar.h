#pragma once

#include "menu_items.h"

#include <QMenuBar>
#include <QPointer>

namespace monoslate {

// The application's one menu bar: File (Open, Save Code As, Export PNG,
// Quit), Edit (the standard editing commands, acting on the focused text
// control, then Copy Code and Paste Picture) and Help (Keyboard Shortcuts,
// About).
// Each menu and item also carries its name as its object name.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // Created on first use and shared after; the window that shows it owns it.
    static MainMenuBar* shared();

    const MenuItems& items() const { return m_items; }

private:
    MainMenuBar();
    void Constructor();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut);

    // The Edit items follow the focused text control: they act on it and are
    // enabled only where they apply there.
    enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Clear, SelectAll };
    void followFocus(QWidget* focused);
    QWidget* historyTarget() const;
    void updateEditItems();
    void run(EditCommand command);

    MenuItems m_items;
    QPointer<QWidget> m_editTarget;
    QPointer<QWidget> m_historyTarget; // the text control that had the focus last
    QList<QMetaObject::Connection> m_targetConnections;
    QList<QMetaObject::Connection> m_historyConnections;
};

} // namespace monoslate

#include "main_menu_bar.h"

#include "code/code_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace monoslate {

namespace {

QPointer<MainMenuBar>& sharedInstance()
{
    static QPointer<MainMenuBar> instance;
    return instance;
}

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// What the Edit items need to know of a text control, and how they act on it.
struct EditState {
    bool undo = false, redo = false, cut = false, copy = false, paste = false, clear = false, selectAll = false;
};

// The undo item of a control that is not text, when it has one.
QAction* ownUndoItem(const QWidget* target)
{
    return target ? qobject_cast<QAction*>(target->property(kOwnUndo).value<QObject*>()) : nullptr;
}

// That undo when it has something to do; otherwise Undo goes on acting on
// the text control that had the focus last.
QAction* ownUndo(const QWidget* target)
{
    QAction* own = ownUndoItem(target);
    return own && own->isEnabled() ? own : nullptr;
}

EditState stateOf(QWidget* target)
{
    EditState s;
    if (ownUndo(target)) {
        s.undo = true;
    } else if (auto* edit = qobject_cast<CodeView*>(target)) {
        const bool selected = edit->textCursor().hasSelection();
        s.undo = edit->isUndoAvailable();
        s.redo = edit->isRedoAvailable();
        s.cut = s.clear = selected;
        s.copy = selected;
        s.paste = clipboardHasText();
        s.selectAll = !edit->isEmpty();
    } else if (auto* line = qobject_cast<QLineEdit*>(target)) {
        const bool writable = !line->isReadOnly();
        s.undo = writable && line->isUndoAvailable();
        s.redo = writable && line->isRedoAvailable();
        s.cut = s.clear = writable && line->hasSelectedText();
        s.copy = line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
        s.paste = writable && clipboardHasText();
        s.selectAll = !line->text().isEmpty();
    }
    return s;
}

} // namespace

MainMenuBar* MainMenuBar::shared()
{
    QPointer<MainMenuBar>& instance = sharedInstance();
    if (!instance)
        instance = new MainMenuBar;
    return instance;
}

MainMenuBar::MainMenuBar()
{
    Constructor();
}

void MainMenuBar::Constructor()
{
    MenuItems& i = m_items;
    i.FileMenu = addMenu(tr("&File"));
    i.FileMenu->setObjectName(QStringLiteral("FileMenu"));
    i.FileOpen = addItem(i.FileMenu, "FileOpen", tr("&Open…"), QKeySequence::Open);
    i.FileSaveCodeAs = addItem(i.FileMenu, "FileSaveCodeAs", tr("&Save Code As…"), QKeySequence(Qt::CTRL | Qt::Key_S));
    i.FileExportPng = addItem(i.FileMenu, "FileExportPng", tr("&Export PNG…"), QKeySequence(Qt::CTRL | Qt::Key_E));
    i.FileSeparator1 = i.FileMenu->addSeparator();
    i.FileSeparator1->setObjectName(QStringLiteral("FileSeparator1"));
    // Qt's standard Quit key is empty on Windows and some Linux desktops;
    // Ctrl+Q is Cmd+Q on macOS.
    i.FileQuit = addItem(i.FileMenu, "FileQuit", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    i.FileQuit->setMenuRole(QAction::QuitRole);
    // Closing the windows first lets the window ask before unsaved work is
    // lost; the application quits when the last one has closed.
    connect(i.FileQuit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    i.EditMenu = addMenu(tr("&Edit"));
    i.EditMenu->setObjectName(QStringLiteral("EditMenu"));
    i.EditUndo = addItem(i.EditMenu, "EditUndo", tr("&Undo"), QKeySequence::Undo);
    i.EditRedo = addItem(i.EditMenu, "EditRedo", tr("&Redo"), QKeySequence::Redo);
    // Both keys editors take for Redo, whichever the desktop names first.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys << key;
    i.EditRedo->setShortcuts(redoKeys);
    i.EditSeparator1 = i.EditMenu->addSeparator();
    i.EditSeparator1->setObjectName(QStringLiteral("EditSeparator1"));
    i.EditCut = addItem(i.EditMenu, "EditCut", tr("Cu&t"), QKeySequence::Cut);
    i.EditCopy = addItem(i.EditMenu, "EditCopy", tr("&Copy"), QKeySequence::Copy);
    i.EditPaste = addItem(i.EditMenu, "EditPaste", tr("&Paste"), QKeySequence::Paste);
    i.EditClear = addItem(i.EditMenu, "EditClear", tr("&Delete"), QKeySequence());
    i.EditSeparator2 = i.EditMenu->addSeparator();
    i.EditSeparator2->setObjectName(QStringLiteral("EditSeparator2"));
    i.EditSelectAll = addItem(i.EditMenu, "EditSelectAll", tr("Select &All"), QKeySequence::SelectAll);
    // The window runs it: find in the code area.
    i.EditFind = addItem(i.EditMenu, "EditFind", tr("&Find…"), QKeySequence::Find);
    i.EditSeparator3 = i.EditMenu->addSeparator();
    i.EditSeparator3->setObjectName(QStringLiteral("EditSeparator3"));
    // Acting on the whole window whatever has the focus; the window runs them.
    i.EditCopyCode
        = addItem(i.EditMenu, "EditCopyCode", tr("Copy C&ode"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    i.EditPastePicture
        = addItem(i.EditMenu, "EditPastePicture", tr("Paste P&icture"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    i.EditStampText = addItem(i.EditMenu, "EditStampText", tr("&Stamp Text…"), QKeySequence(Qt::CTRL | Qt::Key_T));
    i.EditRemoveImage = addItem(i.EditMenu, "EditRemoveImage", tr("&Remove Image"), QKeySequence());
    i.EditRenameImage = addItem(i.EditMenu, "EditRenameImage", tr("Re&name Image…"), QKeySequence());
    const std::pair<QAction*, EditCommand> commands[] = {
        {i.EditUndo, EditCommand::Undo},
        {i.EditRedo, EditCommand::Redo},
        {i.EditCut, EditCommand::Cut},
        {i.EditCopy, EditCommand::Copy},
        {i.EditPaste, EditCommand::Paste},
        {i.EditClear, EditCommand::Clear},
        {i.EditSelectAll, EditCommand::SelectAll},
    };
    for (const auto& [item, command] : commands)
        connect(item, &QAction::triggered, this, [this, command = command] { run(command); });
    connect(i.EditMenu, &QMenu::aboutToShow, this, &MainMenuBar::updateEditItems);

    // The canvas's zoom; the window runs them.
    i.ViewMenu = addMenu(tr("&View"));
    i.ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    i.ViewZoomIn = addItem(i.ViewMenu, "ViewZoomIn", tr("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl++ is Ctrl+Shift+= on most keyboards: Ctrl+= as well.
    i.ViewZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    i.ViewZoomOut = addItem(i.ViewMenu, "ViewZoomOut", tr("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    i.ViewActualSize = addItem(i.ViewMenu, "ViewActualSize", tr("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0));
    i.ViewFit = addItem(i.ViewMenu, "ViewFit", tr("&Fit"), QKeySequence(Qt::CTRL | Qt::Key_9));
    i.ViewSeparator1 = i.ViewMenu->addSeparator();
    i.ViewSeparator1->setObjectName(QStringLiteral("ViewSeparator1"));
    i.ViewPixelGrid = addItem(i.ViewMenu, "ViewPixelGrid", tr("Pixel &Grid"), QKeySequence());
    i.ViewPixelGrid->setCheckable(true);
    i.ViewPixelGrid->setChecked(true);

    i.HelpMenu = addMenu(tr("&Help"));
    i.HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    i.HelpKeyboardShortcuts = addItem(i.HelpMenu, "HelpKeyboardShortcuts", tr("&Keyboard Shortcuts"), QKeySequence());
    i.HelpAbout = addItem(i.HelpMenu, "HelpAbout", tr("&About Monoslate"), QKeySequence());
    i.HelpAbout->setMenuRole(QAction::AboutRole);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainMenuBar::updateEditItems);
    followFocus(QApplication::focusWidget());
}

QAction* MainMenuBar::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

void MainMenuBar::followFocus(QWidget* focused)
{
    // Menus, the menu bar itself (opened from the keyboard) and message
    // boxes take the focus for a moment; the Edit items keep acting on the
    // text control that had it.
    if (qobject_cast<QMenuBar*>(focused) || qobject_cast<QMenu*>(focused)) {
        updateEditItems();
        return;
    }
    if (qobject_cast<CodeView*>(focused) || qobject_cast<QLineEdit*>(focused) || !focused
        || focused->window() == window()) {
        for (const auto& c : std::as_const(m_targetConnections))
            disconnect(c);
        m_targetConnections.clear();
        m_editTarget = focused;
        if ((qobject_cast<CodeView*>(focused) || qobject_cast<QLineEdit*>(focused)) && focused != m_historyTarget) {
            for (const auto& c : std::as_const(m_historyConnections))
                disconnect(c);
            m_historyConnections.clear();
            m_historyTarget = focused;
            // Its history changes while other controls have the focus, too.
            if (auto* edit = qobject_cast<CodeView*>(focused)) {
                m_historyConnections << connect(edit, &CodeView::undoAvailable, this, &MainMenuBar::updateEditItems)
                                     << connect(edit, &CodeView::redoAvailable, this, &MainMenuBar::updateEditItems);
            }
        }
        if (auto* edit = qobject_cast<CodeView*>(focused)) {
            m_targetConnections << connect(edit, &CodeView::selectionChanged, this, &MainMenuBar::updateEditItems)
                                << connect(edit, &CodeView::undoAvailable, this, &MainMenuBar::updateEditItems)
                                << connect(edit, &CodeView::redoAvailable, this, &MainMenuBar::updateEditItems)
                                << connect(edit, &CodeView::textChanged, this, &MainMenuBar::updateEditItems);
        } else if (auto* line = qobject_cast<QLineEdit*>(focused)) {
            m_targetConnections << connect(line, &QLineEdit::selectionChanged, this, &MainMenuBar::updateEditItems)
                                << connect(line, &QLineEdit::textChanged, this, &MainMenuBar::updateEditItems);
        } else if (QAction* own = ownUndoItem(focused)) {
            m_targetConnections << connect(own, &QAction::changed, this, &MainMenuBar::updateEditItems);
        }
    }
    updateEditItems();
}

// Undo and Redo act on the focused text control, or, while another control
// (a slider just moved) has the focus, on the text control that had it last:
// the code area's edit that a slider step put one undo away comes back with
// Ctrl+Z wherever the focus is.
QWidget* MainMenuBar::historyTarget() const
{
    const bool text
        = qobject_cast<CodeView*>(m_editTarget) || qobject_cast<QLineEdit*>(m_editTarget) || ownUndo(m_editTarget);
    return text ? m_editTarget.data() : m_historyTarget.data();
}

void MainMenuBar::updateEditItems()
{
    const EditState s = stateOf(m_editTarget);
    const EditState history = stateOf(historyTarget());
    m_items.EditUndo->setEnabled(history.undo);
    m_items.EditRedo->setEnabled(history.redo);
    m_items.EditCut->setEnabled(s.cut);
    m_items.EditCopy->setEnabled(s.copy);
    m_items.EditPaste->setEnabled(s.paste);
    m_items.EditClear->setEnabled(s.clear);
    m_items.EditSelectAll->setEnabled(s.selectAll);
}

void MainMenuBar::run(EditCommand command)
{
    QWidget* target
        = command == EditCommand::Undo || command == EditCommand::Redo ? historyTarget() : m_editTarget.data();
    if (QAction* own = ownUndo(target)) {
        if (command == EditCommand::Undo)
            own->trigger();
    } else if (auto* edit = qobject_cast<CodeView*>(target)) {
        switch (command) {
        case EditCommand::Undo: edit->undo(); break;
        case EditCommand::Redo: edit->redo(); break;
        case EditCommand::Cut: edit->cut(); break;
        case EditCommand::Copy: edit->copy(); break;
        case EditCommand::Paste: edit->paste(); break;
        case EditCommand::Clear: edit->removeSelectedText(); break;
        case EditCommand::SelectAll: edit->selectAll(); break;
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(target)) {
        switch (command) {
        case EditCommand::Undo: line->undo(); break;
        case EditCommand::Redo: line->redo(); break;
        case EditCommand::Cut: line->cut(); break;
        case EditCommand::Copy: line->copy(); break;
        case EditCommand::Paste: line->paste(); break;
        case EditCommand::Clear: line->del(); break;
        case EditCommand::SelectAll: line->selectAll(); break;
        }
    }
    updateEditItems();
}

} // namespace monoslate

#include "main_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>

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
    bool undo = false, cut = false, copy = false, paste = false, clear = false, selectAll = false;
};

EditState stateOf(QWidget* target)
{
    EditState s;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) {
        const bool selected = edit->textCursor().hasSelection();
        const bool writable = !edit->isReadOnly();
        s.undo = writable && edit->document()->isUndoAvailable();
        s.cut = s.clear = writable && selected;
        s.copy = selected;
        s.paste = writable && clipboardHasText();
        s.selectAll = !edit->document()->isEmpty();
    } else if (auto* line = qobject_cast<QLineEdit*>(target)) {
        const bool writable = !line->isReadOnly();
        s.undo = writable && line->isUndoAvailable();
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
    QMenu* file = addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    // Qt's standard Quit key is empty on Windows and some Linux desktops;
    // Ctrl+Q is Cmd+Q on macOS.
    QAction* quit = addItem(file, QStringLiteral("FileQuit"), tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] { QCoreApplication::quit(); });

    QMenu* edit = addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    addItem(edit, QStringLiteral("EditUndo"), tr("&Undo"), QKeySequence::Undo);
    edit->addSeparator()->setObjectName(QStringLiteral("EditSeparator1"));
    addItem(edit, QStringLiteral("EditCut"), tr("Cu&t"), QKeySequence::Cut);
    addItem(edit, QStringLiteral("EditCopy"), tr("&Copy"), QKeySequence::Copy);
    addItem(edit, QStringLiteral("EditPaste"), tr("&Paste"), QKeySequence::Paste);
    addItem(edit, QStringLiteral("EditClear"), tr("&Delete"), QKeySequence());
    edit->addSeparator()->setObjectName(QStringLiteral("EditSeparator2"));
    addItem(edit, QStringLiteral("EditSelectAll"), tr("Select &All"), QKeySequence::SelectAll);
    for (QAction* action : edit->actions()) {
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, action] { runEditCommand(action->objectName()); });
    }
    connect(edit, &QMenu::aboutToShow, this, &MainMenuBar::updateEditItems);

    QMenu* help = addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainMenuBar::updateEditItems);
    followFocus(QApplication::focusWidget());
}

QAction* MainMenuBar::addItem(QMenu* menu, const QString& name, const QString& caption, QKeySequence shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

QMenu* MainMenuBar::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

QAction* MainMenuBar::item(const QString& name) const
{
    return findChild<QAction*>(name);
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
    if (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QLineEdit*>(focused) || !focused
        || focused->window() == window()) {
        for (const auto& c : std::as_const(m_targetConnections))
            disconnect(c);
        m_targetConnections.clear();
        m_editTarget = focused;
        if (auto* edit = qobject_cast<QPlainTextEdit*>(focused)) {
            m_targetConnections << connect(edit, &QPlainTextEdit::selectionChanged, this, &MainMenuBar::updateEditItems)
                                << connect(edit, &QPlainTextEdit::undoAvailable, this, &MainMenuBar::updateEditItems)
                                << connect(edit, &QPlainTextEdit::textChanged, this, &MainMenuBar::updateEditItems);
        } else if (auto* line = qobject_cast<QLineEdit*>(focused)) {
            m_targetConnections << connect(line, &QLineEdit::selectionChanged, this, &MainMenuBar::updateEditItems)
                                << connect(line, &QLineEdit::textChanged, this, &MainMenuBar::updateEditItems);
        }
    }
    updateEditItems();
}

void MainMenuBar::updateEditItems()
{
    const EditState s = stateOf(m_editTarget);
    item(QStringLiteral("EditUndo"))->setEnabled(s.undo);
    item(QStringLiteral("EditCut"))->setEnabled(s.cut);
    item(QStringLiteral("EditCopy"))->setEnabled(s.copy);
    item(QStringLiteral("EditPaste"))->setEnabled(s.paste);
    item(QStringLiteral("EditClear"))->setEnabled(s.clear);
    item(QStringLiteral("EditSelectAll"))->setEnabled(s.selectAll);
}

void MainMenuBar::runEditCommand(const QString& name)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(m_editTarget)) {
        if (name == u"EditUndo") edit->undo();
        else if (name == u"EditCut") edit->cut();
        else if (name == u"EditCopy") edit->copy();
        else if (name == u"EditPaste") edit->paste();
        else if (name == u"EditClear") edit->textCursor().removeSelectedText();
        else if (name == u"EditSelectAll") edit->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(m_editTarget)) {
        if (name == u"EditUndo") line->undo();
        else if (name == u"EditCut") line->cut();
        else if (name == u"EditCopy") line->copy();
        else if (name == u"EditPaste") line->paste();
        else if (name == u"EditClear") line->del();
        else if (name == u"EditSelectAll") line->selectAll();
    }
    updateEditItems();
}

} // namespace monoslate

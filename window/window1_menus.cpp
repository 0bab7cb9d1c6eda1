// The File, Edit and Help menu items the window runs: opening pictures,
// saving the code, exporting the preview, the clipboard, stamping text and
// the help boxes; and the question before quitting.
#include "window1.h"

#include "canvas/canvas.h"
#include "canvas/dropped_text.h"
#include "code/call_bar.h"
#include "code/code_area.h"
#include "drops/picture_data.h"
#include "library/library.h"
#include "options/option_panel.h"
#include "panel/panel_bar.h"
#include "qt_bridge.h"
#include "write/write.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSlider>
#include <QStatusBar>

namespace monoslate {

void Window1::OpenPictureFiles(const QStringList& paths)
{
    QList<QByteArray> local;
    for (const QString& path : paths)
        local << QFile::encodeName(path);
    OpenPictureFiles(local);
}

void Window1::OpenPictureFiles(const QList<QByteArray>& localPaths)
{
    m_session->readFiles(localPaths, {m_panel->format().panel, m_panel->turn()});
}

void Window1::FileOpen_Action()
{
    OpenPictureFiles(m_files.chooseToOpen(this));
}

void Window1::FileSaveCodeAs_Action()
{
    saveCode();
}

// Returns whether the code was written.
bool Window1::saveCode()
{
    m_session->finish();
    const Target target = m_panel->target().target;
    // An animation's code is the table of all its frames.
    AnimationTable made;
    const std::optional<QString> table = LanguageOf(target) == Language::Binary ? std::nullopt : animationTable(made);
    const QString code = table ? *table : m_code->toPlainText();
    if (!table && !m_files.confirmWholeFrame(this, code, m_panel->format(), target, QStringLiteral("Save anyway")))
        return false;
    // A binary target's file holds the frame the code area shows.
    std::string bytes = ToUtf8(code);
    if (LanguageOf(target) == Language::Binary) {
        const ParsedFrame parsed = ParseTargetText(bytes, m_panel->format(), target);
        if (!parsed.frame)
            return false;
        bytes = TargetFile(*parsed.frame, target);
    }
    const QString extension = ToQString(ExtensionOf(target));
    const std::optional<QString> path = m_files.write(this,
        LanguageOf(target) == Language::Binary ? QStringLiteral("Save File As") : QStringLiteral("Save Code As"),
        m_library->chosen(), extension, Files::SaveFilter(target), bytes);
    if (!path)
        return false;
    markKept();
    const QString saved = QStringLiteral("saved to %1").arg(*path);
    if (table || made.tooLarge)
        showStatus(tableStatus(made, saved));
    else
        showStatus(QStringLiteral("%1 %2").arg(
            LanguageOf(target) == Language::Binary ? QStringLiteral("File") : QStringLiteral("Code"), saved));
    return true;
}

QString Window1::tableStatus(const AnimationTable& made, const QString& done)
{
    if (made.tooLarge)
        return QStringLiteral(
            "The frame shown %1: the animation's %2 frames come to over %3 MiB, more than a table the "
            "window reads back (monoslate-cli convert --frames A-B writes part of it)")
            .arg(done)
            .arg(made.frames)
            .arg(kMaxFrameTableBytes >> 20);
    QString status = QStringLiteral("A table of %1 frames %2").arg(made.frames).arg(done);
    if (made.cut)
        status += QStringLiteral(": the frames the window read (monoslate-cli convert --frames all writes every one)");
    return status;
}

// What was written or copied is kept: the code area's edits, and the image
// it shows when the code written is its own, not the user's edit of it.
void Window1::markKept()
{
    m_code->markSaved();
    const QString shown = m_library->chosen();
    if (!shown.isEmpty() && m_library->images().code(shown) == m_code->content())
        m_library->images().markKept(shown);
}

void Window1::FileExportPng_Action()
{
    m_session->finish();
    if (m_canvas->picture().isNull())
        return;
    const std::optional<QString> path = m_files.write(this, QStringLiteral("Export PNG"), m_library->chosen(),
        QStringLiteral(".png"), QStringLiteral("PNG pictures (*.png)"), PreviewPng(ToPicture(m_canvas->picture())));
    if (!path)
        return;
    if (const QString shown = m_library->chosen(); !shown.isEmpty())
        m_library->images().markKept(shown);
    showStatus(QStringLiteral("Preview exported to %1").arg(*path));
}

void Window1::EditCopyCode_Action()
{
    m_session->finish();
    AnimationTable made;
    if (const std::optional<QString> table = animationTable(made)) {
        QGuiApplication::clipboard()->setText(*table);
        markKept();
        showStatus(tableStatus(made, QStringLiteral("copied to the clipboard")));
        return;
    }
    const QString code = m_code->toPlainText();
    if (code.isEmpty()
        || !m_files.confirmWholeFrame(
            this, code, m_panel->format(), m_panel->target().target, QStringLiteral("Copy anyway")))
        return;
    QGuiApplication::clipboard()->setText(code);
    markKept();
    // Two frames with a partial image, their sizes named as the default
    // output names them, clash in one file.
    const QString sizes = ToQString(Declarations().sizePrefix) + QStringLiteral("_Partial_width");
    const QString shown = m_library->chosen();
    if (made.tooLarge) {
        showStatus(tableStatus(made, QStringLiteral("copied to the clipboard")));
        return;
    }
    if (!code.contains(sizes)) {
        showStatus(QStringLiteral("Code copied to the clipboard"));
        return;
    }
    if (!m_copiedSizes.isEmpty() && m_copiedSizes != shown)
        showStatus(QStringLiteral("Code copied to the clipboard. Its partial sizes (%1, …) are named as those of %2 "
                                  "copied before, and clash with them in one file: tick Sizes per picture to name "
                                  "them after each image")
                       .arg(sizes, m_copiedSizes));
    else
        showStatus(QStringLiteral("Code copied to the clipboard"));
    m_copiedSizes = shown;
}

void Window1::EditPastePicture_Action()
{
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    if (held && HasPictureData(*held)) {
        m_session->readData(std::make_shared<const PictureData>(PictureDataOf(*held)),
            QStringLiteral("the pasted picture"), {m_panel->format().panel, m_panel->turn()});
        return;
    }
    if (const QString file = held ? Files::FileOnClipboard(*held) : QString(); !file.isEmpty()) {
        OpenPictureFiles(QStringList{file});
        return;
    }
    showStatus(QStringLiteral("The clipboard holds no picture"));
}

void Window1::EditStampText_Action()
{
    if (m_canvas->picture().isNull()) {
        showStatus(QStringLiteral("There is no frame to stamp on yet"));
        return;
    }
    const QString text
        = m_seams.askForText(this, QStringLiteral("Stamp Text"), QStringLiteral("Text to stamp on the frame:"));
    // Where a drop near the frame's top-left corner would put it.
    if (!text.isEmpty())
        stampText(text, QPoint(8, 8));
}

// Text drawn on the frame shown, in the chosen font, size and colour, with
// its first line's top-left at `at`, and converted into a new image.
void Window1::stampText(const QString& text, QPoint at)
{
    m_session->finish(); // the text goes on the frame as stored
    if (m_canvas->picture().isNull())
        return;
    const QImage composed = StampText(m_canvas->picture(), text, at, m_options->stampFont(), m_options->stampColour());
    m_canvas->setPicture(composed);
    m_library->imageSelector->setCurrentIndex(-1);
    // The stamped picture is the frame as shown: converted as it stands,
    // without the zoom and centring that placed the picture under it, and
    // already in the frame's colours, so not toned, dithered or inverted
    // again. Black and white stand either side of any threshold; greys and
    // an accent keep their values at the middle one (four greys' thresholds
    // then fall at 64, 128 and 192, between 0, 85, 170 and 255).
    ConversionSettings asShown;
    asShown.format = m_panel->format();
    asShown.threshold = asShown.format == FrameFormat{asShown.format.panel, asShown.format.layout}
        ? m_options->SliderBW->value()
        : 128;
    m_session->stamp(SourcePicture(ToPicture(composed)), asShown, m_library->newName());
}

void Window1::EditRemoveImage_Action()
{
    const QString name = m_library->chosen();
    if (name.isEmpty())
        return;
    m_session->finish();
    if (m_session->entry() == name)
        m_session->forget();
    m_canvas->closeNotes();
    m_library->removeChosen();
    // The strip is the removed image's until another is chosen.
    if (m_library->chosen().isEmpty())
        showAnimation(nullptr, 0);
    updateFileItems();
    showStatus(QStringLiteral("Removed %1; Undo (%2) on the Image popup puts it back")
                   .arg(name, QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
}

void Window1::EditRenameImage_Action()
{
    const QString name = m_library->chosen();
    if (name.isEmpty() || !m_library->images().conversion(name)) {
        showStatus(QStringLiteral("Choose a converted picture's image to rename it"));
        return;
    }
    const QString to = m_seams
                           .askForText(this, QStringLiteral("Rename Image"),
                               QStringLiteral("A name for %1 (letters, digits and _):").arg(name))
                           .trimmed();
    if (to.isEmpty() || to == name)
        return;
    // The name becomes the arrays' (and the file Save suggests).
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(to).hasMatch() || IsKeyword(ToUtf8(to), m_panel->target().target)) {
        showStatus(QStringLiteral("%1 cannot name arrays: a name is a letter or _, then letters, digits and _, and "
                                  "not a word of the language")
                       .arg(to));
        return;
    }
    m_session->finish();
    if (!m_library->renameChosen(to)) {
        showStatus(QStringLiteral("Another image is named %1").arg(to));
        return;
    }
    if (m_session->entry() == name)
        m_session->rename(to);
    retune(); // its code under the new name
}

void Window1::putBackImage()
{
    const QString name = m_library->restoreRemoved();
    if (name.isEmpty())
        return;
    // Chosen as a person would choose it: its frame, code and options show.
    m_library->imageSelector->setCurrentIndex(m_library->imageSelector->findText(name));
    showStatus(QStringLiteral("Put back %1").arg(name));
}

void Window1::updateFileItems()
{
    const bool hasCode = !m_code->isEmpty();
    m_items.FileSaveCodeAs->setEnabled(hasCode);
    m_items.EditCopyCode->setEnabled(hasCode);
    m_items.FileExportPng->setEnabled(!m_canvas->picture().isNull());
    m_items.EditRemoveImage->setEnabled(!m_library->chosen().isEmpty());
}

void Window1::closeEvent(QCloseEvent* event)
{
    m_session->finish();
    const QString shown = m_library->chosen();
    const Files::QuitQuestion question = Files::AskBeforeQuit(m_code->hasUnsavedEdits(), m_library->images(), shown);
    if (question.message.isEmpty()) {
        event->accept();
        return;
    }
    switch (m_seams.askBeforeQuit(this, question.message, question.offerSave)) {
    case WindowSeams::QuitAnswer::Save: {
        if (!saveCode()) {
            event->ignore();
            return;
        }
        // Save… keeps the code area alone: with other images still unkept
        // the window stays, so none of them is lost unasked.
        const QStringList left = m_library->images().unkept();
        event->setAccepted(left.isEmpty());
        if (!left.isEmpty())
            showStatus(QStringLiteral("Saved; %1 not kept yet: save, copy or export %2, or quit again to leave %2")
                           .arg(left.join(QStringLiteral(", ")),
                               left.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
        return;
    }
    case WindowSeams::QuitAnswer::Discard: event->accept(); return;
    case WindowSeams::QuitAnswer::Cancel: event->ignore(); return;
    }
}

void Window1::HelpKeyboardShortcuts_Action()
{
    QString rows;
    auto row = [&rows](const QString& keys, const QString& what) {
        rows
            += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
    };
    for (const QMenu* menu : {m_items.FileMenu, m_items.EditMenu, m_items.ViewMenu, m_items.HelpMenu}) {
        for (const QAction* item : menu->actions()) {
            QStringList keys;
            for (const QKeySequence& key : item->shortcuts())
                keys << key.toString(QKeySequence::NativeText);
            if (!keys.isEmpty())
                row(keys.join(QStringLiteral(", ")), QString(item->text()).remove(u'&'));
        }
    }
    if (const auto* stop = findChild<QAction*>(QStringLiteral("StopReading")))
        row(stop->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Stop reading pictures"));
    row(QStringLiteral("Tab, Shift+Tab"), QStringLiteral("Next or previous control (the code area takes no tabs)"));
    row(QStringLiteral("Arrows, Page Up, Page Down"), QStringLiteral("Move the focused slider or popup"));
    m_seams.showInformation(this, QStringLiteral("Keyboard Shortcuts"),
        QStringLiteral("<table cellspacing=\"6\">") + rows + QStringLiteral("</table>"));
}

void Window1::HelpAbout_Action()
{
    m_seams.showInformation(this, QStringLiteral("About Monoslate"),
        QStringLiteral("<h3>Monoslate %1</h3>"
                       "<p>Turns pictures into frames for a 360 × 240 one-bit e-paper display.</p>"
                       "<p>A frame is 10,800 bytes: the columns from the right edge (x = 359) to the left, "
                       "30 bytes a column, the top pixel in the first byte's highest bit; bit 1 is white.<br>"
                       "The partial image is the placed picture alone, row by row, eight pixels a byte; "
                       "bit 1 is black.</p>"
                       "<p>Released under the MIT licence.</p>")
            .arg(QStringLiteral(MONOSLATE_VERSION)));
}

void Window1::pbCopyCall_Action()
{
    if (m_call->call().isEmpty())
        return;
    QGuiApplication::clipboard()->setText(m_call->call());
    showStatus(QStringLiteral("Call copied to the clipboard"));
}

} // namespace monoslate

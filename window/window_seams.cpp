/*
 * Builds the callbacks through which the window reaches modal boxes, file dialogs, the drag loop,
 * the cursor and the picture reader. The lambdas capture nothing, so one member can be replaced
 * without affecting the others. Boxes and dialogs run a nested event loop: the caller resumes only
 * once there is an answer, and other events may be handled meanwhile. Cancelling is an ordinary
 * return value: false, Cancel, nullopt, or an empty string or list.
 */
#include "window_seams.h"

#include "panel/panel_choices.h"

#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace monoslate {

WindowSeams WindowSeams::Standard()
{
    // busyAfter is not assigned below, so it keeps its 100 ms initialiser.
    WindowSeams seams;
    seams.showMessage = [](QWidget* parent, const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Monoslate"), message, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText); // a note's "<b>" is shown, not obeyed
        box.exec();
    };
    seams.confirm = [](QWidget* parent, const QString& message, const QString& proceed) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Monoslate"), message, QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::PlainText);
        QPushButton* yes = box.addButton(proceed, QMessageBox::AcceptRole);
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        // Escape or closing the box counts as Cancel, so only a press of the proceed button gives
        // true.
        return box.clickedButton() == yes;
    };
    seams.askBeforeQuit = [](QWidget* parent, const QString& message, bool offerSave) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Monoslate"), message, QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::PlainText);
        QPushButton* save = offerSave ? box.addButton(QStringLiteral("Save…"), QMessageBox::AcceptRole) : nullptr;
        QAbstractButton* discard = box.addButton(QMessageBox::Discard);
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        // `save` is null when saving is not offered; without the first test a null clickedButton()
        // would match it and answer Save.
        if (save && box.clickedButton() == save)
            return QuitAnswer::Save;
        return box.clickedButton() == discard ? QuitAnswer::Discard : QuitAnswer::Cancel;
    };
    seams.askForPanelSize = [](QWidget* parent, QSize current) -> std::optional<QSize> {
        const QString ask
            = QStringLiteral("Width × height in pixels, %1 to %2 each:").arg(kMinPanelSide).arg(kMaxPanelSide);
        QString label = ask;
        QString text = QStringLiteral("%1 x %2").arg(current.width()).arg(current.height());
        // A size that is not one is said, and asked for again, as typed.
        for (;;) {
            bool ok = false;
            // `text` is both the initial value and the result, so a rejected entry comes back for
            // editing.
            text = QInputDialog::getText(parent, QStringLiteral("Panel Size"), label, QLineEdit::Normal, text, &ok);
            if (!ok)
                return std::nullopt;
            if (const std::optional<QSize> size = PanelSizeFromText(text))
                return size;
            // The two-argument arg() substitutes in one pass, so a typed "%2" is shown as it
            // stands and not replaced by the prompt.
            label = QStringLiteral("“%1” is not a panel size.\n%2").arg(text.trimmed(), ask);
        }
    };
    seams.askForText = [](QWidget* parent, const QString& caption, const QString& label) {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, QString(), &ok);
        // Accepting an empty line gives the same result as cancelling.
        return ok ? text : QString();
    };
    seams.showInformation = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        // Markup is interpreted here, unlike in the boxes above, so callers must escape any
        // literal text.
        box.setTextFormat(Qt::RichText);
        box.exec();
    };
    seams.chooseFilesToOpen
        = [](QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
              return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
          };
    seams.chooseFileToSave
        = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
              QFileDialog dialog(parent, caption, suggested, filter);
              dialog.setAcceptMode(QFileDialog::AcceptSave);
              dialog.setFileMode(QFileDialog::AnyFile);
              // With "frame.png" suggested, a typed "icon" becomes "icon.png".
              dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
              dialog.selectFile(suggested);
              return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                  ? dialog.selectedFiles().constFirst()
                  : QString();
          };
    seams.runDrag = [](QDrag* drag) { return drag->exec(Qt::CopyAction); };
    // Override cursors stack, so each true needs exactly one matching false.
    seams.setBusy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    seams.readPictureFile = [](const std::string& path, const ReadTarget& target) {
        // The limit is 256 << 20 = 268,435,456 bytes: at four bytes a pixel, 776 whole frames of
        // 360 × 240.
        return ReadPictureFileWithFrames(path, target, kShownAnimationBytes);
    };
    return seams;
}

} // namespace monoslate

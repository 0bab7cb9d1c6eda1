/*
 * Builds a real window around callbacks that note each question in the fixture's public fields and
 * answer from other fields there. The callbacks capture the fixture itself, so an answer is looked
 * up when the window asks and a test may change it between steps. A test sets its answers, calls
 * open() or drop(), lets settle() run the event loop until reading and searching end, then checks
 * the records or compares two snapshots.
 */
#include "window_fixture.h"
#include "canvas/canvas.h"
#include "library/library.h"

#include "code/code_area.h"
#include "file_type_group.h"
#include "main_menu_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

using namespace monoslate;

WindowFixture::WindowFixture()
{
    WindowSeams seams;
    seams.showMessage = [this](QWidget*, const QString& message) { messages << message; };
    seams.runDrag = [this](QDrag* drag) {
        const QMimeData* data = drag->mimeData();
        // The braces follow Drag's field order. formatData starts empty and is filled in the order
        // of formats, so one index serves both lists, as data() needs.
        Drag d{qvariant_cast<QImage>(data->imageData()), data->urls(), drag->pixmap().toImage(), data->formats(), {}};
        for (const QString& format : d.formats)
            d.formatData << data->data(format);
        drags << d;
        return dropAction;
    };
    seams.showInformation = [this](QWidget*, const QString& title, const QString& text) {
        informations.append({title, text});
    };
    seams.chooseFilesToOpen = [this](QWidget*, const QString& caption, const QString& folder, const QString& filter) {
        openQuestions.append({caption, folder, filter});
        return filesToOpen;
    };
    seams.chooseFileToSave = [this](QWidget*, const QString& caption, const QString& suggested, const QString& filter) {
        saveQuestions.append({caption, suggested, filter});
        return fileToSave;
    };
    seams.setBusy = [this](bool on) { busy << on; };
    seams.confirm = [this](QWidget*, const QString& message, const QString& proceed) {
        confirmations.append({message, proceed});
        return proceedAnswer;
    };
    seams.askBeforeQuit = [this](QWidget*, const QString& message, bool offerSave) {
        quitQuestions << message;
        saveOffered << offerSave;
        // Save counts only where it was offered: with quitAnswer at Save and offerSave false, the
        // window gets Cancel. Other answers pass unchanged.
        return !offerSave && quitAnswer == WindowSeams::QuitAnswer::Save ? WindowSeams::QuitAnswer::Cancel : quitAnswer;
    };
    seams.askForText = [this](QWidget*, const QString&, const QString&) { return textToStamp; };
    seams.askForPanelSize = [this](QWidget*, QSize) { return panelSize; };
    // Captures nothing, so a read away from the window's thread touches no field of the fixture.
    seams.readPictureFile = [](const std::string& path, const ReadTarget& target) {
        return ReadPictureFileWithFrames(path, target, kShownAnimationBytes);
    };
    MainMenuBar* menuBar = MainMenuBar::shared();
    m_window = std::make_unique<Window1>(menuBar, menuBar->items(), FileTypeGroup1::AcceptedType(), std::move(seams));
}

// m_window is declared last and so destroyed first, while the fields its callbacks write to still
// exist.
WindowFixture::~WindowFixture() = default;

bool WindowFixture::open()
{
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

WindowFixture::Snapshot WindowFixture::snapshot()
{
    Window1& w = *m_window;
    Snapshot s;
    s.names = w.library().images().names();
    for (const QString& n : s.names)
        s.texts << w.library().images().frameText(n).value_or(QString());
    for (int i = 0; i < w.imageSelector()->count(); ++i)
        s.rows << w.imageSelector()->itemText(i);
    for (int i = 0; i < w.lb1()->count(); ++i)
        s.log << w.lb1()->item(i)->text();
    s.selected = w.imageSelector()->currentIndex();
    s.code = w.taData()->toPlainText();
    s.canvas = w.Canvas1()->picture();
    // The buffer's address stands for the picture, so equal pixels held in a different buffer
    // compare as a change.
    s.lastPicture = w.session().picture() ? quintptr(w.session().picture()->pixels.get()) : 0;
    return s;
}

std::unique_ptr<QMimeData> WindowFixture::Drag::data() const
{
    auto data = std::make_unique<QMimeData>();
    for (qsizetype i = 0; i < formats.size(); ++i)
        data->setData(formats[i], formatData[i]);
    // Set after the raw bytes, so where both supply a format, such as text/uri-list, the typed
    // value is kept.
    data->setImageData(picture);
    data->setUrls(urls);
    return data;
}

bool WindowFixture::settle()
{
    // Pictures are read beside the window's thread; their results arrive
    // through the event loop.
    return QTest::qWaitFor(
        [this] { return !m_window->session().isReading() && !m_window->session().isSearching(); }, 20000);
}

bool WindowFixture::drop(const QMimeData& data, QPoint at)
{
    QWidget* canvas = m_window->Canvas1();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    if (!enter.isAccepted())
        return false;
    // The drop offers just the action settled on at entry; a refused drag returns earlier and
    // sends no drop.
    QDropEvent dropEvent(QPointF(at), enter.dropAction(), &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &dropEvent);
    // After an accepted entry, false means settle() ran out of time.
    return settle();
}

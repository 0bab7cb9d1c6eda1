// The File, Edit and Help items the window runs, the status line and the
// canvas's hint, through the real Window1 with its dialogs answered by the
// fixture.
#include "canvas/canvas.h"
#include "canvas/text_adder.h"
#include "conversion.h"
#include "core_printing.h"
#include "core_reference.h"
#include "library/library.h"
#include "qt_bridge.h"
#include "test_pictures.h"
#include "text/text.h"
#include "window_fixture.h"
#include "write/write.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace monoslate;

// Each test sets the fixture's answer or a clipboard or drop payload, runs the command on the real
// window, lets the reading end and then compares the status line and library with literals or with
// results worked out by the reference functions.
class TestWindowFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slots of these four names by itself: this one once before everything,
    // init() and cleanup() around each test function and each data row.
    void initTestCase();
    void init()
    {
        // A new window for each row, so image numbers, status line and options start afresh. Many
        // expectations count on it: the first converted picture is Image_4 only while the library
        // holds just its three opening images.
        m_w = std::make_unique<WindowFixture>();
        QVERIFY(m_w->open());
    }
    // Runs after a failed check too, which makes the test function return early, so no window
    // outlives its test.
    void cleanup() { m_w.reset(); }

    void emptyCanvasShowsItsHint();
    void openConvertsLikeADrop();
    void openSeveralInOrderAndNamesEveryRefusal();
    void cancelledOpenChangesNothing();
    void statusLineAfterADropAndAnOption();
    void refusedDropIsExplainedOnTheStatusLine_data();
    void refusedDropIsExplainedOnTheStatusLine();
    void busyCursorOnlyForSlowReads();
    void itemsWaitForSomethingToWrite();
    void saveCodeAs_data();
    void saveCodeAs();
    void saveFailureIsToldAndWritesNothing();
    void exportPngIsThePreview();
    void copyCodeFromANoteField();
    void pastePicture_data();
    void pastePicture();
    void pasteWithoutAPictureChangesNothing();
    void pictureBytesGoThroughOurReader();
    void aboutAndShortcuts();
    void theWindowGoesOnWhileAPictureIsRead();
    void escStopsTheReading_data();
    void escStopsTheReading();
    void aDropOfSeveralFilesConvertsEachAndNamesEachRefusal();
    void fileNamesThatAreNotUtf8Open();

private:
    // Only joins the names and doesn't look at the disk, so tests can also use it to name files
    // and folders that must not exist.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The bar's current temporary message, which is empty when nothing has been reported.
    QString status() { return m_w->window().statusBar()->currentMessage(); }
    std::unique_ptr<WindowFixture> m_w;
    // One folder for the whole run: the pictures written at the start are shared, so a test that
    // writes here must pick a name no other test relies on, as preview.png does.
    QTemporaryDir m_dir;
};

// Writes the two good and two bad files the tests share. Their sizes and contents are chosen so
// that the window's messages can be foretold.
void TestWindowFiles::initTestCase()
{
    using namespace testpictures;
    // A failure in this slot makes Qt Test skip all the tests, which is right when there are no
    // pictures to open.
    QVERIFY(m_dir.isValid());
    QVERIFY(WriteFile(path("photo.jpg"), Encode(Noise({900, 500}, 3), "JPEG", 90)));
    // Exactly twice the 360 × 240 frame, so it fills the frame after halving and its status line
    // has no "partial" part.
    QVERIFY(WriteFile(path("wide.png"), Encode(Noise({720, 480}, 1), "PNG")));
    // Only the first 3000 bytes are kept: the start still marks it as a JPEG but the data breaks
    // off, so it has to be reported as damaged rather than as no picture.
    QVERIFY(WriteFile(path("cut.jpg"), Encode(Noise({400, 300}, 4), "JPEG", 90).left(3000)));
    // The name says PNG and the bytes don't, so the refusal has to come from the content and not
    // from the extension.
    QVERIFY(WriteFile(path("notes.png"), "not a picture at all"));
}

void TestWindowFiles::emptyCanvasShowsItsHint()
{
    Window1& w = m_w->window();
    QCOMPARE(w.Canvas1()->text(), QStringLiteral("Drop a picture here, or paste frame text below"));
    QVERIFY(w.Canvas1()->pixmap().isNull());
    // A combo box signals only a changed index, so this draws Image1 because nothing is selected
    // after opening. The hint must then give way to the frame.
    w.imageSelector()->setCurrentIndex(0);
    QVERIFY(w.Canvas1()->text().isEmpty());
    QCOMPARE(w.Canvas1()->picture().size(), QSize(360, 240));
}

void TestWindowFiles::openConvertsLikeADrop()
{
    Window1& w = m_w->window();
    // Has to be set before the action is triggered, because the fixture answers the dialog from
    // this list.
    m_w->filesToOpen = {path("photo.jpg")};
    w.menuItems().FileOpen->trigger();
    // Reading goes on after trigger() returns, so nothing about the result may be checked before
    // settle() reports that it is over.
    QVERIFY(m_w->settle());
    QCOMPARE(m_w->openQuestions.size(), 1);
    QCOMPARE(m_w->openQuestions[0].filter.section(QStringLiteral(";;"), 0, 0),
        QStringLiteral(
            "Pictures (*.jpg *.JPG *.jpeg *.JPEG *.jpe *.JPE *.png *.PNG *.webp *.WEBP *.gif *.GIF *.bmp *.BMP "
            "*.dib *.DIB *.tif *.TIF *.tiff *.TIFF *.heic *.HEIC *.heif *.HEIF *.avif *.AVIF *.svg *.SVG *.pbm "
            "*.PBM *.pgm *.PGM *.ppm *.PPM *.pnm *.PNM)"));
    // Then a filter a format.
    const QStringList filters = m_w->openQuestions[0].filter.split(QStringLiteral(";;"));
    // The combined filter and ten others. The two rows looked up below show that each extension is
    // listed in both cases, and that one format can have several extensions.
    QCOMPARE(filters.size(), 11);
    QVERIFY(filters.contains(QStringLiteral("WebP (*.webp *.WEBP)")));
    QVERIFY(filters.contains(QStringLiteral("HEIC (*.heic *.HEIC *.heif *.HEIF)")));
    // The expected result is worked out from the same file without the window, so the test needs
    // no stored frame and follows any change to the conversion.
    const ConversionResult expected = reference::ConvertFile(path("photo.jpg"));
    // The library opens with Image1 to Image3, so the first new picture takes number 4, written
    // with an underscore.
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expected));
    // 900 × 500 shrinks by 2.5 to 360 × 200: a partial image. A photo at a
    // threshold: dithering is suggested, once.
    QCOMPARE(status(),
        QStringLiteral(
            "Image_4 from photo.jpg: 900 × 500, partial 360 × 200. A photo? Dither: Sierra Lite shows its greys"));
    // The options convert it again, as after a drop.
    w.SliderBW()->setValue(140);
    // No settle() here: the picture is already read, and moving the slider must have converted it
    // again by the time setValue() returns.
    QCOMPARE(w.taData()->toPlainText(),
        reference::CodeText(
            reference::ConvertFile(path("photo.jpg"), reference::Settings(140)), QStringLiteral("Image_4")));
    QCOMPARE(status(), QStringLiteral("Image_4 from photo.jpg: 900 × 500, partial 360 × 200"));
}

// Good and bad files alternate, so the test shows that a refusal neither stops the batch nor uses
// up an image number.
void TestWindowFiles::openSeveralInOrderAndNamesEveryRefusal()
{
    Window1& w = m_w->window();
    m_w->filesToOpen = {path("wide.png"), path("cut.jpg"), path("photo.jpg"), path("notes.png")};
    w.menuItems().FileOpen->trigger();
    QVERIFY(m_w->settle());
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_4", "Image_5"}));
    // For an image that isn't there value_or() gives an empty text, so the comparison fails with a
    // message instead of reading an empty optional.
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("wide.png"))));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("photo.jpg"))));
    // The last picture converted stays selected, although a refused file came after it.
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    const QString line = status();
    // Only the beginning is compared, as the reason after "damaged:" is worded by the reader. The
    // end is checked separately below, which also proves the order of the refusals.
    QVERIFY2(line.startsWith(QStringLiteral("2 of 4 converted; cut.jpg is damaged: ")), qPrintable(line));
    QVERIFY2(line.endsWith(QStringLiteral("; notes.png is not a picture Monoslate reads")), qPrintable(line));
    QCOMPARE(w.statusBar()->toolTip(), line); // whole, however narrow the window
    // Refused files are reported on the status line alone, never in a message box.
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowFiles::cancelledOpenChangesNothing()
{
    Window1& w = m_w->window();
    // Gives the window something to lose, so the comparison of snapshots means more than two empty
    // states being equal.
    w.imageSelector()->setCurrentIndex(1);
    const WindowFixture::Snapshot before = m_w->snapshot();
    // An empty list is the fixture's way of cancelling the dialog.
    m_w->filesToOpen = {};
    w.menuItems().FileOpen->trigger();
    QVERIFY(m_w->settle());
    // Shows that the dialog was asked at all. Without this the test would also pass if the menu
    // item did nothing.
    QCOMPARE(m_w->openQuestions.size(), 1);
    QVERIFY(m_w->snapshot() == before);
}

void TestWindowFiles::statusLineAfterADropAndAnOption()
{
    Window1& w = m_w->window();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("wide.png"))});
    // The status is compared right after drop(), without settle(), so these tests count on drop()
    // returning only when the reading is over.
    QVERIFY(m_w->drop(data));
    QCOMPARE(
        status(), QStringLiteral("Image_4 from wide.png: 720 × 480. A photo? Dither: Sierra Lite shows its greys"));
    w.SliderZoom()->setValue(50);
    // At 50 % the full 360 × 240 frame becomes 180 × 120, which is now partial. The dithering hint
    // isn't repeated when an option converts the same picture again.
    QCOMPARE(status(), QStringLiteral("Image_4 from wide.png: 720 × 480, partial 180 × 120"));
    // Bare pixels have no file name, so the line speaks of "the dropped picture". 100 × 50 is
    // smaller than the frame and isn't shrunk first, and the zoom of 50 left from above makes it
    // 50 × 25.
    QMimeData picture;
    picture.setImageData(testpictures::Solid({100, 50}, Qt::white));
    QVERIFY(m_w->drop(picture));
    QCOMPARE(status(), QStringLiteral("Image_5 from the dropped picture: 100 × 50, partial 50 × 25"));
}

void TestWindowFiles::refusedDropIsExplainedOnTheStatusLine_data()
{
    QTest::addColumn<QString>("file");
    // The expected beginning of the status line, not all of it, because the text after "damaged:"
    // isn't fixed here.
    QTest::addColumn<QString>("line");
    QTest::newRow("damaged") << "cut.jpg"
                             << "cut.jpg is damaged: ";
    QTest::newRow("not a picture") << "notes.png"
                                   << "notes.png is not a picture Monoslate reads";
    // No test writes this file, so the system's own error text has to appear after the name.
    QTest::newRow("gone") << "missing.png"
                          << "missing.png cannot be opened: No such file or directory";
}

void TestWindowFiles::refusedDropIsExplainedOnTheStatusLine()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(0);
    const WindowFixture::Snapshot before = m_w->snapshot();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(file))});
    // True even for a file that is then refused: the drop itself is taken, and the refusal comes
    // from reading.
    QVERIFY(m_w->drop(data));
    QVERIFY2(status().startsWith(line), qPrintable(status()));
    // The snapshot can't include the status line, since that has just changed while the two must
    // be equal. It covers what a refusal has to leave alone.
    QVERIFY(m_w->snapshot() == before);
    QVERIFY(m_w->messages.isEmpty()); // no box
}

void TestWindowFiles::busyCursorOnlyForSlowReads()
{
    Window1& w = m_w->window();
    // No read here lasts an hour, so the busy state must never be switched on.
    w.seams().busyAfter = std::chrono::hours(1);
    w.OpenPictureFiles({path("photo.jpg")});
    QVERIFY(m_w->settle());
    QVERIFY(m_w->busy.isEmpty());
    // Any read is slow once the wait is nothing: shown for the whole batch,
    // then hidden again, after a refused file too.
    w.seams().busyAfter = std::chrono::milliseconds(0);
    w.OpenPictureFiles({path("wide.png"), path("notes.png")});
    QVERIFY(m_w->settle());
    // The fixture records each switch. One pair for two files means the cursor belongs to the
    // batch: switching for each file would record four entries.
    QCOMPARE(m_w->busy, (QList<bool>{true, false}));
}

void TestWindowFiles::itemsWaitForSomethingToWrite()
{
    Window1& w = m_w->window();
    const MenuItems& m = w.menuItems();
    // Nothing is selected after opening, so there is neither code to save or copy nor a frame to
    // export.
    QVERIFY(!m.FileSaveCodeAs->isEnabled() && !m.FileExportPng->isEnabled() && !m.EditCopyCode->isEnabled());
    QVERIFY(m.FileOpen->isEnabled() && m.EditPastePicture->isEnabled());
    w.imageSelector()->setCurrentIndex(2);
    QVERIFY(m.FileSaveCodeAs->isEnabled() && m.FileExportPng->isEnabled() && m.EditCopyCode->isEnabled());
    // Clearing the code separates the two conditions: saving and copying depend on the text,
    // exporting on the frame the canvas shows.
    w.taData()->clear();
    QVERIFY(!m.FileSaveCodeAs->isEnabled() && !m.EditCopyCode->isEnabled());
    QVERIFY(m.FileExportPng->isEnabled()); // the canvas still shows the frame
}

void TestWindowFiles::saveCodeAs_data()
{
    QTest::addColumn<QString>("held"); // what holds the name before: nothing, a file, a link
    QTest::newRow("new name") << "";
    QTest::newRow("over an existing file") << "file";
    // Saving has to replace the link itself. Writing through it would overwrite the file it points
    // to.
    QTest::newRow("over a planted symbolic link") << "link";
}

void TestWindowFiles::saveCodeAs()
{
    QFETCH(QString, held);
    Window1& w = m_w->window();
    // A folder of its own, so that the count of files at the end is exact.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("logo.h"));
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QVERIFY(testpictures::WriteFile(victim, "someone else's"));
    // The old content is a run of x, so any of it left behind the new code would show in the exact
    // comparison below.
    if (held == u"file")
        QVERIFY(testpictures::WriteFile(target, QByteArray(50000, 'x')));
    else if (held == u"link")
        QVERIFY(QFile::link(victim, target));

    m_w->filesToOpen = {path("photo.jpg")};
    w.menuItems().FileOpen->trigger();
    QVERIFY(m_w->settle());
    m_w->fileToSave = target;
    // Goes through the Ctrl+S shortcut instead of the action, so the key's path to the command is
    // tested as well.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_w->saveQuestions.size(), 1);
    // Suggested: the image's name, in the folder the picture came from.
    QCOMPARE(m_w->saveQuestions[0].suggested, path("Image_4.h"));
    QCOMPARE(QString::fromUtf8(testpictures::ReadFile(target)), w.taData()->toPlainText());
    // In the link row the name must now belong to an ordinary file, while the file that was linked
    // to keeps its text.
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(testpictures::ReadFile(victim), QByteArray("someone else's"));
    QCOMPARE(status(), QStringLiteral("Code saved to %1").arg(target));
    QVERIFY(m_w->messages.isEmpty());
    // The two are logo.h and victim.txt, in each of the three rows.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

void TestWindowFiles::saveFailureIsToldAndWritesNothing()
{
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(0);
    // The parent folder doesn't exist, so the save must fail, and must not create the folder in
    // order to succeed.
    m_w->fileToSave = path("no such folder/frame.h");
    w.menuItems().FileSaveCodeAs->trigger();
    // A failed save is told in a message box, unlike a picture that can't be read.
    QCOMPARE(m_w->messages.size(), 1);
    QVERIFY2(m_w->messages[0].startsWith(QStringLiteral("Nothing was written.\n")), qPrintable(m_w->messages[0]));
    QVERIFY(m_w->messages[0].contains(QStringLiteral("No such file or directory")));
    QVERIFY(!QFileInfo::exists(path("no such folder")));
    // Cancelled: nothing asked of the file system, nothing told.
    m_w->fileToSave.clear();
    // An empty name stands for Cancel: the question is counted a second time, but the messages
    // stay at one.
    w.menuItems().FileSaveCodeAs->trigger();
    QCOMPARE(m_w->saveQuestions.size(), 2);
    QCOMPARE(m_w->messages.size(), 1);
}

void TestWindowFiles::exportPngIsThePreview()
{
    Window1& w = m_w->window();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("photo.jpg"))});
    QVERIFY(m_w->drop(data));
    m_w->fileToSave = path("preview.png");
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_w->saveQuestions.size(), 1);
    QCOMPARE(m_w->saveQuestions[0].suggested, path("Image_4.png"));
    const QImage exported(path("preview.png"));
    // The whole frame is exported, although the picture itself covers only 360 × 200 of it.
    QCOMPARE(exported.size(), QSize(360, 240));
    // QImage treats different pixel formats as unequal, and a loaded PNG may not have the canvas's
    // format, so both are brought to one format first.
    QCOMPARE(
        exported.convertToFormat(QImage::Format_RGB32), w.Canvas1()->picture().convertToFormat(QImage::Format_RGB32));
    // The same file monoslate-cli's --preview writes.
    QCOMPARE(testpictures::ReadFile(path("preview.png")),
        QByteArray::fromStdString(BlackAndWhitePng(reference::ConvertFile(path("photo.jpg")).workingFrame)));
}

void TestWindowFiles::copyCodeFromANoteField()
{
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.imageSelector()->setCurrentIndex(1);
    // A marker that differs from the code, so that an unchanged clipboard can't pass for a copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // A click on the canvas places a note field, which takes the focus.
    QTest::mouseClick(w.Canvas1(), Qt::LeftButton, {}, QPoint(100, 100));
    // The cast gives null if anything else has the focus, and the check below stops the test
    // before keys are sent to it.
    auto* note = qobject_cast<TextAdder*>(QApplication::focusWidget());
    QVERIFY(note);
    QTest::keyClicks(note, QStringLiteral("hello"));
    // Sent to the note and not to the window: the shortcut has to reach Copy Code past a text
    // field that has the focus and handles copying keys itself.
    QTest::keyClick(note, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), w.taData()->toPlainText());
    // The note's text is neither replaced nor added to by the shortcut.
    QCOMPARE(note->text(), QStringLiteral("hello"));
    QCOMPARE(QApplication::focusWidget(), note);
    QVERIFY(m_w->messages.isEmpty()); // the note kept the focus
    QCOMPARE(status(), QStringLiteral("Code copied to the clipboard"));
}

void TestWindowFiles::pastePicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    // wide.png is noise: a photo at a threshold, told of dithering.
    const QString told = QStringLiteral(". A photo? Dither: Sierra Lite shows its greys");
    // Pixels from the clipboard carry no name, so only this row says "the pasted picture". The
    // other two lead to a file and name it.
    QTest::newRow("picture data") << "data"
                                  << "Image_4 from the pasted picture: 720 × 480" + told;
    QTest::newRow("file URL") << "url"
                              << "Image_4 from wide.png: 720 × 480" + told;
    QTest::newRow("path as text") << "path"
                                  << "Image_4 from wide.png: 720 × 480" + told;
}

void TestWindowFiles::pastePicture()
{
    QFETCH(QString, kind);
    Window1& w = m_w->window();
    auto* data = new QMimeData; // the clipboard takes it
    const QImage picture(path("wide.png"));
    // The three ways a clipboard can offer the same picture. The path ends in a newline, which
    // must not be taken as part of the file name.
    if (kind == u"data")
        data->setImageData(picture);
    else if (kind == u"url")
        data->setUrls({QUrl::fromLocalFile(path("wide.png"))});
    else
        data->setText(path("wide.png") + u'\n');
    // Hands the object over, which is why it was made with new and is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_w->settle());
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    // All three ways are held to the conversion of the same pixels, so a pasted path must give the
    // same code as pasted picture data.
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(reference::Convert(picture), QStringLiteral("Image_4")));
    QTEST(status(), "line");
    // The session keeps the source picture, which the options need in order to convert it again.
    QVERIFY(w.session().picture());
}

void TestWindowFiles::pasteWithoutAPictureChangesNothing()
{
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(0);
    const WindowFixture::Snapshot before = m_w->snapshot();
    // Text that is no path, a path to a file that is no picture, and a path to nothing: none of
    // them may touch the window's content.
    for (const QString& text : {QStringLiteral("0x00, 0x01"), path("notes.png"), path("missing.png")}) {
        QGuiApplication::clipboard()->setText(text);
        w.menuItems().EditPastePicture->trigger();
        QVERIFY(m_w->settle());
        QVERIFY(m_w->settle());
        QVERIFY(m_w->snapshot() == before);
    }
    // The loop checked only that nothing changed. The explanations are checked here, one for text
    // without a picture and one for a file that was refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("0x00, 0x01"));
    w.menuItems().EditPastePicture->trigger();
    QVERIFY(m_w->settle());
    QCOMPARE(status(), QStringLiteral("The clipboard holds no picture"));
    QGuiApplication::clipboard()->setText(path("notes.png"));
    w.menuItems().EditPastePicture->trigger();
    QVERIFY(m_w->settle());
    QCOMPARE(status(), QStringLiteral("notes.png is not a picture Monoslate reads"));
}

void TestWindowFiles::pictureBytesGoThroughOurReader()
{
    // PNG bytes from another program: read as a file would be, so a picture
    // larger than Qt's own reader allows converts, and a damaged one is
    // named, pasted or dropped.
    Window1& w = m_w->window();
    const QByteArray large = testpictures::Encode(testpictures::Solid({8000, 6000}, Qt::white), "PNG");
    auto* pasted = new QMimeData;
    // Set as encoded bytes and not with setImageData(), so the window has to decode them itself.
    pasted->setData(QStringLiteral("image/png"), large);
    QGuiApplication::clipboard()->setMimeData(pasted);
    w.menuItems().EditPastePicture->trigger();
    QVERIFY(m_w->settle());
    // 4:3 shrinks by 25 to 320 × 240: 320 white columns of 30 bytes.
    QCOMPARE(status(), QStringLiteral("Image_4 from the pasted picture: 8000 × 6000, partial 320 × 240"));
    // 240 rows fill 30 bytes a column, and 320 × 30 is 9600 of the frame's 10,800 bytes. The exact
    // count also shows that the 40 columns beside the picture hold no 0xFF.
    QCOMPARE(
        w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()).count(QStringLiteral("0xFF")),
        9600);

    QMimeData damaged;
    // Half of the bytes keep the PNG's beginning, so they are recognised and then reported as
    // damaged. Having no file name, the line begins with "The dropped picture".
    damaged.setData(QStringLiteral("image/png"), large.left(large.size() / 2));
    const WindowFixture::Snapshot before = m_w->snapshot();
    QVERIFY(m_w->drop(damaged));
    QVERIFY2(status().startsWith(QStringLiteral("The dropped picture is damaged: ")), qPrintable(status()));
    QVERIFY(m_w->snapshot() == before);
}

void TestWindowFiles::aboutAndShortcuts()
{
    Window1& w = m_w->window();
    w.menuItems().HelpAbout->trigger();
    w.menuItems().HelpKeyboardShortcuts->trigger();
    // The fixture lists the boxes in the order the items were triggered: About first, the
    // shortcuts second.
    QCOMPARE(m_w->informations.size(), 2);
    const auto& [aboutTitle, about] = m_w->informations[0];
    QCOMPARE(aboutTitle, QStringLiteral("About Monoslate"));
    // Looks for key phrases only, so the rest of the text can be reworded. 10,800 is 360 × 240 /
    // 8, one bit a pixel.
    for (const char* part : {"Monoslate 1.0.0", "10,800 bytes", "bit 1 is white", "bit 1 is black", "MIT licence"})
        QVERIFY2(about.contains(QString::fromUtf8(part)), part);
    const auto& [shortcutsTitle, shortcuts] = m_w->informations[1];
    QCOMPARE(shortcutsTitle, QStringLiteral("Keyboard Shortcuts"));
    // Read as UTF-8 because of the ellipsis in "Open…".
    for (const char* part : {"Ctrl+O", "Open…", "Ctrl+Shift+C", "Copy Code", "Ctrl+Shift+V", "Paste Picture", "Ctrl+E"})
        QVERIFY2(shortcuts.contains(QString::fromUtf8(part)), part);
}

void TestWindowFiles::theWindowGoesOnWhileAPictureIsRead()
{
    // The first read takes as long as the test says, the second none:
    // meanwhile the window repaints, takes typing and says what it reads,
    // and the second picture waits for the first, whose turn it is.
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Keeps the read of photo.jpg waiting until set_value(), so the state in the middle of a read
    // can be checked without guessing at times.
    std::promise<void> release;
    // A shared future can be copied into the reader function and waited on by more than one read,
    // which a plain future doesn't allow.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the reads run on other threads while the test looks at the count. The reader
    // holds it by reference, so reading has to end before this function does.
    std::atomic<int> reads = 0;
    w.seams().readPictureFile = [released, &reads](const std::string& file, const ReadTarget& target) {
        ++reads;
        if (file.ends_with("photo.jpg"))
            released.wait();
        return ReadPictureFile(file, target);
    };
    w.OpenPictureFiles({path("photo.jpg"), path("wide.png")});
    // The call has returned with the first read still blocked, which proves that the window
    // doesn't wait for it.
    QVERIFY(w.session().isReading());
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    // The timer fires only while events are handled, so five ticks show that the event loop is
    // running.
    QTRY_VERIFY(ticks >= 5);
    // Read beside each other where there are two cores: the second is read.
    if (std::thread::hardware_concurrency() >= 2)
        QTRY_COMPARE(reads.load(), 2);
    // Names the first file even when the second is already read: the line follows the order of the
    // list, not the order in which the reads finish.
    QCOMPARE(status(), QStringLiteral("Reading photo.jpg… (1 of 2; Esc stops)"));
    w.taData()->setFocus();
    QTest::keyClicks(w.taData(), QStringLiteral("abc"));
    QCOMPARE(w.taData()->toPlainText(), QStringLiteral("abc"));
    // Still the three opening images. A picture that is ready early is held back until those
    // before it are done.
    QCOMPARE(w.imageSelector()->count(), 3);

    release.set_value();
    QVERIFY(m_w->settle());
    // photo.jpg gets the lower number although its read was let go last.
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_4", "Image_5"}));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("photo.jpg"))));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("wide.png"))));
}

void TestWindowFiles::escStopsTheReading_data()
{
    QTest::addColumn<bool>("button");
    QTest::newRow("Esc") << false;
    // The focus may be in the program a drop came from.
    QTest::newRow("the status line's Stop button") << true;
}

void TestWindowFiles::escStopsTheReading()
{
    QFETCH(bool, button);
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The future is captured by value, since a reader that was stopped may still be waiting when
    // the test has moved on.
    w.seams().readPictureFile = [released](const std::string& file, const ReadTarget& target) {
        released.wait();
        return ReadPictureFile(file, target);
    };
    auto* stop = w.statusBar()->findChild<QPushButton*>(QStringLiteral("pbStopReading"));
    QVERIFY(stop);
    // The button shows only during a read: hidden here, visible once reading starts, and hidden
    // again after the stop.
    QVERIFY(!stop->isVisible());
    w.OpenPictureFiles({path("photo.jpg"), path("wide.png"), path("photo.jpg")});
    QVERIFY(stop->isVisible());
    if (button)
        QTest::mouseClick(stop, Qt::LeftButton);
    else
        QTest::keyClick(&w, Qt::Key_Escape);
    // No settle() in between: the stop takes effect at once, while the read behind it is still
    // blocked.
    QVERIFY(!w.session().isReading());
    QVERIFY(!stop->isVisible());
    QCOMPARE(status(), QStringLiteral("Stopped reading: 0 of 3 read"));
    // Lets the blocked read finish only after the stop, so its late result really arrives. That
    // nothing happens can't be waited for, hence the fixed pause before the counts are checked.
    release.set_value();
    // The read that was under way ends unheard; nothing converts.
    QTest::qWait(200);
    QCOMPARE(w.imageSelector()->count(), 3);
    QVERIFY(!w.session().picture());
    // Reading goes on as ever afterwards.
    w.seams().readPictureFile
        = [](const std::string& file, const ReadTarget& target) { return ReadPictureFile(file, target); };
    // A stop must not leave the session unable to read, so one more picture has to convert and
    // become the fourth row.
    w.OpenPictureFiles({path("wide.png")});
    QVERIFY(m_w->settle());
    QCOMPARE(w.imageSelector()->count(), 4);
}

void TestWindowFiles::aDropOfSeveralFilesConvertsEachAndNamesEachRefusal()
{
    Window1& w = m_w->window();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("photo.jpg")), QUrl::fromLocalFile(path("notes.png")),
        QUrl::fromLocalFile(path("wide.png")), QUrl::fromLocalFile(path("cut.jpg"))});
    QVERIFY(m_w->drop(data));
    // Two good files among four give two images, numbered without a gap.
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_4", "Image_5"}));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("wide.png"))));
    const QString line = status();
    // The refusals are listed in the order of the drop, here notes.png before cut.jpg.
    QVERIFY2(line.startsWith(
                 QStringLiteral("2 of 4 converted; notes.png is not a picture Monoslate reads; cut.jpg is damaged: ")),
        qPrintable(line));
}

void TestWindowFiles::fileNamesThatAreNotUtf8Open()
{
    // "café.png" in Latin-1: a name the system holds as bytes.
    Window1& w = m_w->window();
    // Put together as bytes, since a lone E9 isn't valid UTF-8. The escape ends at the dot, which
    // is no hexadecimal digit.
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/caf\xE9.png";
    // Decoding replaces the bad byte, so encoding the result gives another name. Were the two
    // equal, the test would not be testing what it is meant to.
    QVERIFY(QFile::encodeName(QString::fromUtf8(name)) != name); // no Qt string names it
    // The system call takes the raw bytes, which a QFile could not be given. O_EXCL makes it fail
    // if the name is already in use.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    const QByteArray png = testpictures::ReadFile(path("wide.png"));
    // A short write would leave a damaged PNG and blame the window for it, so the full count is
    // required.
    QCOMPARE(::write(fd, png.constData(), size_t(png.size())), ssize_t(png.size()));
    ::close(fd);
    // Removes the file by the same bytes on every way out, including a failed check.
    const auto removeIt = qScopeGuard([&] { ::unlink(name.constData()); });

    // Dropped: file managers percent-encode the bytes.
    QMimeData data;
    // E9 becomes %E9 while the slashes stay as they are. The list is set as raw data, so the name
    // doesn't pass through a Qt string on the way in.
    data.setData(QStringLiteral("text/uri-list"), "file://" + name.toPercentEncoding("/") + "\r\n");
    QVERIFY(m_w->drop(data));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    // From the command line, as bytes.
    w.OpenPictureFiles(QList<QByteArray>{name});
    QVERIFY(m_w->settle());
    // Opening the same file again adds a new image and doesn't replace Image_4.
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("wide.png"))));
}

// Supplies main() with a QApplication, which widgets need. The generated moc file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestWindowFiles)
#include "tst_window_files.moc"

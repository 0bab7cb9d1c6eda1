// Several pictures in one session: each converted image is tuned again in
// its own entry, its options come back when it is chosen, and nothing made
// is lost to a wrong count or a quit. Through the real Window1, with the
// core's own conversion as the reference.
#include "canvas/canvas.h"
#include "code/code_area.h"
#include "core_reference.h"
#include "dither/dither.h"
#include "library/image_rows.h"
#include "library/library.h"
#include "panel/panel_choices.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "test_pictures.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <tuple>

using namespace monoslate;

namespace {

// Gathers the text of the log list from the top row down, so that it can be compared in one step
// with reference::LogRows. The order counts: the same rows in another order make the comparison
// fail.
QStringList logOf(const Window1& w)
{
    QStringList rows;
    for (int i = 0; i < w.lb1()->count(); ++i)
        rows << w.lb1()->item(i)->text();
    return rows;
}

// The options as the controls show them.
ConversionSettings shownSettings(const Window1& w)
{
    // Starts from the reference settings with threshold, zoom, centring and background, then fills
    // in the rest below. Panel, layout, turn, depth and colours are not read here, so a test that
    // changes one of those must set it in the result itself before converting with the reference.
    ConversionSettings s = reference::Settings(w.SliderBW()->value(), w.SliderZoom()->value(),
        w.cbCenter()->isChecked(), Window1::SelectedIndex(w.rbBGColour()));
    // The mode is kept as the item's data, an int holding the enum value, so the order of the rows
    // in the popup does not matter. The same goes for the gamma popup.
    s.dither = static_cast<Dither>(w.ditherSelector()->currentData().toInt());
    s.serpentine = w.cbSerpentine()->isChecked();
    s.gamma = static_cast<Gamma>(w.gammaSelector()->currentData().toInt());
    s.brightness = w.SliderBrightness()->value();
    s.contrast = w.SliderContrast()->value();
    s.invert = w.cbInvert()->isChecked();
    return s;
}

// Moves one option as the user would, through its control; returns the
// settings it leaves.
ConversionSettings moveOption(Window1& w, const QString& option)
{
    // The names are those listed in anEarlierImageIsTunedInItsOwnEntry_data(). Each value has to
    // differ from the control's default: setting a slider to the value it already has sends no
    // signal, and nothing would be converted. An unknown name moves nothing, which the caller
    // notices because the settings are then still the defaults. The centring box is clicked near
    // its left edge because a check box reacts on its indicator and label, not on its whole width.
    if (option == u"threshold")
        w.SliderBW()->setValue(140);
    else if (option == u"zoom")
        w.SliderZoom()->setValue(60);
    else if (option == u"centre")
        QTest::mouseClick(w.cbCenter(), Qt::LeftButton, {}, QPoint(6, w.cbCenter()->height() / 2));
    else if (option == u"background")
        Window1::Buttons(w.rbBGColour())->button(1)->click();
    else if (option == u"dither")
        w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(Dither::Atkinson)));
    else if (option == u"gamma")
        w.gammaSelector()->setCurrentIndex(w.gammaSelector()->findData(int(Gamma::Linear)));
    else if (option == u"brightness")
        w.SliderBrightness()->setValue(30);
    else if (option == u"contrast")
        w.SliderContrast()->setValue(-20);
    else if (option == u"invert")
        w.cbInvert()->click();
    // Read back from the controls instead of being put together from the values above, so the
    // reference converts with what the window really shows after the move.
    return shownSettings(w);
}

// Row numbers shift when images are removed, so rows are looked up by name. The match is exact, so
// "Image1" does not find "Image_1". A name that is absent gives -1, and choosing that row leaves
// the popup with no image chosen.
int rowOf(const Window1& w, const QString& name)
{
    return w.imageSelector()->findText(name);
}

} // namespace

// Each test drives the controls of a window of its own, made in init() and dropped in cleanup(),
// and compares what the window holds with what the reference makes of the same file and settings.
// The pictures are written once and shared by the tests. A slot ending in _data fills the table
// for the slot of the same name, which then runs once for each row.
class TestWindowTuning : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Runs after each test function and each row of its table, so no image, option or recorded
    // question carries over to the next one.
    void cleanup() { m_w.reset(); }

    void anEarlierImageIsTunedInItsOwnEntry_data();
    void anEarlierImageIsTunedInItsOwnEntry();
    void choosingAnImageShowsItsOptionsWithoutConverting();
    void withASampleChosenTheCurrentPictureIsTuned();
    void stampedFramesAreNotTunedAgain();
    void thePopupNamesEachImagesFile();
    void aWrongCountIsAskedAboutBeforeItIsWritten_data();
    void aWrongCountIsAskedAboutBeforeItIsWritten();
    void quittingAsksBeforeWorkIsLost_data();
    void quittingAsksBeforeWorkIsLost();
    void quitAnswers_data();
    void quitAnswers();
    void aSearchShowsItsStartAtOnceAndStoresOnlyTheSearch();
    void aPictureArrivingDuringASearchLeavesTheSearchedImageItsOwn();
    void anEditComesBackWithUndoWhileASliderHasTheFocus();
    void choosingAConvertedImageShowsItsWholeCode();
    void aRemovedImageComesBackWithUndo_data();
    void aRemovedImageComesBackWithUndo();
    void aPhotoAtAThresholdIsToldOfDitheringOnce_data();
    void aPhotoAtAThresholdIsToldOfDitheringOnce();
    void anotherPanelOrTurnReadsThePictureAgain();
    void samplesAreTheDefaultPanels();
    void theCodeIsReadForThePanel();
    void anImageOfAnotherPanelIsShownAsItWasMade();
    void otherSizesAreAskedForAgain_data();
    void otherSizesAreAskedForAgain();
    void theWindowKeepsItsSizeForEveryPanel();
    void accentsAreOneBitInTwoPlanes();
    void aSliderDragWritesTheWholeTextInPlace_data();
    void aSliderDragWritesTheWholeTextInPlace();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The message in the status bar at this moment; it is empty when none is shown. Tests that
    // need the line of an earlier step keep a copy of it before going on.
    QString status() { return m_w->window().statusBar()->currentMessage(); }
    // Opens both photos: Image_4 is first.png, Image_5 second.png.
    bool openBoth();

    // Held by pointer so that init() can replace the whole window, and with it the fixture's
    // recorded questions and prepared answers, for every run.
    std::unique_ptr<WindowFixture> m_w;
    // Lives as long as the test object, so the pictures written in initTestCase() are there for
    // all tests; its directory is deleted with it. Tests that save a file use a temporary
    // directory of their own.
    QTemporaryDir m_dir;
};

void TestWindowTuning::initTestCase()
{
    using namespace testpictures;
    // Without a directory none of the pictures could be written. A failure in initTestCase() stops
    // the whole run, so the tests need not check for the files again.
    QVERIFY(m_dir.isValid());
    // Larger than the 360 × 240 default panel in both directions, and the picture that the
    // dithering suggestion takes for a photo.
    QVERIFY(WriteFile(path("first.png"), Encode(Noise({600, 400}, 7), "PNG")));
    // Smaller than the default panel, so its conversion also yields a partial image of 300 × 200,
    // which choosingAConvertedImageShowsItsWholeCode() relies on.
    QVERIFY(WriteFile(path("second.png"), Encode(Quadrants({300, 200}), "PNG")));
    // Exactly the size of the default panel and one flat colour, so accentsAreOneBitInTwoPlanes()
    // can look for that colour in the middle of the canvas.
    QVERIFY(WriteFile(path("red.png"), Encode(Solid({360, 240}, QColor(0xC8, 0x1E, 0x1E)), "PNG")));
    // Quit closes the window; the test goes on.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestWindowTuning::init()
{
    // A new window starts with three samples, Image1 to Image3, so the first picture a test opens
    // becomes Image_4 and the next one Image_5.
    m_w = std::make_unique<WindowFixture>();
    QVERIFY(m_w->open());
}

bool TestWindowTuning::openBoth()
{
    m_w->window().OpenPictureFiles({path("first.png"), path("second.png")});
    // Reading goes on after the call returns, hence the wait. The result is returned rather than
    // checked here: QVERIFY leaves just the function it stands in, so the caller has to wrap this
    // call in its own QVERIFY to stop the test.
    return m_w->settle() && m_w->window().imageSelector()->currentText() == u"Image_5";
}

void TestWindowTuning::anEarlierImageIsTunedInItsOwnEntry_data()
{
    QTest::addColumn<QString>("option");
    // The row's name and its value are the same word, and moveOption() compares against it. A new
    // option has to be added both here and there.
    for (const char* option :
        {"threshold", "zoom", "centre", "background", "dither", "gamma", "brightness", "contrast", "invert"})
        QTest::newRow(option) << QString::fromLatin1(option);
}

void TestWindowTuning::anEarlierImageIsTunedInItsOwnEntry()
{
    QFETCH(QString, option);
    Window1& w = m_w->window();
    QVERIFY(openBoth());
    // Kept before anything is moved, for the comparison at the end. A frame that is not in the
    // library turns into an empty string through value_or, so the comparisons can be written on
    // plain strings.
    const QString second = w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString());
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image_4")));

    const ConversionSettings moved = moveOption(w, option);
    // Guards the test itself: had the control not moved, the expected image would be the one
    // already there and the comparisons below would prove nothing.
    QVERIFY(moved != reference::Settings());
    // The reference reads the file again from disk and converts it with the settings shown,
    // without using anything the window holds.
    const ConversionResult expected = reference::ConvertFile(path("first.png"), moved);
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    // One conversion has to reach four places: the library's frame here, then the code text with
    // its declaration, the canvas and the log. Each is compared by itself, so a failure tells
    // which of them was left behind.
    QCOMPARE(
        w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()), reference::FrameList(expected));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expected));
    QCOMPARE(logOf(w), reference::LogRows(expected));
    // The other photo's image is as it was.
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()), second);
    // Three samples and two photos. Had the tuning been stored as a new image, there would be six
    // rows.
    QCOMPARE(w.imageSelector()->count(), 5);
}

void TestWindowTuning::choosingAnImageShowsItsOptionsWithoutConverting()
{
    Window1& w = m_w->window();
    QVERIFY(openBoth());
    // Image_5 tuned one way, Image_4 another.
    w.SliderBW()->setValue(60);
    w.cbInvert()->click();
    // What Image_5 must show again later: threshold 60 and inverted, the rest as it was.
    const ConversionSettings fifth = shownSettings(w);
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image_4")));
    w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(Dither::FloydSteinberg)));
    w.SliderZoom()->setValue(150);
    const ConversionSettings fourth = shownSettings(w);
    // If both images had the same options, going from one to the other would show no difference
    // and the test could not fail.
    QVERIFY(fourth != fifth);

    // Taken after the last option was moved, so any difference found at the end comes from
    // choosing images alone.
    const WindowFixture::Snapshot before = m_w->snapshot();
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image_5")));
    QCOMPARE(shownSettings(w), fifth);
    // The text beside the slider is checked as well as its value, since it too has to follow when
    // the options are set by the program and not by the user's drag.
    QCOMPARE(w.SliderBWValue()->text(), QStringLiteral("60"));
    // The log has to belong to the image chosen, not to the one converted last: Image_4 was tuned
    // after Image_5, yet these are the rows of second.png with Image_5's settings.
    QCOMPARE(logOf(w), reference::LogRows(reference::ConvertFile(path("second.png"), fifth)));
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image_4")));
    QCOMPARE(shownSettings(w), fourth);
    QCOMPARE(w.SliderZoomValue()->text(), QStringLiteral("150%"));
    QCOMPARE(logOf(w), reference::LogRows(reference::ConvertFile(path("first.png"), fourth)));
    // Choosing converted nothing: the library is as it was.
    const WindowFixture::Snapshot after = m_w->snapshot();
    QCOMPARE(after.texts, before.texts);
    QCOMPARE(after.names, before.names);
}

void TestWindowTuning::withASampleChosenTheCurrentPictureIsTuned()
{
    Window1& w = m_w->window();
    QVERIFY(openBoth());
    // Options moved while a sample is chosen must not be written into the sample; this copy is
    // compared at the very end, after both moves.
    const QString sample = w.library().images().frameText(QStringLiteral("Image1")).value_or(QString());
    // After the batch the current picture is the last one read.
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image1")));
    w.SliderBW()->setValue(120);
    // The popup goes from the sample to the image that was tuned, so the user sees what the option
    // changed.
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("second.png"), reference::Settings(120))));
    // Once chosen, Image_4 is the current picture, also after a sample.
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image_4")));
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image2")));
    // Image2 was chosen last, but it is a sample, so the picture to tune is still first.png. The
    // settings expected below differ from the defaults in the threshold of 130 alone: the 120
    // given to Image_5 before does not show up in Image_4.
    w.SliderBW()->setValue(130);
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()),
        reference::FrameList(reference::ConvertFile(path("first.png"), reference::Settings(130))));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image1")).value_or(QString()), sample);
}

void TestWindowTuning::stampedFramesAreNotTunedAgain()
{
    Window1& w = m_w->window();
    QVERIFY(openBoth());
    // The fixture's answer to the question for the text, so no dialog has to be worked by hand.
    m_w->textToStamp = QStringLiteral("Hi");
    w.menuItems().EditStampText->trigger();
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_6"));
    // A stamped frame is stored without a conversion, that is without a picture and settings to
    // convert again. That is why the slider below has to turn to another image.
    QVERIFY(!w.library().images().conversion(QStringLiteral("Image_6")));
    const QString stamped = w.library().images().frameText(QStringLiteral("Image_6")).value_or(QString());
    // The option converts the current picture (the second photo) into its
    // own image; the stamp stays.
    w.SliderBW()->setValue(150);
    // Stamping does not change which picture is current: second.png was read last, so its Image_5
    // takes the new threshold and is chosen.
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_6")).value_or(QString()), stamped);
}

void TestWindowTuning::thePopupNamesEachImagesFile()
{
    Window1& w = m_w->window();
    QVERIFY(openBoth());
    QComboBox* popup = w.imageSelector();
    // The name, and so the declaration, stays Image_N; the file stands beside it.
    QCOMPARE(popup->itemText(3), QStringLiteral("Image_4"));
    // Rows 0 to 2 are the samples, so the two photos stand at 3 and 4. The file name is kept under
    // a role of its own, which leaves the item's text free to serve as the key that findText and
    // the library use.
    QCOMPARE(popup->itemData(3, kImageLabelRole).toString(), QStringLiteral("first.png"));
    QCOMPARE(popup->itemData(4, kImageLabelRole).toString(), QStringLiteral("second.png"));
    // A sample was not read from a file the user opened, so nothing stands beside its name.
    QVERIFY(popup->itemData(0, kImageLabelRole).toString().isEmpty());
    QVERIFY(w.taData()->toPlainText().startsWith(u"unsigned char gImage_5["));
    // The list is wide enough to show both.
    const QFontMetrics metrics(popup->view()->font());
    // A lower bound: the width of both texts in the list's own font, without the gap between them.
    // The longer of the two file names is measured.
    QVERIFY(popup->view()->minimumWidth() >= metrics.horizontalAdvance(QStringLiteral("Image_5"))
            + metrics.horizontalAdvance(QStringLiteral("second.png")));
}

void TestWindowTuning::aWrongCountIsAskedAboutBeforeItIsWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("proceed");
    QTest::newRow("save, anyway") << "save" << true;
    QTest::newRow("save, cancelled") << "save" << false;
    QTest::newRow("copy, anyway") << "copy" << true;
    QTest::newRow("copy, cancelled") << "copy" << false;
}

void TestWindowTuning::aWrongCountIsAskedAboutBeforeItIsWritten()
{
    // The command names the way out, saving or copying, and proceed is the answer given to the
    // question about the count. Each way is tried with both answers.
    QFETCH(QString, command);
    QFETCH(bool, proceed);
    Window1& w = m_w->window();
    w.activateWindow();
    // Key presses and shortcuts go to the active window, so the test waits for it before sending
    // any.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.imageSelector()->setCurrentIndex(0);
    // One line of sixteen items deleted, as a user would.
    CodeArea* code = w.taData();
    code->setFocus();
    const QString before = code->toPlainText();
    // The inner search finds the end of the first line, the outer one the end of the second, and
    // the added 1 steps to the first character of the third line.
    const qsizetype third = before.indexOf(u'\n', before.indexOf(u'\n') + 1) + 1;
    // The selection runs past the line's own newline, so Delete removes the line whole and leaves
    // no empty one behind.
    code->setTextCursor({third, before.indexOf(u'\n', third) + 1});
    QTest::keyClick(code, Qt::Key_Delete);
    // 360 × 240 pixels at eight to a byte need 10,800 bytes; sixteen items fewer leave 10,784. The
    // message writes the first number without a comma and the second with one, and it is compared
    // to the letter.
    QCOMPARE(status(), QStringLiteral("Byte count is incorrect: 10784 vs 10,800!"));
    const QString shortText = code->toPlainText();

    QTemporaryDir dir;
    // The directory is new for each row, so a file found there later can have come only from this
    // save.
    m_w->fileToSave = dir.filePath(QStringLiteral("frame.h"));
    m_w->proceedAnswer = proceed;
    QApplication::clipboard()->setText(QStringLiteral("before"));
    if (command == u"save")
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    else
        w.menuItems().EditCopyCode->trigger();
    // Checked before the entry is read: a failed comparison leaves the test, so confirmations[0]
    // is not touched when no question was asked.
    QCOMPARE(m_w->confirmations.size(), 1);
    QCOMPARE(m_w->confirmations[0].proceed, command == u"save" ? u"Save anyway" : u"Copy anyway");
    QVERIFY2(m_w->confirmations[0].message.contains(u"Byte count is incorrect: 10784 vs 10,800!"),
        qPrintable(m_w->confirmations[0].message));
    if (command == u"save") {
        QCOMPARE(QFileInfo::exists(m_w->fileToSave), proceed);
        // The question about the count comes first. When it is cancelled, the question for a file
        // name is not asked at all.
        QCOMPARE(m_w->saveQuestions.size(), proceed ? 1 : 0);
        if (proceed)
            QCOMPARE(QString::fromUtf8(testpictures::ReadFile(m_w->fileToSave)), shortText);
    } else {
        // The clipboard was filled with a known word before the command. After a cancelled copy
        // that word must still be there, which shows that nothing was written and then taken back.
        QCOMPARE(QApplication::clipboard()->text(), proceed ? shortText : QStringLiteral("before"));
    }
    QCOMPARE(w.taData()->toPlainText(), shortText);

    // A whole frame is written without a question.
    w.imageSelector()->setCurrentIndex(1);
    // The first half left one question in the list; it is emptied so that the check below speaks
    // for the whole frame alone.
    m_w->confirmations.clear();
    w.menuItems().EditCopyCode->trigger();
    QVERIFY(m_w->confirmations.isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), w.taData()->toPlainText());
}

void TestWindowTuning::quittingAsksBeforeWorkIsLost_data()
{
    // Words separated by spaces, carried out from left to right by quittingAsksBeforeWorkIsLost().
    // An empty text means that nothing is done before the window is closed.
    QTest::addColumn<QString>("work");
    QTest::addColumn<QStringList>("lost"); // what the question names; empty: no question
    QTest::addColumn<bool>("saveOffered"); // Save… would write something unsaved
    // Shared by the rows that expect an image to be named: the image's name, its file or origin in
    // brackets, then this ending. The question may hold more than this, since it is searched for
    // the line and not compared with it.
    const QString since = QStringLiteral(" was not saved, copied or exported since it last changed");
    QTest::newRow("nothing done") << "" << QStringList{} << false;
    QTest::newRow("a sample looked at") << "sample" << QStringList{} << false;
    QTest::newRow("typed code") << "typed" << QStringList{"the code area holds edits that were not saved or copied"}
                                << true;
    QTest::newRow("typed, then copied") << "typed copied" << QStringList{} << false;
    QTest::newRow("a converted picture") << "converted" << QStringList{"Image_4 (first.png)" + since} << true;
    QTest::newRow("converted, then saved") << "converted saved" << QStringList{} << false;
    QTest::newRow("converted, then copied") << "converted copied" << QStringList{} << false;
    QTest::newRow("converted, then exported") << "converted exported" << QStringList{} << false;
    // The order counts. The save covered the image as it was then, and the tuning after it makes
    // the image unsaved again.
    QTest::newRow("converted and saved, then tuned")
        << "converted saved tuned" << QStringList{"Image_4 (first.png)" + since} << true;
    QTest::newRow("a stamped frame") << "sample stamped" << QStringList{"Image_4 (stamped frame)" + since} << true;
    // Save… would write the image shown, which was saved: not offered.
    QTest::newRow("two pictures, the one shown saved")
        << "both saved" << QStringList{"Image_4 (first.png)" + since} << false;
    // The code saved was the user's edit of the image, not the image.
    QTest::newRow("an edit of a converted picture saved")
        << "converted typed saved" << QStringList{"Image_4 (first.png)" + since} << true;
}

void TestWindowTuning::quittingAsksBeforeWorkIsLost()
{
    QFETCH(QString, work);
    QFETCH(QStringList, lost);
    QFETCH(bool, saveOffered);
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTemporaryDir dir;
    m_w->fileToSave = dir.filePath(QStringLiteral("out.h"));
    // Without SkipEmptyParts the empty text of the first row would give one empty step instead of
    // none.
    const QStringList steps = work.split(u' ', Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        if (step == u"sample") {
            w.imageSelector()->setCurrentIndex(0);
        } else if (step == u"typed") {
            // With no image chosen a sample is loaded first, so that there is code to type into.
            // In the row where a picture was converted before, that image stays chosen and the
            // typing becomes an edit of it.
            if (w.imageSelector()->currentIndex() < 0)
                w.imageSelector()->setCurrentIndex(0);
            w.taData()->setFocus();
            w.taData()->moveCursor(CodeView::To::End);
            // A new line holding just a comment changes the text without adding an item to the
            // frame.
            QTest::keyClick(w.taData(), Qt::Key_Return);
            QTest::keyClicks(w.taData(), QStringLiteral("// note"));
        } else if (step == u"converted") {
            w.OpenPictureFiles({path("first.png")});
            // Waits for the picture to be read and converted, so that a following step such as
            // saved or copied acts on Image_4 and not on what was shown before.
            QVERIFY(m_w->settle());
        } else if (step == u"both") {
            QVERIFY(openBoth());
        } else if (step == u"saved") {
            w.menuItems().FileSaveCodeAs->trigger();
        } else if (step == u"copied") {
            w.menuItems().EditCopyCode->trigger();
        } else if (step == u"exported") {
            w.menuItems().FileExportPng->trigger();
        } else if (step == u"tuned") {
            w.SliderBW()->setValue(100);
        } else if (step == u"stamped") {
            m_w->textToStamp = QStringLiteral("Note");
            w.menuItems().EditStampText->trigger();
        }
    }
    // With Cancel the window stays open, so the test can look at it and the question afterwards.
    m_w->quitAnswer = WindowSeams::QuitAnswer::Cancel;
    // close() returns false when the window refuses to close. With nothing to lose it must close
    // at once and ask nothing; otherwise it asks one question, and Cancel keeps it open.
    QCOMPARE(w.close(), lost.isEmpty());
    QCOMPARE(m_w->quitQuestions.size(), lost.isEmpty() ? 0 : 1);
    if (!lost.isEmpty()) {
        for (const QString& line : lost)
            QVERIFY2(m_w->quitQuestions[0].contains(line), qPrintable(m_w->quitQuestions[0]));
        // Recorded along with the question. Where the image shown was already saved and another
        // one was not, Save would keep nothing new, so it must not be offered.
        QCOMPARE(m_w->saveOffered[0], saveOffered);
        QVERIFY(w.isVisible()); // Cancel keeps the window and the work
    }
}

void TestWindowTuning::quitAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chooseFile"); // the save dialog gives a file, or is cancelled
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("twoImages"); // another image, not the one shown, is unkept too
    using A = WindowSeams::QuitAnswer;
    // The answer is passed through the table as an int and turned back into the enum in
    // quitAnswers(). With Cancel the file name is ready but must not be used.
    QTest::newRow("cancel") << int(A::Cancel) << true << false << false;
    QTest::newRow("discard") << int(A::Discard) << true << true << false;
    QTest::newRow("save") << int(A::Save) << true << true << false;
    QTest::newRow("save, dialog cancelled") << int(A::Save) << false << false << false;
    // Save writes the image shown, Image_5. Image_4 would still be lost, so the window has to stay
    // open even though the save went well.
    QTest::newRow("save keeps the shown image, the other stays") << int(A::Save) << true << false << true;
    QTest::newRow("discard loses both") << int(A::Discard) << true << true << true;
}

void TestWindowTuning::quitAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, chooseFile);
    QFETCH(bool, closes);
    QFETCH(bool, twoImages);
    Window1& w = m_w->window();
    if (twoImages)
        QVERIFY(openBoth());
    else
        w.OpenPictureFiles({path("second.png")});
    // openBoth() has already waited, but the single picture has not. Without this wait the window
    // could be closed while there is no converted image to ask about.
    QVERIFY(m_w->settle());
    QTemporaryDir dir;
    // An empty name stands for a save dialog that the user cancelled. The window must then stay
    // open, since the work was not kept.
    m_w->fileToSave = chooseFile ? dir.filePath(QStringLiteral("out.h")) : QString();
    m_w->quitAnswer = static_cast<WindowSeams::QuitAnswer>(answer);
    // Quit closes the window, which asks.
    w.FileQuit()->trigger();
    QCOMPARE(m_w->quitQuestions.size(), 1);
    QCOMPARE(!w.isVisible(), closes);
    // A file may exist in one case only: Save was answered and a name was given. Discard with a
    // name at hand must leave the directory empty.
    const bool saved = answer == int(WindowSeams::QuitAnswer::Save) && chooseFile;
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("out.h"))), saved);
    // The code area is read although the window may be closed by now. Closing hides it; the
    // fixture holds it until cleanup().
    if (saved)
        QCOMPARE(QString::fromUtf8(testpictures::ReadFile(dir.filePath(QStringLiteral("out.h")))),
            w.taData()->toPlainText());
    if (saved && twoImages) {
        // The other image (first.png's) is named, and quitting again asks
        // about it alone.
        const QString other = QStringLiteral("Image_4");
        // The image shown at the time of quitting must still be the one chosen, since the checks
        // below take its name from the library.
        QCOMPARE(w.library().chosen(), QStringLiteral("Image_5"));
        QVERIFY2(w.statusBar()->currentMessage().contains(other), qPrintable(w.statusBar()->currentMessage()));
        m_w->quitAnswer = WindowSeams::QuitAnswer::Cancel;
        QVERIFY(!w.close());
        // The list of questions grows through the test: entry 0 came from Quit, entry 1 from this
        // close().
        QCOMPARE(m_w->quitQuestions.size(), 2);
        QVERIFY(m_w->quitQuestions[1].contains(other));
        // Image_5 was just saved and must no longer be listed. The name is searched for together
        // with the opening bracket, the form in which the question lists an image.
        QVERIFY(!m_w->quitQuestions[1].contains(w.library().chosen() + QStringLiteral(" (")));
    }
}

void TestWindowTuning::aSearchShowsItsStartAtOnceAndStoresOnlyTheSearch()
{
    Window1& w = m_w->window();
    w.OpenPictureFiles({path("first.png")});
    QVERIFY(m_w->settle());
    // Kept because the code must not change while the search runs; it is compared once during the
    // search and replaced by the expected text after it.
    const QString before = w.taData()->toPlainText();
    w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(Dither::DirectBinarySearch)));
    // At once: the frame the search starts from, on the canvas only.
    QVERIFY(w.session().isSearching());
    // The same options with the dithering changed to the mode the search begins with. The popup
    // already shows the search, so the start frame cannot be had from the controls alone.
    ConversionSettings start = shownSettings(w);
    start.dither = kDbsStart;
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(reference::ConvertFile(path("first.png"), start)));
    // Were the start frame written to the code as well, a user could copy or save something that
    // the search is about to replace.
    QCOMPARE(w.taData()->toPlainText(), before);
    // Then the search's own frame, everywhere.
    QVERIFY(m_w->settle());
    // From here on the popup's own mode, the search, is the reference's mode too, so the result is
    // expected to be the finished search and not its start.
    ConversionResult expected = reference::ConvertFile(path("first.png"), shownSettings(w));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expected));
    QCOMPARE(
        w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()), reference::FrameList(expected));

    // Steps that overtake one another: only the last is stored.
    for (int threshold : {100, 104, 108, 112})
        w.SliderBW()->setValue(threshold);
    // No wait stands between the four steps, so each one arrives with the search for the one
    // before possibly still running. After the wait, the code and the log must be those of
    // threshold 112.
    QVERIFY(m_w->settle());
    expected = reference::ConvertFile(path("first.png"), shownSettings(w));
    QCOMPARE(w.SliderBW()->value(), 112);
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    QCOMPARE(logOf(w), reference::LogRows(expected));

    // Saved while the search runs: what is written is the search's.
    w.SliderBW()->setValue(90);
    QTemporaryDir dir;
    m_w->fileToSave = dir.filePath(QStringLiteral("frame.h"));
    w.menuItems().FileSaveCodeAs->trigger();
    // No wait comes before this line: the save itself has to bring the search to its end before it
    // writes. The text expected below is therefore made with the search and threshold 90, not with
    // the start frame.
    QVERIFY(!w.session().isSearching());
    expected = reference::ConvertFile(path("first.png"), shownSettings(w));
    QCOMPARE(QString::fromUtf8(testpictures::ReadFile(m_w->fileToSave)),
        reference::CodeText(expected, QStringLiteral("Image_4")));
}

// A picture read while a search runs ends the search first: the searched
// image keeps its one row and its own file, to be read again from.
void TestWindowTuning::aPictureArrivingDuringASearchLeavesTheSearchedImageItsOwn()
{
    Window1& w = m_w->window();
    // A large panel: the search outlasts the reading of a small picture.
    w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(QSize(800, 480)));
    w.OpenPictureFiles({path("first.png")});
    QVERIFY(m_w->settle());
    w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(Dither::DirectBinarySearch)));
    // The case exists only while the search is still running. If it had already finished, the rest
    // would pass without testing what happens when a picture arrives.
    QVERIFY(w.session().isSearching());
    w.OpenPictureFiles({path("second.png")});
    QVERIFY(m_w->settle());
    QStringList rows;
    for (int i = 0; i < w.imageSelector()->count(); ++i)
        rows << w.imageSelector()->itemText(i);
    // The whole list is compared, so an extra row for the searched image, a missing one or a
    // changed order all show up.
    QCOMPARE(rows, (QStringList{"Image1", "Image2", "Image3", "Image_4", "Image_5"}));
    const PictureConversion* searched = w.library().images().conversion(QStringLiteral("Image_4"));
    QVERIFY(searched);
    // The search was ended early, but what is kept is the mode the user chose, so the options
    // shown for Image_4 later are still those of the search.
    QCOMPARE(searched->settings.dither, Dither::DirectBinarySearch);
    // The file is kept as the bytes of the encoded file name, so the path is encoded in the same
    // way before comparing. Image_4 must not have taken over second.png.
    QCOMPARE(searched->origin.file, QFile::encodeName(path("first.png")));
    QCOMPARE(
        w.library().images().conversion(QStringLiteral("Image_5"))->origin.file, QFile::encodeName(path("second.png")));
}

void TestWindowTuning::anEditComesBackWithUndoWhileASliderHasTheFocus()
{
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.OpenPictureFiles({path("second.png")});
    QVERIFY(m_w->settle());
    w.taData()->setFocus();
    w.taData()->moveCursor(CodeView::To::End);
    QTest::keyClick(w.taData(), Qt::Key_Return);
    QTest::keyClicks(w.taData(), QStringLiteral("// mine"));
    // The user's version, with the added line; the undo at the end must bring back exactly this.
    const QString typed = w.taData()->toPlainText();
    w.SliderBW()->setFocus();
    // A change of focus may take effect a little later, so it is tried until it holds. The key
    // presses below must reach the slider.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.SliderBW()));
    // One step of the slider converts the picture again, and the new code takes the place of the
    // typed one. The status line has to say that the edit is not gone; it comes at the end, after
    // the conversion's own message.
    QTest::keyClick(w.SliderBW(), Qt::Key_Right);
    QVERIFY2(
        status().endsWith(QStringLiteral("Your edit of the code is one Undo away (Ctrl+Z)")), qPrintable(status()));
    // Ctrl+Z, the slider still focused: the edit comes back.
    QVERIFY(w.EditUndo()->isEnabled());
    // The key goes to the slider, not to the code area, so the undo has to work from the window
    // and not through the focused widget's own undo.
    QTest::keyClick(w.SliderBW(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.taData()->toPlainText(), typed);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.SliderBW()));
}

void TestWindowTuning::choosingAConvertedImageShowsItsWholeCode()
{
    Window1& w = m_w->window();
    QVERIFY(openBoth());
    // second.png (300 × 200) makes a partial image; its code has the block.
    const ConversionResult second = reference::ConvertFile(path("second.png"));
    // If the reference made no partial image, its code would lack the extra block and the test
    // would miss the part it is for.
    QVERIFY(second.partial);
    // The line as the conversion of second.png left it, kept before the popup is moved away and
    // back.
    const QString line = status();
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image_4")));
    w.imageSelector()->setCurrentIndex(rowOf(w, QStringLiteral("Image_5")));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(second, QStringLiteral("Image_5")));
    // Its conversion's status line, as right after it converted.
    QCOMPARE(status(), QStringLiteral("Image_5 from second.png: 300 × 200, partial 300 × 200"));
    QCOMPARE(status(), line);
}

void TestWindowTuning::aRemovedImageComesBackWithUndo_data()
{
    QTest::addColumn<bool>("byKey"); // Delete on the popup, or Edit → Remove Image
    QTest::newRow("Delete on the Image popup") << true;
    QTest::newRow("Edit > Remove Image") << false;
}

void TestWindowTuning::aRemovedImageComesBackWithUndo()
{
    QFETCH(bool, byKey);
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(openBoth());
    const QStringList all{"Image1", "Image2", "Image3", "Image_4", "Image_5"};
    QCOMPARE(w.library().images().names(), all);
    w.imageSelector()->setFocus();
    QTRY_VERIFY(w.imageSelector()->hasFocus());
    // Image_5 is chosen after opening both, so one step up lands on Image_4. Using the key also
    // leaves the popup focused, which the Delete key below needs.
    QTest::keyClick(w.imageSelector(), Qt::Key_Up); // Image_4, first.png's
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    const QString frame = w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString());
    const QString code = w.taData()->toPlainText();
    if (byKey)
        QTest::keyClick(w.imageSelector(), Qt::Key_Delete);
    else
        w.menuItems().EditRemoveImage->trigger();
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_5"}));
    QCOMPARE(w.imageSelector()->count(), 4);
    // No neighbour is chosen in place of the removed image; the popup stands at no row until the
    // user picks one.
    QCOMPARE(w.imageSelector()->currentIndex(), -1);
    QCOMPARE(status(), QStringLiteral("Removed Image_4; Undo (Ctrl+Z) on the Image popup puts it back"));
    // Its picture is let go: an option converts nothing into it.
    w.SliderBW()->setValue(150);
    QVERIFY(m_w->settle());
    // The optional has to be empty: an image that came back through the slider would have a frame
    // here.
    QVERIFY(!w.library().images().frameText(QStringLiteral("Image_4")));
    // The quit question no longer names it.
    m_w->quitAnswer = WindowSeams::QuitAnswer::Cancel;
    QVERIFY(!w.close());
    // value(0) gives an empty string when no question was asked, and that would pass this check
    // too. The check for Image_5 on the next line shows that there was a question.
    QVERIFY(!m_w->quitQuestions.value(0).contains(u"Image_4"));
    QVERIFY(m_w->quitQuestions.value(0).contains(u"Image_5"));

    // Undo with the popup focused: back at its row, with its frame and code.
    w.imageSelector()->setFocus();
    QTRY_VERIFY(w.imageSelector()->hasFocus());
    QVERIFY(w.EditUndo()->isEnabled());
    QTest::keyClick(w.imageSelector(), Qt::Key_Z, Qt::ControlModifier);
    // Comparing the whole list shows that the image returned to its old place between Image3 and
    // Image_5 and was not added at the end.
    QCOMPARE(w.library().images().names(), all);
    QCOMPARE(w.imageSelector()->itemText(3), QStringLiteral("Image_4"));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()), frame);
    QCOMPARE(w.taData()->toPlainText(), code);

    // A name once given is never given again.
    QTest::keyClick(w.imageSelector(), Qt::Key_Down);
    QTest::keyClick(w.imageSelector(), Qt::Key_Delete);
    w.OpenPictureFiles({path("second.png")});
    QVERIFY(m_w->settle());
    // Image_5 was removed just before, so its name is free, yet the new image is Image_6.
    // Otherwise code already saved under Image_5 and an undo of the removal would meet a second
    // image of that name.
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_6"));
}

void TestWindowTuning::aPhotoAtAThresholdIsToldOfDitheringOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("dithered");
    QTest::addColumn<bool>("told");
    QTest::newRow("a photo at a threshold") << "first.png" << false << true;
    QTest::newRow("a drawing of four colours") << "second.png" << false << false;
    QTest::newRow("a photo already dithered") << "first.png" << true << false;
}

void TestWindowTuning::aPhotoAtAThresholdIsToldOfDitheringOnce()
{
    QFETCH(QString, file);
    QFETCH(bool, dithered);
    QFETCH(bool, told);
    Window1& w = m_w->window();
    // Set before the picture is opened, so its first conversion is already dithered and there is
    // no reason to suggest it.
    if (dithered)
        w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(Dither::FloydSteinberg)));
    w.OpenPictureFiles({path(file)});
    QVERIFY(m_w->settle());
    const QString suggestion = QStringLiteral("A photo? Dither: Sierra Lite shows its greys");
    // The suggestion follows the conversion's own message in the same line, so only the end is
    // compared.
    QCOMPARE(status().endsWith(suggestion), told);
    // Nothing is changed for it, and it is said once.
    QCOMPARE(w.ditherSelector()->currentData().toInt(), int(dithered ? Dither::FloydSteinberg : Dither::None));
    // A second conversion of the same picture, still at a threshold in the first row, is the case
    // where the suggestion could wrongly come again.
    w.SliderBW()->setValue(120);
    QVERIFY(m_w->settle());
    QVERIFY2(!status().contains(suggestion), qPrintable(status()));
}

void TestWindowTuning::anotherPanelOrTurnReadsThePictureAgain()
{
    // A photo reduced as it is read: for the default panel to 640 × 480.
    using namespace testpictures;
    QVERIFY(WriteFile(path("large.jpg"), Encode(Noise({4000, 3000}, 9), "JPEG", 85)));
    Window1& w = m_w->window();
    w.OpenPictureFiles({path("large.jpg")});
    QVERIFY(m_w->settle());
    // The picture kept in memory is smaller than the file, with the same 4:3 sides: 4000 × 3000
    // comes in as 640 × 480.
    QCOMPARE(w.session().picture()->pixels->size(), (Size{640, 480}));
    // Reads the file for the panel and turn given and then converts it. Both steps need the same
    // settings, because the size at which the picture is read decides which pixels the conversion
    // gets.
    auto expected = [&](const ConversionSettings& settings) {
        const Result<SourcePicture> read
            = ReadPictureFile(ToUtf8(path("large.jpg")), {settings.format.panel, settings.turn});
        return reference::CodeText(ConvertPicture(*read, settings), QStringLiteral("Image_4"));
    };
    // 800 × 480 needs twice as much: the picture is read again, then converted.
    w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(QSize(800, 480)));
    // Checked at once after the panel changes: the reading has begun and goes on in the
    // background. A picture 640 pixels wide would fall short of the 800 the panel needs.
    QVERIFY(w.session().isReading());
    QVERIFY(m_w->settle());
    QCOMPARE(w.session().picture()->pixels->size(), (Size{1280, 960}));
    ConversionSettings settings = shownSettings(w);
    // shownSettings() does not read the panel or the layout, so they are set by hand. The turn is
    // added in the same way below.
    settings.format = {{800, 480}, kDefaultLayout};
    QCOMPARE(w.taData()->toPlainText(), expected(settings));
    // Turned a quarter, it is read for that too.
    w.rotateSelector()->setCurrentIndex(w.rotateSelector()->findData(90));
    QVERIFY(m_w->settle());
    settings.turn = {90, false, false};
    QCOMPARE(w.taData()->toPlainText(), expected(settings));
    // Half a turn needs nothing more: converted at once.
    w.rotateSelector()->setCurrentIndex(w.rotateSelector()->findData(270));
    // From 90 to 270 degrees the sides stay swapped as they were, so the pixels at hand are
    // enough. No wait stands before the comparison, which shows that the conversion was done
    // within the call.
    QVERIFY(!w.session().isReading());
    settings.turn = {270, false, false};
    QCOMPARE(w.taData()->toPlainText(), expected(settings));
    // Three samples and the one picture: the panel and turn changes went into Image_4 and added no
    // rows.
    QCOMPARE(w.imageSelector()->count(), 4);
}

void TestWindowTuning::samplesAreTheDefaultPanels()
{
    Window1& w = m_w->window();
    auto* rows = qobject_cast<QStandardItemModel*>(w.imageSelector()->model());
    // The rows are switched off through the model's items, as QComboBox has no call of its own for
    // it. The cast gives null for any other kind of model.
    QVERIFY(rows);
    w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(QSize(250, 122)));
    // The samples hold frames of 360 × 240 in the default layout. They stay in the list but cannot
    // be chosen while another panel is set.
    for (int row = 0; row < 3; ++row)
        QVERIFY(!rows->item(row)->isEnabled());
    w.layoutSelector()->setCurrentIndex(w.layoutSelector()->findData(QStringLiteral("gfx")));
    // Row 0 is the default panel. The layout is still the one set just before, so one of the two
    // conditions is met and the other is not.
    w.panelSelector()->setCurrentIndex(0);
    // The default panel in another layout: still not the samples' frame.
    QVERIFY(!rows->item(0)->isEnabled());
    w.layoutSelector()->setCurrentIndex(0);
    for (int row = 0; row < 3; ++row)
        QVERIFY(rows->item(row)->isEnabled());
}

void TestWindowTuning::theCodeIsReadForThePanel()
{
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(QSize(128, 64)));
    w.layoutSelector()->setCurrentIndex(w.layoutSelector()->findData(QStringLiteral("pages")));
    // 1,024 bytes of a 128 × 64 pages frame: the top row lit (bit 0 of each
    // byte of the first page).
    QStringList bytes(1024, QStringLiteral("0x00"));
    // In this layout a byte covers eight pixels one above the other, so a page is 128 bytes wide
    // and eight rows high, and 64 rows make 8 pages: 8 × 128 = 1,024. Setting bit 0 in the first
    // 128 bytes lights row 0 from end to end.
    for (int x = 0; x < 128; ++x)
        bytes[x] = QStringLiteral("0x01");
    w.taData()->setFocus();
    QApplication::clipboard()->setText(bytes.join(u','));
    QTest::keySequence(w.taData(), QKeySequence::Paste);
    QCOMPARE(w.Canvas1()->picture().size(), QSize(128, 64));
    // Column 5 is lit in row 0 and dark in row 1. Read row by row instead, the same bytes would
    // light every eighth pixel, so the pair of checks tells the layouts apart.
    QCOMPARE(w.Canvas1()->picture().pixel(5, 0), 0xFFFFFFFFu);
    QCOMPARE(w.Canvas1()->picture().pixel(5, 1), 0xFF000000u);
    // The clipboard held bare values; the code area has put a declaration with their count in
    // front.
    QVERIFY(w.taData()->toPlainText().startsWith(u"unsigned char g[1024] = {"));
    QVERIFY(m_w->messages.isEmpty());
    // Another panel reads it again: now the count is wrong.
    w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(QSize(128, 32)));
    // 128 × 32 pixels need 512 bytes, half of what is there. The text stays and the canvas is
    // emptied, as a frame of the wrong length is not drawn.
    QCOMPARE(status(), QStringLiteral("Byte count is incorrect: 1024 vs 512!"));
    QVERIFY(w.Canvas1()->picture().isNull());
}

void TestWindowTuning::anImageOfAnotherPanelIsShownAsItWasMade()
{
    // Image_4 made for 128 × 64, turned and mirrored; Image_5 for 800 × 480.
    // Choosing either shows its own panel, turn, code and frame, with no
    // count message on the way, and converts nothing.
    Window1& w = m_w->window();
    w.OpenPictureFiles({path("first.png")});
    QVERIFY(m_w->settle());
    w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(QSize(128, 64)));
    w.rotateSelector()->setCurrentIndex(w.rotateSelector()->findData(90));
    w.cbFlipHorizontal()->click();
    QVERIFY(m_w->settle());
    w.OpenPictureFiles({path("second.png")});
    QVERIFY(m_w->settle());
    // The second picture was opened with the panel, turn and mirroring still set for the first.
    // They are changed one after the other here; the second click on the mirror box switches it
    // off again.
    w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(QSize(800, 480)));
    w.rotateSelector()->setCurrentIndex(0);
    w.cbFlipHorizontal()->click();
    QVERIFY(m_w->settle());
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));

    // Built by hand from the defaults and not read from the controls, because the controls are
    // among the things checked below.
    ConversionSettings fourth = reference::Settings();
    fourth.format.panel = {128, 64};
    fourth.turn = {90, true, false};
    ConversionSettings fifth = reference::Settings();
    fifth.format.panel = {800, 480};
    const WindowFixture::Snapshot before = m_w->snapshot();
    // Image_5 is chosen at the start, so each step goes to the image of the other panel. The
    // second round shows that coming back does not wear anything away.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, file, settings] : {std::tuple{QStringLiteral("Image_4"), "first.png", fourth},
                 std::tuple{QStringLiteral("Image_5"), "second.png", fifth}}) {
            w.imageSelector()->setCurrentIndex(rowOf(w, name));
            const ConversionResult expected = reference::ConvertFile(path(file), settings);
            // The panel, rotation and mirroring shown have to change along with the image. If the
            // code were read for the panel of the image before, its byte count would be wrong and
            // a message would appear in the list checked last.
            QCOMPARE(w.panelSelector()->currentData().toSize(),
                QSize(settings.format.panel.width, settings.format.panel.height));
            QCOMPARE(w.rotateSelector()->currentData().toInt(), settings.turn.rotation);
            QCOMPARE(w.cbFlipHorizontal()->isChecked(), settings.turn.mirror);
            QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, name));
            QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expected));
            QCOMPARE(m_w->messages, QStringList());
        }
    }
    const WindowFixture::Snapshot after = m_w->snapshot();
    QCOMPARE(after.texts, before.texts);
    QCOMPARE(after.names, before.names);
}

void TestWindowTuning::otherSizesAreAskedForAgain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    // Sizes that are refused have an empty QSize in the second column. The accepted ones include
    // both limits, 8 and 4096, and the refused ones the values just outside, 7 and 4097.
    QTest::newRow("x") << "250x122" << QSize(250, 122);
    QTest::newRow("times, spaced") << " 296 × 128 " << QSize(296, 128);
    QTest::newRow("capital X, the limits") << "8X4096" << QSize(8, 4096);
    QTest::newRow("too small") << "7x7" << QSize();
    QTest::newRow("too large") << "4097x8" << QSize();
    QTest::newRow("no height") << "250x" << QSize();
    QTest::newRow("zero") << "0x0" << QSize();
    QTest::newRow("words") << "abc" << QSize();
    QTest::newRow("three sides") << "8x8x8" << QSize();
}

void TestWindowTuning::otherSizesAreAskedForAgain()
{
    // What the Other size… question takes: a size within the limits; the
    // question says anything else and asks again.
    QFETCH(QString, text);
    QFETCH(QSize, size);
    // QSize() is -1 × -1, not 0 × 0. A text "0x0" taken as a real size would therefore differ from
    // the expected value and fail.
    QCOMPARE(PanelSizeFromText(text).value_or(QSize()), size);
}

void TestWindowTuning::theWindowKeepsItsSizeForEveryPanel()
{
    // A larger panel scrolls in the canvas and a smaller one zooms: the
    // window and the canvas keep their sizes, and the least size stays.
    Window1& w = m_w->window();
    const QSize start = w.size();
    const QSize least = w.minimumSize();
    for (const QSize panel : {QSize(800, 480), QSize(128, 32), QSize(360, 240)}) {
        w.panelSelector()->setCurrentIndex(w.panelSelector()->findData(panel));
        // Lets the event loop run, since a new layout is applied when its events are handled.
        // Compared at once, the old size would still be there and a change would go unseen.
        QTest::qWait(20);
        QCOMPARE(w.size(), start);
        QCOMPARE(w.minimumSize(), least);
        QCOMPARE(w.Canvas1()->size(), QSize(360, 240));
    }
}

void TestWindowTuning::accentsAreOneBitInTwoPlanes()
{
    // A red picture in four greys by direct binary search; then red is
    // chosen: the mode becomes the one the search starts from, and the
    // status line says so after the conversion; the depth shown is the one
    // in force, one bit in two planes.
    Window1& w = m_w->window();
    w.OpenPictureFiles({path(QStringLiteral("red.png"))});
    QVERIFY(m_w->settle());
    // The four greys are set first, because the end of the test checks that this choice is
    // remembered while the accents are in force.
    w.depthSelector()->setCurrentIndex(w.depthSelector()->findData(QPoint(2, 1)));
    w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(Dither::DirectBinarySearch)));
    QVERIFY(m_w->settle());
    w.coloursSelector()->setCurrentIndex(w.coloursSelector()->findData(int(Colours::BlackWhiteRed)));
    QVERIFY(m_w->settle());
    QCOMPARE(w.ditherSelector()->currentData().toInt(), int(kDbsStart));
    QVERIFY2(status().startsWith(u"Direct binary search makes black and white or four greys"), qPrintable(status()));
    // The depth popup is switched off and shows the value in force, not the user's earlier choice
    // of four greys.
    QVERIFY(!w.depthSelector()->isEnabled());
    QCOMPARE(w.depthSelector()->currentData().toPoint(), QPoint(1, 1));
    auto* modes = qobject_cast<QStandardItemModel*>(w.ditherSelector()->model());
    // The search stays in the list but cannot be picked, so the user cannot return to it while red
    // is a colour of the panel.
    QVERIFY(!modes->item(w.ditherSelector()->findData(int(Dither::DirectBinarySearch)))->isEnabled());
    // The red picture shows red, and its text declares the red plane.
    QCOMPARE(w.Canvas1()->picture().pixel(180, 120), 0xFFC81E1Eu);
    const QString code = w.taData()->toPlainText();
    // The red plane is an array of its own with one bit for each pixel: 360 × 240 / 8 = 10,800
    // bytes.
    QVERIFY(code.contains(u"unsigned char gImage_4_red[10800] = {"));
    // Pasted back, both planes read: the same picture.
    const QImage shown = w.Canvas1()->picture();
    // Emptied first, so that the picture compared below can come only from the pasted text.
    w.taData()->clear();
    w.taData()->setFocus();
    QApplication::clipboard()->setText(code);
    QTest::keySequence(w.taData(), QKeySequence::Paste);
    QCOMPARE(w.Canvas1()->picture(), shown);
    // Black and white again: the search can be chosen, and the four greys
    // chosen before are in force again.
    w.coloursSelector()->setCurrentIndex(0);
    QVERIFY(w.depthSelector()->isEnabled());
    QCOMPARE(w.depthSelector()->currentData().toPoint(), QPoint(2, 1));
    QVERIFY(modes->item(w.ditherSelector()->findData(int(Dither::DirectBinarySearch)))->isEnabled());
    QVERIFY(m_w->settle());
    // Two bits for each pixel in one array: 360 × 240 × 2 / 8 = 21,600 bytes. The red plane is
    // gone, and the first line names the panel, layout and depth.
    QVERIFY(w.taData()->toPlainText().startsWith(u"// 360 x 240, default, 2 bits\nunsigned char gImage_4[21600] = {"));
}

void TestWindowTuning::aSliderDragWritesTheWholeTextInPlace_data()
{
    QTest::addColumn<QString>("then");
    for (const char* then : {"select all and copy", "paste", "type", "click", "scroll", "undo"})
        QTest::newRow(then) << QString::fromLatin1(then);
}

void TestWindowTuning::aSliderDragWritesTheWholeTextInPlace()
{
    // Each step of a drag writes the whole new text at once, the view and
    // the cursor where they were; whatever the user does next acts on it.
    QFETCH(QString, then);
    Window1& w = m_w->window();
    w.OpenPictureFiles({path("first.png")});
    QVERIFY(m_w->settle());
    CodeArea* code = w.taData();
    QString typed;
    if (then == u"undo") {
        // The user's own edit first; the drag replaces it.
        code->setFocus();
        // The note goes to the end of the text, and a comment adds no item, so the frame itself
        // stays whole. Focus then moves to the slider, from which the undo is sent.
        QTest::keyClick(code, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(code, QStringLiteral("// mine"));
        typed = code->toPlainText();
        w.SliderBW()->setFocus();
    }
    // Far down the text, with the cursor in view.
    const qsizetype middle = code->toPlainText().size() / 2;
    code->setTextCursor({middle, middle});
    const int scroll = code->verticalScrollBar()->value();
    // At the very top the view could not show whether it was kept: a view thrown back to the start
    // would have the same value.
    QVERIFY(scroll > 0);
    for (const int value : {100, 104, 110})
        w.SliderBW()->setValue(value);
    const QString expected
        = reference::CodeText(reference::ConvertFile(path("first.png"), shownSettings(w)), QStringLiteral("Image_4"));
    // No wait stands after the three steps, so the code must already hold the whole text for
    // threshold 110, including the lines out of sight.
    QCOMPARE(code->toPlainText(), expected);
    QCOMPARE(code->textCursor().position, middle);
    QCOMPARE(code->verticalScrollBar()->value(), scroll);

    // What the code must hold at the end. Copying, clicking and scrolling leave it as it is; the
    // other cases change it in step with what they do to the code area.
    QString now = expected;
    if (then == u"select all and copy") {
        // As the Edit menu does it.
        code->selectAll();
        code->copy();
        QCOMPARE(QApplication::clipboard()->text(), expected);
    } else if (then == u"paste") {
        // As the Edit menu does it, with no key or click first.
        QApplication::clipboard()->setText(QStringLiteral("x"));
        code->moveCursor(CodeView::To::Start);
        code->paste();
        now.prepend(u'x');
    } else if (then == u"type") {
        // Into a line far below the first.
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Home, Qt::ControlModifier);
        for (int line = 0; line < 200; ++line)
            QTest::keyClick(code, Qt::Key_Down);
        QTest::keyClicks(code, QStringLiteral("x"));
        qsizetype start = 0;
        // Each pass finds the next newline and steps past it, so after 200 passes start is the
        // offset of that same line, where the typed letter has to be.
        for (int line = 0; line < 200; ++line)
            start = now.indexOf(u'\n', start) + 1;
        now.insert(start, u'x');
    } else if (then == u"click") {
        // The click goes to the viewport, the inner widget that shows the text and takes the
        // mouse, and not to the frame around it.
        QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (then == u"scroll") {
        code->verticalScrollBar()->setValue(code->verticalScrollBar()->maximum());
    } else if (then == u"undo") {
        // Ctrl+Z, the slider still focused: the user's text, whole.
        QTest::keyClick(w.SliderBW(), Qt::Key_Z, Qt::ControlModifier);
        // The three steps of the drag must count as one for the undo: a single Ctrl+Z leads back
        // to the text with the note, not to the code of threshold 104.
        now = typed;
    }
    QCOMPARE(code->toPlainText(), now);
}

// Supplies main() with a QApplication and runs the slots of the class. The class is declared in a
// source file, so its generated moc code is included after it; without that the Q_OBJECT members
// would have no definitions.
QTEST_MAIN(TestWindowTuning)
#include "tst_window_tuning.moc"

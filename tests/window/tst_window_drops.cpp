/*
 * Drops files, picture data, text and links on the window and checks what each leaves in the
 * library, the code area, the log and on the canvas. Expected results come from the reference
 * helpers or from monoslate-cli run with matching options. A fresh window holds three samples, so
 * the first picture dropped becomes Image_4 and the next Image_5. A file or picture drop also
 * becomes the session's picture, which later option changes convert again into its own image. A
 * text drop instead stamps the frame on the canvas and adds the result as a new image, which those
 * changes leave alone.
 */
#include "canvas/canvas.h"
#include "conversion.h"
#include "core_printing.h"
#include "core_reference.h"
#include "library/library.h"
#include "library/samples/sample_frames.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "test_pictures.h"
#include "text/text.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

using namespace monoslate;

namespace {

// Copies the log in row order, as the tests read it by position: row 0 is the threshold, rows 1
// and 2 the picture's own width and height, row 6 the zoom and row 7 the placed width.
QStringList logOf(const Window1& w)
{
    QStringList rows;
    for (int i = 0; i < w.lb1()->count(); ++i)
        rows << w.lb1()->item(i)->text();
    return rows;
}

// The result a drop of this file should give. Settings takes threshold, zoom, centring and
// background in that order; left out, they are 96, 100, false and 0, the values a new window
// starts with.
ConversionResult expectedConversion(const QString& file, ConversionSettings settings = reference::Settings())
{
    return reference::ConvertFile(file, settings);
}

// The caller owns the data. In drop(*files(...)) the temporary lives until the whole expression
// ends, so it outlasts the drop; tests that build their own events keep it in a variable instead.
std::unique_ptr<QMimeData> files(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> text(const QString& t)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(t);
    return data;
}

std::unique_ptr<QMimeData> picture(const QImage& image)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    return data;
}

// A radio button takes clicks on its indicator and caption only.
void clickRadio(QAbstractButton* button)
{
    // Without a position mouseClick aims at the widget's centre, which on a wide button can lie
    // past the end of the caption. Six pixels from the left edge is on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Counts fully opaque black pixels. QRect's right() and bottom() belong to the rectangle, hence
// the <= in both loops: QRect(100, 50, 60, 16) covers x 100 to 159 and y 50 to 65. The area must
// lie inside the image.
int blackPixels(const QImage& image, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == 0xFF000000u;
    return n;
}

} // namespace

class TestWindowDrops : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init()
    {
        // A new window for each test and each data row, so image numbers start again at Image_4
        // and the controls are at their defaults.
        m_w = std::make_unique<WindowFixture>();
        QVERIFY(m_w->open());
    }
    void cleanup() { m_w.reset(); }

    void fileDropsAddImages();
    void examples_data();
    void examples();
    void pictureDataAddsAnImage();
    void textIsStampedAsANewImage();
    void stampedTextKeepsEveryStroke_data();
    void stampedTextKeepsEveryStroke();
    void textDropKeepsTheFrameSize_data();
    void textDropKeepsTheFrameSize();
    void dropsAnswerCopy_data();
    void dropsAnswerCopy();
    void aWebLinkIsATextDrop();
    void pictureFilesDropAnywhereInTheWindow_data();
    void pictureFilesDropAnywhereInTheWindow();
    void textOnAnEmptyCanvasDoesNothing();
    void mixedDragsFollowTheOrder();
    void refusedDropsChangeNothing_data();
    void refusedDropsChangeNothing();
    void optionsReconvertTheLastFile_data();
    void optionsReconvertTheLastFile();
    void optionsDoNothingBeforeAPicture();
    void optionsAfterATextDropLeaveTheStamp();
    void aStampKeepsAnInvertedDitheredFrameAsShown();
    void aStampKeepsGreysAndTheAccent_data();
    void aStampKeepsGreysAndTheAccent();
    void anOptionChangeKeepsTheUserTextOneUndoAway();
    void anEmptiedCodeAreaIsTheUserTextToo();
    void draggingTheSliderConvertsAtEveryValue();
    void theOrderOfChangesDoesNotMatter();
    void windowAndCliWriteTheSameText_data();
    void windowAndCliWriteTheSameText();
    void largeAndRotatedPhotos_data();
    void largeAndRotatedPhotos();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    std::unique_ptr<WindowFixture> m_w;
    QTemporaryDir m_dir;
};

// Writes the pictures that the tests share, among them several whose name and content disagree,
// which refusedDropsChangeNothing needs.
void TestWindowDrops::initTestCase()
{
    using namespace testpictures;
    QVERIFY(WriteFile(path("720x480.png"), Encode(Noise({720, 480}, 1), "PNG")));
    QVERIFY(WriteFile(path("180x120.png"), Encode(Noise({180, 120}, 2), "PNG")));
    // The capital extension is deliberate input: a test that tells picture files by lower case
    // names alone would refuse this one.
    QVERIFY(WriteFile(path("photo.JPG"), Encode(Noise({900, 500}, 3), "JPEG", 90)));
    QVERIFY(WriteFile(path("white.png"), Encode(Solid({360, 240}, Qt::white), "PNG")));
    QVERIFY(WriteFile(path("notes.png"), "not a picture at all"));
    // The length is given because the literal holds zero bytes; built from the pointer alone, the
    // array would end at the first of them.
    QVERIFY(WriteFile(path("icon.png"), QByteArray("icns\0\0\0\x08", 8)));
    QVERIFY(WriteFile(path("real.icns"), QByteArray("icns\0\0\0\x08", 8)));
    QVERIFY(WriteFile(path("picture.txt"), Encode(Solid({50, 50}, Qt::red), "PNG")));
    // The first 5000 bytes keep the JPEG's opening intact, so the file passes for a picture by
    // name and by its first bytes and fails only as the rest is read.
    QVERIFY(WriteFile(path("cut.jpg"), Encode(Noise({400, 300}, 4), "JPEG", 90).left(5000)));
}

void TestWindowDrops::fileDropsAddImages()
{
    Window1& w = m_w->window();
    // Starts on a sample, so the check that Image_4 is selected afterwards shows that the drop
    // moved the selection.
    w.imageSelector()->setCurrentIndex(0);
    QVERIFY(m_w->drop(*files({path("720x480.png")})));
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_4"}));
    QCOMPARE(w.imageSelector()->count(), 4);
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    const ConversionResult expected = expectedConversion(path("720x480.png"));
    // frameText gives an optional. An image that is missing becomes an empty string here and fails
    // the comparison, rather than being dereferenced.
    QCOMPARE(
        w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()), reference::FrameList(expected));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    QCOMPARE(logOf(w), reference::LogRows(expected));
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expected));
    QVERIFY(w.session().picture());
    // The session keeps the picture at its own size, not at the frame's 360 × 240; later option
    // changes start again from these pixels.
    QCOMPARE(w.session().picture()->size, (Size{720, 480}));
    QVERIFY(m_w->messages.isEmpty());

    // A second file adds another image and leaves Image_4 in the library, but it replaces the
    // session's picture: only the last one is converted again by the options.
    QVERIFY(m_w->drop(*files({path("180x120.png")})));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    QCOMPARE(w.library().images().size(), 5);
    QCOMPARE(w.session().picture()->size, (Size{180, 120}));
}

void TestWindowDrops::examples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<qint64>("lastIndex");
    const QString p720 = path("720x480.png");
    const QString p180 = path("180x120.png");
    const ConversionResult r720 = expectedConversion(p720);
    const ConversionResult r180 = expectedConversion(p180);
    // 720 × 480 halves to exactly 360 × 240 and fills the frame, so there is no partial block. The
    // list has 360 × 240 / 8 = 10800 bytes, the last at index 10799.
    QTest::newRow("720x480: the frame alone")
        << p720 << reference::Declaration(reference::FrameList(r720), QStringLiteral("Image_4"), 10800)
        << qint64(10799);
    // 180 × 120 is not enlarged, so it covers part of the frame and gets a list of its own after
    // the full one: 180 × 120 / 8 = 2700 bytes. The last index is then that of the partial list,
    // 2699, not the frame's 10799.
    QTest::newRow("180x120: frame and partial block")
        << p180
        << reference::Declaration(reference::FrameList(r180), QStringLiteral("Image_4"), 10800) + QStringLiteral("\n")
            + reference::Declaration(reference::PartialList(r180), QStringLiteral("Partial_Image_4"), 2700)
            + QStringLiteral("\nuint16_t Image_4_Partial_width = 180;\n"
                             "uint16_t Image_4_Partial_height = 120;\n"
                             "uint16_t Image_4_Partial_length = 2700;\n")
        << qint64(2699);
}

void TestWindowDrops::examples()
{
    QFETCH(QString, file);
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({file})));
    QTEST(w.taData()->toPlainText(), "expectedText");
    // QTEST looks the column up by the type of the value it is given, so the column has to be
    // declared as qint64 like the index itself.
    QTEST(w.library().lastIndex(), "lastIndex");
}

void TestWindowDrops::pictureDataAddsAnImage()
{
    // Like a file: a new image, and the picture that the options convert
    // again; the selected sample is left alone.
    Window1& w = m_w->window();
    // Selecting Image1 first makes it the image that would be overwritten if dropped picture data
    // replaced the selected one.
    w.imageSelector()->setCurrentIndex(0);
    const QImage dropped = testpictures::Noise({360, 240}, 9);
    QVERIFY(m_w->drop(*picture(dropped)));
    const ConversionResult expected = reference::Convert(dropped);
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_4"}));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image1")).value_or(QString()), SampleFrameText(1));
    QCOMPARE(
        w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()), reference::FrameList(expected));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expected));
    QVERIFY(w.session().picture());

    // Read straight after setValue with no settle() between, so the new frame has to be there as
    // soon as the slider has changed. The count of four below shows that Image_4 was converted in
    // place.
    w.SliderBW()->setValue(150);
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()),
        reference::FrameList(reference::Convert(dropped, reference::Settings(150))));
    QCOMPARE(w.library().images().size(), 4);
}

void TestWindowDrops::textIsStampedAsANewImage()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("white.png")})));
    // The frame starts without a black pixel, so those counted afterwards belong to the text.
    QCOMPARE(blackPixels(w.Canvas1()->picture(), QRect(0, 0, 360, 240)), 0);
    QVERIFY(m_w->drop(*text(QStringLiteral("Hello")), QPoint(100, 50)));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    const QImage stamped = w.Canvas1()->picture();
    // 12-pixel Courier, baseline 12 below the drop point: the glyphs stand
    // between about y = 53 and y = 64, starting at x = 100.
    QVERIFY(blackPixels(stamped, QRect(100, 50, 60, 16)) > 40);
    // These three areas surround the text: rows 0 to 47 above it, rows 67 to 239 below it and
    // columns 0 to 98 to its left. A little room is left next to the glyphs, as their exact edges
    // depend on the font found.
    QCOMPARE(blackPixels(stamped, QRect(0, 0, 360, 48)), 0);
    QCOMPARE(blackPixels(stamped, QRect(0, 67, 360, 173)), 0);
    QCOMPARE(blackPixels(stamped, QRect(0, 0, 99, 240)), 0);
    QVERIFY(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString())
        != w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()));
    // The file's picture stays as it was read, without the text.
    QCOMPARE(ToQImage(*w.session().picture()->pixels), testpictures::Solid({360, 240}, Qt::white));

    // A second stamp goes onto the first one's result, as its own image.
    QVERIFY(m_w->drop(*text(QStringLiteral("World")), QPoint(100, 150)));
    // Both words must be on Image_6: the stamp starts from the frame on the canvas, not from the
    // file's picture, which would have lost "Hello".
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_6"));
    QVERIFY(blackPixels(w.Canvas1()->picture(), QRect(100, 50, 60, 16)) > 40);
    QVERIFY(blackPixels(w.Canvas1()->picture(), QRect(100, 150, 60, 16)) > 40);

    // White text on white does not show.
    Window1::Buttons(w.rbColour())->button(1)->setChecked(true);
    // The stamp still adds Image_7; its frame must equal Image_6's byte for byte, which shows that
    // the text was drawn in the chosen colour and nothing else changed.
    const QString before = w.library().images().frameText(QStringLiteral("Image_6")).value_or(QString());
    QVERIFY(m_w->drop(*text(QStringLiteral("Ghost")), QPoint(200, 200)));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_7")).value_or(QString()), before);
}

void TestWindowDrops::stampedTextKeepsEveryStroke_data()
{
    QTest::addColumn<QString>("font");
    // An index into the size list, not a size in pixels: 0 is 9, 1 is 12 and 2 is 14, as the row
    // names say.
    QTest::addColumn<int>("size");
    QTest::newRow("Courier 12") << "Courier" << 1;
    QTest::newRow("Times 9") << "Times" << 0;
    QTest::newRow("Monaco 14") << "Monaco" << 2;
}

void TestWindowDrops::stampedTextKeepsEveryStroke()
{
    // Drawn without anti-aliasing, the glyphs are pure black: the threshold
    // cannot thin them, so the lowest and the highest give the same frame.
    QFETCH(QString, font);
    QFETCH(int, size);
    Window1& w = m_w->window();
    w.fontSelector()->setCurrentText(font);
    w.fontSizeSelector()->setCurrentIndex(size);
    QVERIFY(m_w->drop(*files({path("white.png")})));
    QStringList stamped;
    // Moving the slider converts white.png into Image_4 again and shows it, so each pass stamps a
    // clean white frame. Otherwise the second stamp would land on the first, and the comparison
    // would say nothing about the second threshold.
    for (int threshold : {32, 192}) {
        w.SliderBW()->setValue(threshold);
        QVERIFY(m_w->drop(*text(QStringLiteral("Hello illicit lull")), QPoint(20, 100)));
        stamped << w.library().images().frameText(w.imageSelector()->currentText()).value_or(QString());
    }
    QCOMPARE(stamped[0], stamped[1]);
    // Two empty stamps would be equal as well; this shows that there is text on the frame.
    QVERIFY(blackPixels(w.Canvas1()->picture(), QRect(20, 95, 300, 30)) > 60);
}

void TestWindowDrops::textDropKeepsTheFrameSize_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("centre");
    QTest::newRow("zoom 70") << 70 << false;
    QTest::newRow("zoom 70, centred") << 70 << true;
    QTest::newRow("zoom 200") << 200 << false;
}

void TestWindowDrops::textDropKeepsTheFrameSize()
{
    // The stamp goes onto the frame as shown and is converted as it stands:
    // the zoom and centring that placed the picture are not applied again.
    QFETCH(int, zoom);
    QFETCH(bool, centre);
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("180x120.png")})));
    // Set after the drop, so they reconvert Image_4. The frame is read only then, as it is the one
    // the text is stamped on.
    w.SliderZoom()->setValue(zoom);
    w.cbCenter()->setChecked(centre);
    const QImage shown = w.Canvas1()->picture();
    QVERIFY(m_w->drop(*text(QStringLiteral("Hi")), QPoint(300, 200)));
    const QImage stamped = w.Canvas1()->picture();
    // The text starts at x = 300, so the columns 0 to 279 must come through untouched. Scaling the
    // frame by the zoom a second time would shift or shrink what is in them.
    QCOMPARE(stamped.copy(0, 0, 280, 240), shown.copy(0, 0, 280, 240));
    // Either frame may have the black pixels, because the ground can be black already. At zoom 70
    // the picture is 126 × 84 and even centred ends at x = 243, so the text falls on the
    // background, which is black by default.
    QVERIFY(blackPixels(stamped, QRect(300, 200, 40, 16)) > 0 || blackPixels(shown, QRect(300, 200, 40, 16)) > 0);
    // The stamp was converted as a picture that fills the frame at zoom 1, whatever SliderZoom
    // says.
    QCOMPARE(logOf(w).value(6), QStringLiteral("zoom: 1"));
    QCOMPARE(logOf(w).value(7), QStringLiteral("picture width: 360"));

    // A later option change converts the file's picture into its own image
    // and leaves the stamp's image alone.
    const QString stamp = w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString());
    w.SliderBW()->setValue(120);
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()), stamp);
    // The zoom and the centring still hold for the file's picture: only the threshold moved, so
    // all three count here.
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()),
        reference::FrameList(expectedConversion(path("180x120.png"), reference::Settings(120, zoom, centre, 0))));
}

void TestWindowDrops::dropsAnswerCopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("a file") << "file";
    QTest::newRow("picture data") << "picture";
}

// Sends the events itself rather than through the fixture's drop(), since the action each event
// ends with is what is being checked. The events only point to the data, so the pointer must
// outlive them all.
void TestWindowDrops::dropsAnswerCopy()
{
    // A source that proposes Move (a text editor with Shift held, a file
    // manager) would delete what it gave; every drop answers Copy.
    QFETCH(QString, kind);
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("white.png")})));
    std::unique_ptr<QMimeData> data = kind == u"text" ? text(QStringLiteral("word"))
        : kind == u"file"                             ? files({path("180x120.png")})
                                                      : picture(testpictures::Solid({50, 50}, Qt::black));
    QWidget* canvas = w.Canvas1();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The source allows both actions and proposes Move; the window has to change the proposal to
    // Copy, not merely accept the event.
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(canvas, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(canvas, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QVERIFY(m_w->settle());
    // Three samples, white.png and the image that this drop added, whichever of the three kinds it
    // was.
    QCOMPARE(w.library().images().size(), 5);

    // A drag that can only be moved is refused.
    QDragEnterEvent moveOnly(QPoint(10, 10), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &moveOnly);
    QVERIFY(!moveOnly.isAccepted());
}

void TestWindowDrops::aWebLinkIsATextDrop()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("white.png")})));
    auto link = std::make_unique<QMimeData>();
    // The URL names no local file, so there is no picture to read, and the link's text is stamped
    // on the frame like any other text.
    link->setUrls({QUrl(QStringLiteral("https://example.org/sale"))});
    QVERIFY(m_w->drop(*link, QPoint(20, 100)));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    QVERIFY(blackPixels(w.Canvas1()->picture(), QRect(20, 95, 300, 30)) > 100);
}

void TestWindowDrops::pictureFilesDropAnywhereInTheWindow_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("the code area") << "taData";
    QTest::newRow("a label") << "Label2";
    QTest::newRow("the log") << "lb1";
    // Not an object name like the others: the field does not exist until a click on the canvas
    // opens it, so the test finds it by its type.
    QTest::newRow("a note field") << "note";
}

// Drops a file on a widget other than the canvas and expects the same result as on the canvas: a
// new image, no message, and no path typed into the widget.
void TestWindowDrops::pictureFilesDropAnywhereInTheWindow()
{
    QFETCH(QString, target);
    Window1& w = m_w->window();
    // Selects a sample, so that the canvas has a frame on it when the note row clicks there to
    // open its field.
    w.imageSelector()->setCurrentIndex(1);
    const QString code = w.taData()->toPlainText();
    QWidget* widget = w.centralWidget()->findChild<QWidget*>(target);
    // A scrolling text area receives its mouse and drag events on its viewport, not on the widget
    // around it.
    if (target == u"taData")
        widget = w.taData()->viewport();
    if (target == u"note") {
        QTest::mouseClick(w.Canvas1(), Qt::LeftButton, {}, QPoint(100, 100));
        widget = w.centralWidget()->findChild<QLineEdit*>();
    }
    QVERIFY(widget);
    // A file manager's drag: the file, and its path as text.
    auto data = files({path("720x480.png")});
    data->setText(path("720x480.png"));
    // Qt hands the drag to the widget under the pointer that takes drops.
    while (!widget->acceptDrops())
        widget = widget->parentWidget();
    // Enter comes before the drop as in a real drag; the widget has to accept both, as Qt delivers
    // no drop to a widget that refused the enter.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(m_w->settle());

    const ConversionResult expected = expectedConversion(path("720x480.png"));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    // An editor that handled the drop itself would insert the file's URL as text.
    QVERIFY(!w.taData()->toPlainText().contains(u"file:"));
    QVERIFY(m_w->messages.isEmpty());
    // The note was for the frame it stood on; the new image closes it.
    if (target == u"note")
        QTRY_VERIFY(!w.centralWidget()->findChild<QLineEdit*>());
}

// The drop is accepted, yet with no frame to stamp it must add no image and leave the window's
// state as it was.
void TestWindowDrops::textOnAnEmptyCanvasDoesNothing()
{
    const WindowFixture::Snapshot before = m_w->snapshot();
    QVERIFY(m_w->drop(*text(QStringLiteral("Hello"))));
    QVERIFY(m_w->snapshot() == before);
}

// Each part adds to the same window, so the counts run on from the three samples: 6 after the
// three files, then 7, 8, 9 and finally 10.
void TestWindowDrops::mixedDragsFollowTheOrder()
{
    Window1& w = m_w->window();
    // Three files: each converts, in order, as Open converts them.
    QVERIFY(m_w->drop(*files({path("180x120.png"), path("720x480.png"), path("white.png")})));
    // The numbers follow the order of the URLs, so Image_4 must hold the 180 × 120 picture and
    // Image_5 the 720 × 480 one.
    QCOMPARE(
        w.library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_4", "Image_5", "Image_6"}));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()),
        reference::FrameList(expectedConversion(path("180x120.png"))));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()),
        reference::FrameList(expectedConversion(path("720x480.png"))));
    QCOMPARE(w.session().picture()->size, (Size{360, 240})); // the last of three
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_6"));

    // Text and picture data: a text drop, which adds an image.
    auto both = picture(testpictures::Solid({360, 240}, Qt::white));
    // With both kinds present the text wins; the white picture is not converted on its own.
    both->setText(QStringLiteral("Hi"));
    QVERIFY(m_w->drop(*both));
    QCOMPARE(w.library().images().size(), 7);

    // Picture data and a file (another program's export drag): picture
    // data, which adds an image.
    auto exported = picture(testpictures::Solid({360, 240}, Qt::white));
    // The two sources differ in size to show which one was used: 360 × 240 is the picture data,
    // 720 × 480 would be the file.
    exported->setUrls({QUrl::fromLocalFile(path("720x480.png"))});
    QVERIFY(m_w->drop(*exported));
    QCOMPARE(w.library().images().size(), 8);
    QCOMPARE(w.session().picture()->size, (Size{360, 240}));

    // A file manager's drag names its files as text too; it is a file drop.
    auto fromFileManager = files({path("720x480.png")});
    fromFileManager->setText(path("720x480.png"));
    QVERIFY(m_w->drop(*fromFileManager));
    QCOMPARE(w.library().images().size(), 9);
    // The size comes from the file, so the path given as text was not stamped on the canvas.
    QCOMPARE(w.session().picture()->size, (Size{720, 480}));

    // ... also as percent-encoded URIs, for names with spaces.
    QVERIFY(QFile::copy(path("180x120.png"), path("Screenshot from today.png")));
    auto encoded = files({path("Screenshot from today.png")});
    // FullyEncoded turns each space into %20, and a line end follows as in a list of URIs. This
    // text differs from the plain path, so comparing it with the path alone would not recognise it
    // as naming the dropped file.
    encoded->setText(QUrl::fromLocalFile(path("Screenshot from today.png")).toString(QUrl::FullyEncoded) + u'\n');
    QVERIFY(encoded->text().contains(u"%20"));
    QVERIFY(m_w->drop(*encoded));
    QCOMPARE(w.library().images().size(), 10);
    QCOMPARE(w.session().picture()->size, (Size{180, 120}));
}

void TestWindowDrops::refusedDropsChangeNothing_data()
{
    QTest::addColumn<QString>("file");
    // The first four have a picture's extension, so the canvas takes the drag and they fail only
    // when read. The last two are turned away by their names, whatever they contain.
    QTest::addColumn<bool>("entersTheCanvas");
    QTest::newRow("text named .png") << "notes.png" << true;
    QTest::newRow("an icon named .png") << "icon.png" << true;
    QTest::newRow("truncated JPEG") << "cut.jpg" << true;
    QTest::newRow("missing file") << "gone.png" << true;
    QTest::newRow("a .icns file") << "real.icns" << false;
    QTest::newRow("PNG named .txt") << "picture.txt" << false;
}

void TestWindowDrops::refusedDropsChangeNothing()
{
    QFETCH(QString, file);
    QFETCH(bool, entersTheCanvas);
    Window1& w = m_w->window();
    // A picture is loaded first, so that there is an image, a selection and a session picture that
    // a failed drop could damage.
    QVERIFY(m_w->drop(*files({path("180x120.png")})));
    const WindowFixture::Snapshot before = m_w->snapshot();
    const Size lastSize = w.session().picture()->size;
    QCOMPARE(m_w->drop(*files({path(file)})), entersTheCanvas);
    QVERIFY(m_w->snapshot() == before);
    // Had the failed file replaced the session's picture, the frame would look right until the
    // next option change converted the wrong one.
    QCOMPARE(w.session().picture()->size, lastSize);
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowDrops::optionsReconvertTheLastFile_data()
{
    // Each control changed as a person would: a drag or key on a slider, a
    // click on a box or button, arrow keys on a closed popup.
    QTest::addColumn<QStringList>("controls");
    // The settings that the window should reach once the row's controls have been moved from their
    // defaults, in the order listed.
    QTest::addColumn<ConversionSettings>("settings");
    ConversionSettings s = reference::Settings(150);
    QTest::newRow("SliderBW") << QStringList{"SliderBW"} << s;
    QTest::newRow("SliderZoom") << QStringList{"SliderZoom"} << reference::Settings(96, 60);
    QTest::newRow("cbCenter") << QStringList{"cbCenter"} << reference::Settings(96, 100, true);
    QTest::newRow("rbBGColour") << QStringList{"rbBGColour"} << reference::Settings(96, 100, false, 1);
    s = reference::Settings();
    // Atkinson is two steps down from no dithering, with Floyd–Steinberg between them, which is
    // why the test presses Down twice.
    s.dither = Dither::Atkinson;
    QTest::newRow("ditherSelector") << QStringList{"ditherSelector"} << s;
    // Goes on from the Atkinson settings above, because the direction of the rows only matters
    // while an error is passed on from pixel to pixel.
    s.serpentine = false;
    QTest::newRow("cbSerpentine") << QStringList{"ditherSelector", "cbSerpentine"} << s;
    s = reference::Settings();
    s.dither = Dither::Atkinson;
    s.gamma = Gamma::Linear;
    QTest::newRow("gammaSelector") << QStringList{"ditherSelector", "gammaSelector"} << s;
    s = reference::Settings();
    s.invert = true;
    QTest::newRow("cbInvert") << QStringList{"cbInvert"} << s;
    s = reference::Settings();
    s.brightness = 10;
    QTest::newRow("SliderBrightness") << QStringList{"SliderBrightness"} << s;
    s = reference::Settings();
    s.contrast = -10;
    QTest::newRow("SliderContrast") << QStringList{"SliderContrast"} << s;
    s = reference::Settings();
    s.brightness = 10;
    // A mark, not a threshold: the test replaces it with the value computed from the picture. The
    // brightness is changed first, so a value computed from the untouched picture would not match.
    s.threshold = -1; // Otsu's, after the brightness
    QTest::newRow("pbAutoThreshold") << QStringList{"SliderBrightness", "pbAutoThreshold"} << s;
}

void TestWindowDrops::optionsReconvertTheLastFile()
{
    QFETCH(QStringList, controls);
    QFETCH(ConversionSettings, settings);
    Window1& w = m_w->window();
    // There is nothing to compute a threshold from until a picture has been dropped.
    QVERIFY(!w.pbAutoThreshold()->isEnabled());
    QVERIFY(m_w->drop(*files({path("180x120.png")})));
    QVERIFY(w.pbAutoThreshold()->isEnabled());
    // Choose a sample: the change converts the file into its own image
    // again, selects that, and leaves the sample alone.
    w.imageSelector()->setCurrentIndex(0);
    // Goes through the controls in the row's order, since the later one may depend on the earlier:
    // serpentine and gamma are tried with dithering already on.
    for (const QString& control : controls) {
        if (control == u"SliderBW")
            w.SliderBW()->setValue(150);
        else if (control == u"SliderZoom")
            w.SliderZoom()->setValue(60);
        else if (control == u"cbCenter")
            QTest::mouseClick(w.cbCenter(), Qt::LeftButton);
        else if (control == u"rbBGColour")
            clickRadio(Window1::Buttons(w.rbBGColour())->button(1));
        else if (control == u"ditherSelector")
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(w.ditherSelector(), Qt::Key_Down);
        else if (control == u"cbSerpentine")
            QTest::mouseClick(w.cbSerpentine(), Qt::LeftButton);
        else if (control == u"gammaSelector")
            QTest::keyClick(w.gammaSelector(), Qt::Key_Down);
        else if (control == u"cbInvert")
            QTest::mouseClick(w.cbInvert(), Qt::LeftButton);
        else if (control == u"SliderBrightness")
            QTest::keyClick(w.SliderBrightness(), Qt::Key_PageUp);
        else if (control == u"SliderContrast")
            QTest::keyClick(w.SliderContrast(), Qt::Key_PageDown);
        else if (control == u"pbAutoThreshold")
            QTest::mouseClick(w.pbAutoThreshold(), Qt::LeftButton);
    }
    if (settings.threshold < 0) {
        const Result<SourcePicture> read = ReadPictureFile(LocalPath(path("180x120.png")));
        // Computed from the same file and with the row's other settings, so it takes account of
        // the raised brightness.
        settings.threshold = AutoThreshold(*read, settings);
        // If the computed value happened to be the default 96, a button that did nothing would
        // pass.
        QVERIFY(settings.threshold != 96);
        QCOMPARE(w.SliderBW()->value(), settings.threshold);
    }
    const ConversionResult expected = expectedConversion(path("180x120.png"), settings);
    QCOMPARE(
        w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()), reference::FrameList(expected));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image1")).value_or(QString()), SampleFrameText(1));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, QStringLiteral("Image_4")));
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expected));
    QCOMPARE(logOf(w), reference::LogRows(expected));
    // Still the three samples and Image_4, however many controls the row changed: a reconversion
    // replaces the frame and adds no image.
    QCOMPARE(w.imageSelector()->count(), 4);
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
}

// Without a dropped picture the controls must still move, ready for the first conversion, while
// the sample on show stays as it is.
void TestWindowDrops::optionsDoNothingBeforeAPicture()
{
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(1);
    const WindowFixture::Snapshot before = m_w->snapshot();
    w.SliderBW()->setValue(40);
    w.SliderZoom()->setValue(150);
    QTest::mouseClick(w.cbCenter(), Qt::LeftButton);
    clickRadio(Window1::Buttons(w.rbBGColour())->button(1));
    QTest::keyClick(w.ditherSelector(), Qt::Key_Down);
    QTest::mouseClick(w.cbInvert(), Qt::LeftButton);
    QTest::keyClick(w.SliderContrast(), Qt::Key_PageUp);
    // Shows that the clicks and keys reached their controls; otherwise the unchanged snapshot
    // below would prove nothing.
    QVERIFY(w.cbCenter()->isChecked());
    QCOMPARE(Window1::SelectedIndex(w.rbBGColour()), 1);
    QCOMPARE(w.ditherSelector()->currentIndex(), 1);
    QVERIFY(w.cbInvert()->isChecked());
    QCOMPARE(w.SliderContrast()->value(), 10);
    // The controls have just been seen to change, so the snapshot covers what the window shows and
    // holds, not the positions of its controls.
    QVERIFY(m_w->snapshot() == before);
}

void TestWindowDrops::optionsAfterATextDropLeaveTheStamp()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("white.png")})));
    QVERIFY(m_w->drop(*text(QStringLiteral("Hello")), QPoint(100, 50)));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    const QString stamp = w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString());
    // Any option would do. The zoom converts white.png again, which shows Image_4 and takes the
    // canvas away from the stamp.
    w.SliderZoom()->setValue(110);
    const ConversionResult expected = expectedConversion(path("white.png"), reference::Settings(96, 110, false, 0));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QCOMPARE(
        w.library().images().frameText(QStringLiteral("Image_4")).value_or(QString()), reference::FrameList(expected));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()), stamp);
    // The canvas now shows the file's picture without the text, since the stamp was never part of
    // what gets converted.
    QCOMPARE(blackPixels(w.Canvas1()->picture(), QRect(100, 50, 60, 16)), 0);
}

void TestWindowDrops::aStampKeepsAnInvertedDitheredFrameAsShown()
{
    // The frame on the canvas is black and white already: stamping text on
    // it must neither dither, tone nor invert it a second time.
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("photo.JPG")})));
    QTest::keyClick(w.ditherSelector(), Qt::Key_Down); // Floyd–Steinberg
    QTest::mouseClick(w.cbInvert(), Qt::LeftButton);
    QTest::keyClick(w.SliderContrast(), Qt::Key_PageUp);
    w.SliderBW()->setValue(150);
    // Taken after the last option change: this is the frame the text goes onto, and the one the
    // stamped frame is compared with.
    const QImage shown = w.Canvas1()->picture();
    QVERIFY(m_w->drop(*text(QStringLiteral("Hi")), QPoint(100, 50)));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    // Drawn from the code in the library, so the stored image is checked as well as the canvas;
    // the two have to agree.
    const QImage stamped
        = reference::Rendered(w.library().images().frameText(QStringLiteral("Image_5")).value_or(QString()));
    QCOMPARE(stamped, w.Canvas1()->picture());
    int changed = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 360; ++x) {
            if (stamped.pixel(x, y) != shown.pixel(x, y)) {
                // The box covers x 100 to 139 and y 45 to 69, room enough for "Hi". Dithering or
                // inverting the frame again would change pixels all over it, and the message names
                // the first one found outside the box.
                QVERIFY2(QRect(100, 45, 40, 25).contains(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                ++changed;
            }
        }
    }
    QVERIFY(changed > 10);
}

void TestWindowDrops::aStampKeepsGreysAndTheAccent_data()
{
    // The x is the bits per pixel and the y the number of planes, the pair that the depth selector
    // keeps as its data: (2, 1) is packed greys, (2, 2) greys in two planes.
    QTest::addColumn<QPoint>("depth");
    QTest::addColumn<int>("colours");
    QTest::newRow("four greys") << QPoint(2, 1) << int(Colours::BlackWhite);
    QTest::newRow("four greys in planes") << QPoint(2, 2) << int(Colours::BlackWhite);
    QTest::newRow("red") << QPoint(1, 1) << int(Colours::BlackWhiteRed);
}

void TestWindowDrops::aStampKeepsGreysAndTheAccent()
{
    // A frame of four greys, or with red, stamped at a threshold far from
    // the middle: every grey and every red pixel outside the text stays.
    QFETCH(QPoint, depth);
    QFETCH(int, colours);
    Window1& w = m_w->window();
    // The selectors are set by their data rather than by position, and before the drop, so the
    // photo is converted to greys or red from the start.
    w.depthSelector()->setCurrentIndex(w.depthSelector()->findData(depth));
    w.coloursSelector()->setCurrentIndex(w.coloursSelector()->findData(colours));
    w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(Dither::FloydSteinberg)));
    QVERIFY(m_w->drop(*files({path("photo.JPG")})));
    w.SliderBW()->setValue(170);
    const QImage shown = w.Canvas1()->picture();
    // Text of the colour that shows on what lies under it.
    int light = 0;
    // Counts the light pixels in the 40 × 25 area where the text will stand. Of its 1000 pixels,
    // fewer than 500 light ones means a dark ground, and button 1 then picks white text; otherwise
    // the text is black. Text of the ground's own colour would change too few pixels to count.
    for (int y = 45; y < 70; ++y)
        for (int x = 100; x < 140; ++x)
            light += qGray(shown.pixel(x, y)) > 127;
    Window1::Buttons(w.rbColour())->button(light < 40 * 25 / 2 ? 1 : 0)->setChecked(true);
    QVERIFY(m_w->drop(*text(QStringLiteral("Hi")), QPoint(100, 50)));
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    int changed = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 360; ++x) {
            if (w.Canvas1()->picture().pixel(x, y) != shown.pixel(x, y)) {
                QVERIFY2(QRect(100, 45, 40, 25).contains(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                ++changed;
            }
        }
    }
    // At least some of the text must show, or a drop that stamped nothing would pass the check
    // above.
    QVERIFY(changed > 10);
}

// Options may overwrite what the user typed, but one Undo must bring it back, however many
// conversions came between.
void TestWindowDrops::anOptionChangeKeepsTheUserTextOneUndoAway()
{
    Window1& w = m_w->window();
    w.activateWindow();
    // The window has to be active before setFocus can give the code area the keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(m_w->drop(*files({path("photo.JPG")})));
    // The program's own writes leave nothing to undo.
    w.SliderBW()->setValue(100);
    QCOMPARE(w.taData()->undoSteps(), 0);

    w.taData()->setFocus();
    w.taData()->moveCursor(CodeView::To::End);
    QTest::keyClick(w.taData(), Qt::Key_Return);
    QTest::keyClicks(w.taData(), QStringLiteral("// keep this"));
    const QString typed = w.taData()->toPlainText();
    QVERIFY(typed.endsWith(QStringLiteral("// keep this")));
    // No count yet. The first write after the typing may add a step, the one that keeps the user's
    // text; the writes that follow must leave the number as it is.
    int steps = -1;
    for (int threshold : {120, 140, 160}) {
        w.SliderBW()->setValue(threshold);
        QCOMPARE(w.taData()->toPlainText(),
            reference::CodeText(
                expectedConversion(path("photo.JPG"), reference::Settings(threshold)), QStringLiteral("Image_4")));
        // The history does not grow with the writes.
        if (steps >= 0)
            QCOMPARE(w.taData()->undoSteps(), steps);
        steps = w.taData()->undoSteps();
    }
    // One Undo goes back past all three writes, to the typed text and not to the code for
    // threshold 140.
    QTest::keyClick(w.taData(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.taData()->toPlainText(), typed);
    // Shown again, as any edit is.
    QCOMPARE(w.Canvas1()->picture(),
        reference::WorkingFrame(expectedConversion(path("photo.JPG"), reference::Settings(100))));
}

// An empty text is easily taken for nothing to keep. Here the user made it, so Undo after two
// conversions must return to the empty area, not to the code that was deleted.
void TestWindowDrops::anEmptiedCodeAreaIsTheUserTextToo()
{
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(m_w->drop(*files({path("photo.JPG")})));
    w.taData()->setFocus();
    QTest::keyClick(w.taData(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.taData(), Qt::Key_Delete);
    QVERIFY(w.taData()->toPlainText().isEmpty());
    for (int threshold : {120, 140})
        w.SliderBW()->setValue(threshold);
    QCOMPARE(w.taData()->toPlainText(),
        reference::CodeText(
            expectedConversion(path("photo.JPG"), reference::Settings(140)), QStringLiteral("Image_4")));
    QTest::keyClick(w.taData(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.taData()->toPlainText().isEmpty());
}

void TestWindowDrops::draggingTheSliderConvertsAtEveryValue()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("photo.JPG")})));
    QSlider* slider = w.SliderBW();
    // The press has to land on the handle for the moves to drag it. The range is 32 to 192, so 96
    // lies (96 - 32) / 160 = 0.4 of the way along: x = 80 on a slider 200 pixels wide.
    const QPoint start(slider->width() * (96 - 32) / 160, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    QStringList seen;
    for (int dx = 4; dx <= 40; dx += 4) {
        QTest::mouseMove(slider, start + QPoint(dx, 0));
        // Checked after each move while the button is still down: the log must already show the
        // slider's value, so the conversion does not wait for the release.
        QCOMPARE(logOf(w).first(), QStringLiteral("B&W threshold: %1").arg(slider->value()));
        seen << QString::number(slider->value());
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, start + QPoint(40, 0));
    // Two moves of 4 pixels can give the same value, depending on the slider's width, so 5
    // different values out of 10 moves are enough.
    seen.removeDuplicates();
    QVERIFY2(seen.size() >= 5, qPrintable(seen.join(u' ')));
}

void TestWindowDrops::theOrderOfChangesDoesNotMatter()
{
    // The same final settings, reached in two orders with steps between,
    // give the text a fresh conversion gives.
    Window1& w = m_w->window();
    QVERIFY(m_w->drop(*files({path("photo.JPG")})));
    // Each control passes through other values before its last one, so leftovers of an earlier
    // conversion would show. All orders end at threshold 120, zoom 70, centred, on button 1's
    // background.
    auto setAll = [&](const QStringList& order) {
        for (const QString& control : order) {
            if (control == u"threshold") {
                for (int v : {60, 170, 120})
                    w.SliderBW()->setValue(v);
            } else if (control == u"zoom") {
                for (int v : {200, 30, 70})
                    w.SliderZoom()->setValue(v);
            } else if (control == u"centre") {
                w.cbCenter()->setChecked(true);
            } else {
                Window1::Buttons(w.rbBGColour())->button(1)->setChecked(true);
            }
        }
        return w.taData()->toPlainText();
    };
    const QString first = setAll({"threshold", "zoom", "centre", "background"});
    // Back to the defaults, so the second order starts from where the first one did.
    w.SliderBW()->setValue(96);
    w.SliderZoom()->setValue(100);
    w.cbCenter()->setChecked(false);
    Window1::Buttons(w.rbBGColour())->button(0)->setChecked(true);
    const QString second = setAll({"background", "centre", "zoom", "threshold"});
    QCOMPARE(second, first);
    // The two orders could agree on a wrong text, so the result is also compared with a conversion
    // made once with the final settings.
    QCOMPARE(first,
        reference::CodeText(
            expectedConversion(path("photo.JPG"), reference::Settings(120, 70, true, 1)), QStringLiteral("Image_4")));
}

void TestWindowDrops::windowAndCliWriteTheSameText_data()
{
    QTest::addColumn<QString>("file");
    // Handed to the CLI as they stand and also read by the test to set the window's controls, so a
    // row is written only once.
    QTest::addColumn<QStringList>("cliOptions");
    QTest::newRow("photo at defaults") << "photo.JPG" << QStringList{};
    QTest::newRow("small, centred, white, threshold 150")
        << "180x120.png" << QStringList{"--center", "--background", "white", "--threshold", "150"};
    QTest::newRow("zoomed") << "720x480.png" << QStringList{"--zoom", "40"};
    QTest::newRow("photo, floyd-steinberg") << "photo.JPG" << QStringList{"--dither", "floyd-steinberg"};
    QTest::newRow("small, centred, atkinson, no serpentine, linear, threshold 70")
        << "180x120.png"
        << QStringList{
               "--center", "--dither", "atkinson", "--serpentine", "off", "--gamma", "linear", "--threshold", "70"};
    QTest::newRow("zoomed, blue noise, sRGB, brighter, less contrast, inverted")
        << "720x480.png"
        << QStringList{"--zoom", "40", "--dither", "blue-noise", "--gamma", "srgb", "--brightness", "30", "--contrast",
               "-20", "--invert"};
    QTest::newRow("photo, bayer8 on white, more contrast")
        << "photo.JPG"
        << QStringList{"--dither", "bayer8", "--background", "white", "--contrast", "40", "--zoom", "50"};
    // Other panels, layouts and turns.
    QTest::newRow("250 x 122 gfx, floyd-steinberg")
        << "photo.JPG" << QStringList{"--size", "250x122", "--layout", "gfx", "--dither", "floyd-steinberg"};
    QTest::newRow("128 x 64 pages, centred")
        << "180x120.png" << QStringList{"--size", "128x64", "--layout", "pages", "--center"};
    QTest::newRow("800 x 480 xbm, turned 90 and mirrored")
        << "photo.JPG" << QStringList{"--size", "800x480", "--layout", "xbm", "--rotate", "90", "--flip", "horizontal"};
    // A size that the panel list does not offer, so the window is given it through the last entry,
    // Other size….
    QTest::newRow("123 x 77 of the user's, turned 180 and flipped")
        << "720x480.png" << QStringList{"--size", "123x77", "--rotate", "180", "--flip", "vertical", "--zoom", "150"};
    QTest::newRow("default panel, turned 270") << "photo.JPG" << QStringList{"--rotate", "270"};
    // Four greys and accents.
    QTest::newRow("four greys, packed, gfx, floyd-steinberg")
        << "photo.JPG"
        << QStringList{"--size", "250x122", "--layout", "gfx", "--depth", "2", "--dither", "floyd-steinberg"};
    QTest::newRow("four greys in planes, blue noise")
        << "720x480.png" << QStringList{"--depth", "2", "--planes", "2", "--dither", "blue-noise"};
    QTest::newRow("red, atkinson, centred")
        << "photo.JPG" << QStringList{"--colours", "bwr", "--dither", "atkinson", "--center", "--zoom", "60"};
    QTest::newRow("yellow, no dithering, xbm")
        << "720x480.png" << QStringList{"--colours", "bwy", "--layout", "xbm", "--threshold", "120"};
}

void TestWindowDrops::windowAndCliWriteTheSameText()
{
    QFETCH(QString, file);
    QFETCH(QStringList, cliOptions);
    Window1& w = m_w->window();
    // Gives the word after an option's name: for --threshold in the second row, found at index 3,
    // that is "150" at index 4. Where the option is absent, the second argument must equal the
    // CLI's own default, as the CLI is then not told a value either. Options without a value, such
    // as --center, are looked up with contains() instead.
    auto option = [&](const char* name, const QString& absent) {
        const qsizetype at = cliOptions.indexOf(QLatin1String(name));
        return at < 0 ? absent : cliOptions[at + 1];
    };
    w.SliderBW()->setValue(option("--threshold", "96").toInt());
    w.SliderZoom()->setValue(option("--zoom", "100").toInt());
    w.cbCenter()->setChecked(cliOptions.contains("--center"));
    Window1::Buttons(w.rbBGColour())->button(option("--background", "black") == u"white" ? 1 : 0)->setChecked(true);
    // Named gives nothing for a word it does not know, and the result is used at once, so a row
    // must spell its options just as the CLI does.
    const Dither dither = *Named<Dither>(option("--dither", "none").toStdString());
    w.ditherSelector()->setCurrentIndex(w.ditherSelector()->findData(int(dither)));
    w.cbSerpentine()->setChecked(option("--serpentine", "on") == u"on");
    const Gamma gamma = *Named<Gamma>(option("--gamma", "perceptual").toStdString());
    w.gammaSelector()->setCurrentIndex(w.gammaSelector()->findData(int(gamma)));
    w.SliderBrightness()->setValue(option("--brightness", "0").toInt());
    w.SliderContrast()->setValue(option("--contrast", "0").toInt());
    w.cbInvert()->setChecked(cliOptions.contains("--invert"));
    const QStringList size = option("--size", "360x240").split(u'x');
    const QSize panel(size[0].toInt(), size[1].toInt());
    if (const int row = w.panelSelector()->findData(panel); row >= 0) {
        w.panelSelector()->setCurrentIndex(row);
    } else {
        // The answer is stored before the entry is chosen, because choosing it asks for the size
        // at once.
        m_w->panelSize = panel; // Other size…, answered
        w.panelSelector()->setCurrentIndex(w.panelSelector()->count() - 1);
    }
    w.layoutSelector()->setCurrentIndex(w.layoutSelector()->findData(option("--layout", "default")));
    // One selector in the window stands for two CLI options, bits per pixel and planes, so both
    // are joined into one point to find its row.
    w.depthSelector()->setCurrentIndex(
        w.depthSelector()->findData(QPoint(option("--depth", "1").toInt(), option("--planes", "1").toInt())));
    w.coloursSelector()->setCurrentIndex(
        w.coloursSelector()->findData(int(*Named<Colours>(option("--colours", "bw").toStdString()))));
    w.rotateSelector()->setCurrentIndex(w.rotateSelector()->findData(option("--rotate", "0").toInt()));
    w.cbFlipHorizontal()->setChecked(option("--flip", "none") == u"horizontal");
    w.cbFlipVertical()->setChecked(option("--flip", "none") == u"vertical");
    // Dropped only now, with all the controls set, so that the first conversion already uses the
    // whole row's settings, as the CLI's does.
    QVERIFY(m_w->drop(*files({path(file)})));

    QProcess cli;
    cli.start(QStringLiteral(MONOSLATE_CLI),
        QStringList{"convert", "--name", "Image_4"} + cliOptions + QStringList{path(file)});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), w.taData()->toPlainText());
    // Equal texts do not show that the canvas followed the panel, so its size is checked apart
    // from them.
    QCOMPARE(w.Canvas1()->picture().size(), panel);
}

void TestWindowDrops::largeAndRotatedPhotos_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::newRow("8000x6000") << QSize(8000, 6000) << 1 << QSize(8000, 6000);
    // Stored lying down and marked with orientation 6, which asks for a quarter turn clockwise:
    // 1200 × 800 becomes 800 × 1200.
    QTest::newRow("turned 90 degrees") << QSize(1200, 800) << 6 << QSize(800, 1200);
}

void TestWindowDrops::largeAndRotatedPhotos()
{
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    // The stored width in the name gives each row a file of its own.
    const QString file = path(QStringLiteral("photo_%1.jpg").arg(stored.width()));
    QVERIFY(testpictures::WriteFile(file,
        testpictures::WithExifOrientation(
            testpictures::Encode(testpictures::Quadrants(stored), "JPEG", 75), orientation)));
    Window1& w = m_w->window();
    // At threshold 50 red (luma 76) is white and blue (luma 29) black, so a
    // turn one way or the other shows.
    w.SliderBW()->setValue(50);
    QVERIFY(m_w->drop(*files({file})));
    const QStringList log = logOf(w);
    // The size in the log is the one after the turn; 1200 and 800 would mean that the orientation
    // was ignored or applied after measuring.
    QCOMPARE(log.value(1), QStringLiteral("object width: %1").arg(upright.width()));
    QCOMPARE(log.value(2), QStringLiteral("object height: %1").arg(upright.height()));

    QProcess cli;
    cli.start(QStringLiteral(MONOSLATE_CLI), {"convert", "--log", "--threshold", "50", "--name", "Image_4", file});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    // The CLI writes its log to the error output. Splitting at line ends leaves an empty piece
    // after the last one, so only as many lines as the window's log has are compared.
    QCOMPARE(QString::fromUtf8(cli.readAllStandardError()).split(u'\n').mid(0, log.size()), log);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), w.taData()->toPlainText());
    if (orientation == 6) {
        // Turned clockwise: red (stored top left) at the top right, blue
        // (stored bottom right) at the bottom left; placed 160 × 240.
        const QImage frame = w.Canvas1()->picture();
        // 1200 rows shrink to 240, a factor of 0.2, so the 800 columns become 160 and x = 150 lies
        // near the picture's right edge. A turn the other way would swap the two corners, putting
        // black here and white at (10, 230).
        QCOMPARE(frame.pixel(150, 10), 0xFFFFFFFFu);
        QCOMPARE(frame.pixel(10, 230), 0xFF000000u);
    }
}

QTEST_MAIN(TestWindowDrops)
#include "tst_window_drops.moc"

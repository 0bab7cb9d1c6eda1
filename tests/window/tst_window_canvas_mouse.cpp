/*
 * Drives the canvas of a real Window1 with hand-made mouse, drop and key events and checks the two
 * things a press can turn into: an image file dragged out, or a text field placed by a click. A
 * press and moves that reach the start-drag distance export the preview; a release without an
 * export places the field, which then stamps, closes or shows its text depending on how it loses
 * the focus. Each test gets a new window, while the temporary folder that takes the exports is
 * shared by all of them and emptied before each. Checks of the focus need the window to be active
 * first.
 */
#include "canvas/canvas.h"
#include "canvas/export_file.h"
#include "canvas/text_adder.h"
#include "library/library.h"
#include "library/samples/sample_frames.h"
#include "qt_bridge.h"
#include "test_pictures.h"
#include "window_fixture.h"
#include "write/write.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using namespace monoslate;

namespace {

// Delivers the event straight to `target` before returning, with no hit test by the window system.
// A point outside the widget, even a negative one, therefore still reaches it, as it does for a
// widget that holds the mouse after a press.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    // Qt tells the button that caused an event from the buttons still held. A move is caused by
    // none but has the left one held; a release is caused by the left one and has none held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A press at `from` and moves to the points of `to`, in the canvas's coordinates.
void pressAndDrag(QWidget* canvas, QPoint from, const QList<QPoint>& to)
{
    // No release follows, so the press stays open until the caller sends one.
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (const QPoint& p : to)
        sendMouse(canvas, QEvent::MouseMove, p, Qt::LeftButton);
}

void click(QWidget* canvas, QPoint local)
{
    sendMouse(canvas, QEvent::MouseButtonPress, local, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

// Looks the fields up anew at each call, because they come and go. Tests take first() as the older
// field and last() as the newer one, and use value(0) where the list may still be empty.
QList<TextAdder*> fields(Window1& w)
{
    return w.centralWidget()->findChildren<TextAdder*>();
}

} // namespace

class TestWindowCanvasMouse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragOnAnEmptyCanvasDoesNothing();
    void dragExportsThePreview();
    void onePressStartsOneDrag();
    void aDragNothingTookLeavesNoFile();
    void exportReplacesAPlantedLink();
    void exportOfTheSameImageReplacesTheFirst();
    void exportDroppedBackIsIgnored_data();
    void exportDroppedBackIsIgnored();
    void jitterIsAClick_data();
    void jitterIsAClick();
    void messagesShowTextAsItIs();
    void exportFaultsStartNoDrag_data();
    void exportFaultsStartNoDrag();
    void exportFileNameHasNoSpaceOrSeparator_data();
    void exportFileNameHasNoSpaceOrSeparator();
    void clickPlacesAField_data();
    void clickPlacesAField();
    void movingTheFocusShowsTheFieldOnce();
    void notesStampOrClose_data();
    void notesStampOrClose();
    void notesCloseWithTheirFrame_data();
    void notesCloseWithTheirFrame();
    void focusLeavingTheWindowShowsNothing();
    void aPopupTakingTheFocusShowsNothing();
    void fieldsKeepTheirFont();
    void releaseAfterAnExportPlacesNoField();

private:
    // Hidden and System bring in dot files, FIFOs and dangling links, so a leftover of an export
    // shows up whatever its kind. Folders are not listed, and tests that plant one look for it
    // themselves.
    QStringList exportFolder() const { return QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    void convertSomething();
    bool activate();

    QTemporaryDir m_tmp;
    // Source pictures live apart from m_tmp, so that exportFolder() lists exports and planted
    // files alone.
    QTemporaryDir m_pictures;
    std::unique_ptr<WindowFixture> m_w;
};

void TestWindowCanvasMouse::initTestCase()
{
    // The system's temporary folder, for this test, is a folder of its own.
    QVERIFY(m_tmp.isValid());
    // On Unix QDir::tempPath() reads TMPDIR, so exports land in m_tmp. The next check stops the
    // run here if it doesn't, since the later tests would be looking at the wrong folder.
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    QCOMPARE(QDir::tempPath(), QDir(m_tmp.path()).canonicalPath());
    QVERIFY(testpictures::WriteFile(
        m_pictures.filePath("photo.png"), testpictures::Encode(testpictures::Noise({500, 300}, 8), "PNG")));
}

void TestWindowCanvasMouse::init()
{
    // m_tmp outlives the single test, so what the last one exported or planted goes first. System
    // is needed for the FIFO and for links whose target is gone.
    const QFileInfoList left
        = QDir(m_tmp.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : left) {
        // isDir() follows links, so the second condition keeps a link to a folder from having that
        // folder emptied; the link itself is removed below. The recursive removal is for the
        // folder planted with something inside.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    m_w = std::make_unique<WindowFixture>();
    QVERIFY(m_w->open());
}

void TestWindowCanvasMouse::cleanup()
{
    m_w.reset();
}

// A widget has the focus only while its window is the active one, so tests that check hasFocus()
// call this before they click.
bool TestWindowCanvasMouse::activate()
{
    m_w->window().activateWindow();
    return QTest::qWaitForWindowActive(&m_w->window());
}

// Drops a picture on the window, which becomes Image_4 after the three samples. A QVERIFY that
// fails here returns from this helper only: the test is marked as failed, but its remaining lines
// still run.
void TestWindowCanvasMouse::convertSomething()
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_pictures.filePath("photo.png"))});
    QVERIFY(m_w->drop(data));
    QVERIFY(!m_w->window().Canvas1()->picture().isNull());
}

void TestWindowCanvasMouse::dragOnAnEmptyCanvasDoesNothing()
{
    Window1& w = m_w->window();
    // The second move ends 30 + 40 = 70 pixels from the press, far enough for a drag had there
    // been a picture.
    pressAndDrag(w.Canvas1(), {50, 50}, {{51, 50}, {80, 90}});
    QVERIFY(m_w->drags.isEmpty());
    // Nothing to export: the release is a click.
    sendMouse(w.Canvas1(), QEvent::MouseButtonRelease, {80, 90}, Qt::NoButton);
    QCOMPARE(fields(w).size(), 1);
    QVERIFY(exportFolder().isEmpty());
}

void TestWindowCanvasMouse::dragExportsThePreview()
{
    Window1& w = m_w->window();
    convertSomething();
    // The first move falls short; the second is exactly the start-drag distance away, which must
    // already count as a drag. jitterIsAClick tries the distance less one.
    pressAndDrag(w.Canvas1(), {50, 50}, {{51, 50}, {50 + QApplication::startDragDistance(), 50}});
    // Named after the image.
    QCOMPARE(exportFolder(), QStringList{"Image_4.png"});
    const QString file = m_tmp.filePath("Image_4.png");
    // Images of different formats never compare equal, so the one-bit file is brought to the
    // preview's format first.
    QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), w.Canvas1()->picture());
    // The same one-bit PNG that Export PNG writes, and the status line says
    // where it went.
    const QImage written(file);
    QCOMPARE(written.format(), QImage::Format_Mono);
    QCOMPARE(
        testpictures::ReadFile(file), QByteArray::fromStdString(BlackAndWhitePng(ToPicture(w.Canvas1()->picture()))));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Dragged out as %1").arg(file));
    QCOMPARE(m_w->drags.size(), 1);
    QCOMPARE(m_w->drags[0].picture, w.Canvas1()->picture());
    QCOMPARE(m_w->drags[0].urls, QList<QUrl>{QUrl::fromLocalFile(file)});
    QCOMPARE(m_w->drags[0].pixmap.convertToFormat(QImage::Format_RGB32), w.Canvas1()->picture());
}

// The folder is read right after the last move with no event loop run in between, so the refused
// export must be gone by the time the canvas has handled that move. The `formats` and `formatData`
// lists run in parallel: were image/png not offered, indexOf would give -1, value(-1) an empty
// array, and the comparison would fail.
void TestWindowCanvasMouse::aDragNothingTookLeavesNoFile()
{
    Window1& w = m_w->window();
    convertSomething();
    m_w->dropAction = Qt::IgnoreAction;
    pressAndDrag(w.Canvas1(), {50, 50}, {{50 + QApplication::startDragDistance(), 50}});
    QCOMPARE(m_w->drags.size(), 1);
    QVERIFY(exportFolder().isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Nothing took the dragged frame"));
    // The PNG the drag offers as data is the one-bit file's.
    QCOMPARE(m_w->drags[0].formatData.value(m_w->drags[0].formats.indexOf(QStringLiteral("image/png"))),
        QByteArray::fromStdString(BlackAndWhitePng(ToPicture(w.Canvas1()->picture()))));
}

void TestWindowCanvasMouse::onePressStartsOneDrag()
{
    Window1& w = m_w->window();
    convertSomething();
    // The move to (60, 60) is already 20 pixels away by Manhattan length; the two after it belong
    // to the same press and must not export again.
    pressAndDrag(w.Canvas1(), {50, 50}, {{51, 50}, {60, 60}, {70, 70}, {200, 100}});
    QCOMPARE(m_w->drags.size(), 1);
    sendMouse(w.Canvas1(), QEvent::MouseButtonRelease, {200, 100}, Qt::NoButton);
    // After the release a new press may start a drag of its own: 2 pixels, then 20. The folder
    // still holds one file, since both exports have the image's name.
    pressAndDrag(w.Canvas1(), {10, 10}, {{12, 10}, {30, 10}});
    QCOMPARE(m_w->drags.size(), 2);
    QCOMPARE(exportFolder(), QStringList{"Image_4.png"});
}

void TestWindowCanvasMouse::exportReplacesAPlantedLink()
{
    Window1& w = m_w->window();
    convertSomething();
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("victim.txt");
    QVERIFY(testpictures::WriteFile(victim, "precious"));
    const QString name = m_tmp.filePath("Image_4.png");
    // Writing through this link would overwrite victim.txt. The export has to take the place of
    // the link itself, which is why both the name and the link's target are checked afterwards.
    QVERIFY(QFile::link(victim, name));
    pressAndDrag(w.Canvas1(), {50, 50}, {{52, 52}, {70, 70}});
    QCOMPARE(m_w->drags.size(), 1);
    QVERIFY(!QFileInfo(name).isSymLink());
    QCOMPARE(QImage(name).convertToFormat(QImage::Format_RGB32), w.Canvas1()->picture());
    QFile target(victim);
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("precious"));
}

void TestWindowCanvasMouse::exportOfTheSameImageReplacesTheFirst()
{
    Window1& w = m_w->window();
    convertSomething();
    pressAndDrag(w.Canvas1(), {50, 50}, {{52, 52}, {70, 70}});
    sendMouse(w.Canvas1(), QEvent::MouseButtonRelease, {52, 52}, Qt::NoButton);
    const QString file = m_tmp.filePath("Image_4.png");
    // The pixels are read into memory now, before the second export replaces the file.
    const QImage first(file);
    w.SliderBW()->setValue(150); // another preview of the same image
    pressAndDrag(w.Canvas1(), {50, 50}, {{52, 52}, {70, 70}});
    QCOMPARE(m_w->drags.size(), 2);
    QCOMPARE(exportFolder(), QStringList{"Image_4.png"}); // nothing else left behind
    QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), w.Canvas1()->picture());
    QVERIFY(QImage(file) != first);
}

void TestWindowCanvasMouse::exportDroppedBackIsIgnored_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("the canvas") << "Canvas1";
    QTest::newRow("the code area") << "taData";
}

void TestWindowCanvasMouse::exportDroppedBackIsIgnored()
{
    // Released over the window, the export drag would otherwise convert the
    // preview again or insert its file name.
    QFETCH(QString, target);
    Window1& w = m_w->window();
    convertSomething();
    pressAndDrag(w.Canvas1(), {50, 50}, {{52, 52}, {70, 70}});
    QCOMPARE(m_w->drags.size(), 1);
    // With a sample chosen, a drop wrongly taken would show in the snapshot as another image,
    // picture or code text. Image_4 was what the drag came from, so converting it again would be
    // harder to notice.
    w.imageSelector()->setCurrentIndex(0);
    const WindowFixture::Snapshot before = m_w->snapshot();
    // A scroll area such as the code area gets its drag and drop events at the viewport, not at
    // the widget itself.
    QWidget* widget = target == u"Canvas1" ? static_cast<QWidget*>(w.Canvas1()) : w.taData()->viewport();
    // The events only point to this data, so it has to live until both have been sent.
    const std::unique_ptr<QMimeData> back = m_w->drags[0].data();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, back.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, back.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QVERIFY(m_w->snapshot() == before);
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image1")).value_or(QString()), SampleFrameText(1));

    // Another Monoslate's export is picture data like any other.
    auto other = m_w->drags[0].data();
    // Only the value of this entry is changed, so the window must tell its own exports by the
    // value and not by the format being there. The drop is then converted: three samples, the
    // photo and this one make 5 images.
    other->setData(QStringLiteral("application/x-monoslate-export"), "another window");
    QVERIFY(m_w->drop(*other));
    QCOMPARE(w.library().images().size(), 5);
}

void TestWindowCanvasMouse::jitterIsAClick_data()
{
    QTest::addColumn<QPoint>("moveBy");
    QTest::newRow("one pixel") << QPoint(1, 0);
    QTest::newRow("one pixel each way") << QPoint(1, 1);
    // With Qt's default distance of 10 this is a move of 9 pixels, the longest that is still a
    // click.
    QTest::newRow("just short of the start-drag distance") << QPoint(QApplication::startDragDistance() - 1, 0);
}

void TestWindowCanvasMouse::jitterIsAClick()
{
    QFETCH(QPoint, moveBy);
    Window1& w = m_w->window();
    QVERIFY(activate());
    convertSomething();
    sendMouse(w.Canvas1(), QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    sendMouse(w.Canvas1(), QEvent::MouseMove, QPoint(100, 100) + moveBy, Qt::LeftButton);
    sendMouse(w.Canvas1(), QEvent::MouseButtonRelease, QPoint(100, 100) + moveBy, Qt::NoButton);
    QVERIFY(m_w->drags.isEmpty());
    QVERIFY(exportFolder().isEmpty());
    QCOMPARE(fields(w).size(), 1);
    // The canvas stands at (20, 20), so (100, 100) on it is (120, 120) in the content area. The
    // release point counts, not the press, and the field opens 12 above it: moved by (1, 0), it
    // stands at (121, 108).
    QCOMPARE(fields(w).first()->pos(), QPoint(120, 120) + moveBy - QPoint(0, 12));
}

void TestWindowCanvasMouse::messagesShowTextAsItIs()
{
    // The standard message box, closed as soon as it shows.
    Window1& w = m_w->window();
    QString shown;
    // Starts as a value the test doesn't accept, so a box that was never looked at fails the
    // comparison. Under AutoText the tags would be taken as markup and shown as bold text.
    Qt::TextFormat format = Qt::AutoText;
    // Has to be queued before the call below, which returns only once the box is closed: the timer
    // fires in the box's own event loop, reads it and closes it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        format = box->textFormat();
        box->accept();
    });
    WindowSeams::Standard().showMessage(&w, QStringLiteral("<b>Sale</b>"));
    QCOMPARE(shown, QStringLiteral("<b>Sale</b>"));
    QCOMPARE(format, Qt::PlainText);
}

void TestWindowCanvasMouse::exportFaultsStartNoDrag_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("a folder holds the name") << "folder";
    QTest::newRow("a FIFO holds the name") << "fifo";
    QTest::newRow("another user's file holds the name") << "other user";
    QTest::newRow("the temporary folder is missing") << "missing";
    QTest::newRow("the temporary folder is read-only") << "read-only";
}

void TestWindowCanvasMouse::exportFaultsStartNoDrag()
{
    QFETCH(QString, fault);
    Window1& w = m_w->window();
    convertSomething();
    const QString name = m_tmp.filePath("Image_4.png");
    // Kept to be put back before the first check after the drag. A failing check returns at once
    // and would leave the following tests with the wrong temporary folder.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    if (fault == u"folder") {
        // The entry inside lets the test see afterwards that the folder was neither emptied nor
        // replaced.
        QVERIFY(QDir(m_tmp.path()).mkpath(QStringLiteral("Image_4.png/inside")));
    } else if (fault == u"fifo") {
        // Opening a FIFO for writing waits for a reader, so an export that simply opened the name
        // would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    } else if (fault == u"other user") {
        QVERIFY(testpictures::WriteFile(name, "theirs"));
        if (::chown(QFile::encodeName(name).constData(), 12345, 12345) != 0)
            QSKIP("giving a file to another user needs root");
    } else if (fault == u"missing") {
        qputenv("TMPDIR", QFile::encodeName(m_tmp.filePath("no/such/folder")));
    } else {
        qputenv("TMPDIR", "/proc"); // no file can be created there, not even by root
    }
    // Taken after the fault is set up, so a planted FIFO or file counts as already there and only
    // what the export adds makes a difference.
    const QStringList before = exportFolder();
    pressAndDrag(w.Canvas1(), {50, 50}, {{52, 52}, {70, 70}, {80, 80}});
    sendMouse(w.Canvas1(), QEvent::MouseButtonRelease, {80, 80}, Qt::NoButton);
    qputenv("TMPDIR", tmpdir);
    QVERIFY(m_w->drags.isEmpty());
    // The export failed, so the press was a click after all.
    QCOMPARE(fields(w).size(), 1);
    QCOMPARE(exportFolder(), before); // nothing left behind
    if (fault == u"folder")
        QVERIFY(QFileInfo::exists(name + QStringLiteral("/inside")));
    if (fault == u"fifo")
        QVERIFY(QFileInfo(name).isFile() == false && QFileInfo::exists(name));
    if (fault == u"other user") {
        QFile theirs(name);
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), QByteArray("theirs"));
    }
    // The missing folder must not be created to make room for the export, nor may the file end up
    // in the current directory instead, as the next line checks.
    QVERIFY(!QFileInfo::exists(m_tmp.filePath("no")));
    QVERIFY(QDir::current().entryList({QStringLiteral("Image_*")}).isEmpty());
}

void TestWindowCanvasMouse::exportFileNameHasNoSpaceOrSeparator_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("file");
    QTest::newRow("an image's own name") << "Image_5"
                                         << "Image_5.png";
    QTest::newRow("a frame of no image") << ""
                                         << "Frame.png";
    // Each character that can't stay becomes one underscore, with runs kept as long as they are:
    // the space gives one, and "/../" gives four, dots included.
    QTest::newRow("spaces and separators") << "my frame/../x"
                                           << "my_frame____x.png";
    QTest::newRow("letters past ASCII") << QStringLiteral("Bild_\u00e4") << "Bild__.png";
}

void TestWindowCanvasMouse::exportFileNameHasNoSpaceOrSeparator()
{
    QFETCH(QString, image);
    QTEST(ExportFileName(image), "file");
}

void TestWindowCanvasMouse::clickPlacesAField_data()
{
    // Release points in the window's content area; the canvas spans
    // 20..380 × 20..260 with its far edges included.
    // A field opens 12 points above the click, unless that would take it
    // past an edge of the canvas: then it is held inside.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("adds");
    QTest::addColumn<bool>("asClicked");
    // Opening 12 above the click would put the field at y = 8, over the canvas's top edge at 20,
    // so it is moved down.
    QTest::newRow("top left") << QPoint(20, 20) << true << false;
    QTest::newRow("top right, far edge") << QPoint(380, 20) << true << false;
    QTest::newRow("bottom left, far edge") << QPoint(20, 260) << true << false;
    QTest::newRow("bottom right, both far edges") << QPoint(380, 260) << true << false;
    // Close to the corner but not held: 12 above y = 40 is 28, still below the top edge at 20.
    QTest::newRow("inside the top-left 20 points") << QPoint(35, 40) << true << true;
    QTest::newRow("middle") << QPoint(200, 140) << true << true;
    // This row and the next three miss the canvas by a single pixel on each side, and the release
    // must then place nothing.
    QTest::newRow("one past the right edge") << QPoint(381, 100) << false << false;
    QTest::newRow("one past the bottom edge") << QPoint(100, 261) << false << false;
    QTest::newRow("one left of the canvas") << QPoint(19, 100) << false << false;
    QTest::newRow("one above the canvas") << QPoint(100, 19) << false << false;
}

void TestWindowCanvasMouse::clickPlacesAField()
{
    QFETCH(QPoint, at);
    QFETCH(bool, adds);
    Window1& w = m_w->window();
    QVERIFY(activate());
    // The press lands on the canvas, which then receives the release
    // wherever it is, in its own coordinates.
    sendMouse(w.Canvas1(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    // From the content area's coordinates to the canvas's: (381, 100) becomes (361, 80), and (19,
    // 100) becomes (-1, 80).
    sendMouse(w.Canvas1(), QEvent::MouseButtonRelease, at - QPoint(20, 20), Qt::NoButton);
    const QList<TextAdder*> added = fields(w);
    QCOMPARE(added.size(), adds ? 1 : 0);
    if (!adds)
        return;
    TextAdder* field = added.first();
    QVERIFY(w.Canvas1()->geometry().contains(field->geometry()));
    // Where a held field ends up depends on its own size, so for those rows only the containment
    // above is checked.
    if (QFETCH(bool, asClicked); asClicked)
        QCOMPARE(field->pos(), at - QPoint(0, 12));
    QVERIFY(field->isVisible());
    QCOMPARE(field->text(), QStringLiteral("Text"));
    QTRY_VERIFY(field->hasFocus());
    // The initial text is selected, so the first key typed replaces it; other tests rely on this
    // when they type into a new field.
    QCOMPARE(field->selectedText(), QStringLiteral("Text"));
    QCOMPARE(field->font().family(), QStringLiteral("Courier"));
    QCOMPARE(field->font().pointSize(), 12);
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowCanvasMouse::movingTheFocusShowsTheFieldOnce()
{
    Window1& w = m_w->window();
    QVERIFY(activate());
    click(w.Canvas1(), {30, 30});
    QTRY_VERIFY(QApplication::focusWidget() == fields(w).value(0));
    // Replaces the selected "Text", so the message expected below is "Hello" alone.
    QTest::keyClicks(fields(w).first(), QStringLiteral("Hello"));
    // The new field takes the focus from the first one, which shows its text but stays open, hence
    // two fields.
    click(w.Canvas1(), {200, 150});
    QCOMPARE(fields(w).size(), 2);
    QCOMPARE(m_w->messages, QStringList{QStringLiteral("Hello")});

    // The second field loses the focus to the code area: its own text, once.
    fields(w).last()->setFocus();
    QTest::keyClicks(fields(w).last(), QStringLiteral("there"));
    w.taData()->setFocus();
    QCOMPARE(m_w->messages, (QStringList{QStringLiteral("Hello"), QStringLiteral("there")}));
    // Focus moving between other controls shows nothing more.
    w.SliderBW()->setFocus();
    w.imageSelector()->setFocus();
    QCOMPARE(m_w->messages.size(), 2);

    // A field that never had the focus shows nothing.
    auto* quiet = new TextAdder(w.centralWidget(), m_w->window().seams().showMessage);
    quiet->show();
    w.taData()->setFocus();
    w.SliderBW()->setFocus();
    QCOMPARE(m_w->messages.size(), 2);
}

// Each way out of a note: Enter stamps its text on the frame where the note
// stands; Esc, Enter on an empty note and the focus leaving it empty close
// it and change nothing.
void TestWindowCanvasMouse::notesStampOrClose_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // 0: the focus moves to the code area
    QTest::addColumn<bool>("stamps");
    QTest::newRow("Enter stamps") << "Hi" << int(Qt::Key_Return) << true;
    QTest::newRow("Esc closes") << "Hi" << int(Qt::Key_Escape) << false;
    QTest::newRow("empty Enter closes") << "" << int(Qt::Key_Return) << false;
    QTest::newRow("left empty closes") << "" << 0 << false;
}

void TestWindowCanvasMouse::notesStampOrClose()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, stamps);
    Window1& w = m_w->window();
    QVERIFY(activate());
    // On a plain white picture the size of the panel, the pixels that change are those of the
    // stamped text.
    QVERIFY(testpictures::WriteFile(
        m_pictures.filePath("white.png"), testpictures::Encode(testpictures::Solid({360, 240}, Qt::white), "PNG")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_pictures.filePath("white.png"))});
    QVERIFY(m_w->drop(data));
    const QImage before = w.Canvas1()->picture();
    QVERIFY(!before.isNull());
    // The canvas stands at (20, 20): a click at (100, 100) opens the note at
    // (100, 88), over panel pixel (80, 68).
    click(w.Canvas1(), {80, 80});
    QCOMPARE(fields(w).size(), 1);
    TextAdder* field = fields(w).first();
    QTRY_VERIFY(field->hasFocus());
    // Clears the selected "Text", so that the rows that type nothing leave a really empty note.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, typed);
    if (key != 0)
        QTest::keyClick(field, Qt::Key(key));
    else
        w.taData()->setFocus();
    QTRY_VERIFY(fields(w).isEmpty());
    // Unlike a field with text that loses the focus, none of these ways out may show a message.
    QVERIFY(m_w->messages.isEmpty());
    if (!stamps) {
        QCOMPARE(w.Canvas1()->picture(), before);
        return;
    }
    // Black text, its top-left a few pixels into the note's field.
    QTRY_VERIFY(w.Canvas1()->picture() != before);
    // The exact ink depends on the font's metrics, so the checks below allow a range: from the
    // note's corner at (80, 68), up to 10 pixels right and 16 down, and "Hi" ending within 40
    // pixels of the left edge.
    const QRect inked = testpictures::ChangedRect(before, w.Canvas1()->picture());
    QVERIFY2(inked.left() >= 80 && inked.left() <= 90, qPrintable(QString::number(inked.left())));
    QVERIFY2(inked.top() >= 68 && inked.top() <= 84, qPrintable(QString::number(inked.top())));
    QVERIFY(inked.right() < 80 + 40);
}

// A note belongs to the frame it was placed on: choosing another image or
// another panel closes it.
void TestWindowCanvasMouse::notesCloseWithTheirFrame_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another image") << "image";
    QTest::newRow("another panel") << "panel";
}

void TestWindowCanvasMouse::notesCloseWithTheirFrame()
{
    QFETCH(QString, change);
    Window1& w = m_w->window();
    QVERIFY(activate());
    // Two pictures, so that the key up from Image_5 lands on Image_4, another converted image.
    convertSomething();
    convertSomething();
    QCOMPARE(w.imageSelector()->count(), 5); // three samples, two pictures
    // The note keeps its initial "Text". Leaving a field that has text doesn't close it, so here
    // it is the change of frame that must.
    click(w.Canvas1(), {200, 100});
    QCOMPARE(fields(w).size(), 1);
    if (change == u"image") {
        w.imageSelector()->setFocus();
        QTest::keyClick(w.imageSelector(), Qt::Key_Up);
    } else {
        w.panelSelector()->setFocus();
        QTest::keyClick(w.panelSelector(), Qt::Key_Down);
    }
    QTRY_VERIFY(fields(w).isEmpty());
}

void TestWindowCanvasMouse::focusLeavingTheWindowShowsNothing()
{
    Window1& w = m_w->window();
    QVERIFY(activate());
    click(w.Canvas1(), {30, 30});
    QTRY_VERIFY(QApplication::focusWidget() == fields(w).value(0));
    // Another window, such as the message box itself, takes the focus.
    QLineEdit other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!fields(w).first()->hasFocus());
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowCanvasMouse::aPopupTakingTheFocusShowsNothing()
{
    // A popup (here the image list opened from the keyboard) takes the focus
    // for a moment: the field shows nothing, and has the focus again after.
    Window1& w = m_w->window();
    QVERIFY(activate());
    click(w.Canvas1(), {30, 30});
    TextAdder* field = fields(w).value(0);
    QTRY_VERIFY(field && field->hasFocus());
    w.imageSelector()->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QVERIFY(!field->hasFocus());
    QVERIFY(m_w->messages.isEmpty());
    // Sent to the popup, because Esc in the field itself would close the note.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowCanvasMouse::fieldsKeepTheirFont()
{
    Window1& w = m_w->window();
    QVERIFY(activate());
    // Both selectors are changed before the click, so a field that took its font from them would
    // not be Courier 12.
    w.fontSelector()->setCurrentIndex(2);
    w.fontSizeSelector()->setCurrentIndex(5);
    click(w.Canvas1(), {100, 100});
    QCOMPARE(fields(w).size(), 1);
    QCOMPARE(fields(w).first()->font().family(), QStringLiteral("Courier"));
    QCOMPARE(fields(w).first()->font().pointSize(), 12);
}

void TestWindowCanvasMouse::releaseAfterAnExportPlacesNoField()
{
    Window1& w = m_w->window();
    convertSomething();
    pressAndDrag(w.Canvas1(), {50, 50}, {{60, 60}, {70, 70}});
    // The export used up the press, so this release is no click. In exportFaultsStartNoDrag, where
    // the export fails, the same release does place a field.
    sendMouse(w.Canvas1(), QEvent::MouseButtonRelease, {70, 70}, Qt::NoButton);
    QCOMPARE(m_w->drags.size(), 1);
    QVERIFY(fields(w).isEmpty());
}

QTEST_MAIN(TestWindowCanvasMouse)
#include "tst_window_canvas_mouse.moc"

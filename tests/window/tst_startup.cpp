// The real start-up order, with the real application object: no Qt Test
// application is made for this suite.
#include "app.h"
#include "command_line.h"
#include "file_type_group.h"
#include "library/library.h"
#include "main_menu_bar.h"
#include "startup.h"
#include "window1.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace monoslate;

namespace {

// ParseStartupArguments takes the arguments as bytes. The tables hold readable strings, and both
// the input and the expected pictures pass through here, so they are encoded alike.
QList<QByteArray> bytes(const QStringList& arguments)
{
    QList<QByteArray> list;
    for (const QString& a : arguments)
        list << a.toUtf8();
    return list;
}

} // namespace

// Tests that start the program each build their own App and window in the order main() uses; the
// parser test needs neither, and the display test runs the built program as a child process. All
// share one settings folder, so what one test saves can be read by a later one.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startUpAndQuit_data();
    void startUpAndQuit();
    void startupArguments_data();
    void startupArguments();
    void commandLinePicturesOpenInOrder();
    void helpAndVersionNeedNoDisplay();
    void theWindowComesBackWithItsSizeAndZoom();

private:
    // It lives as long as the test object, so the folder is removed only after the last test.
    QTemporaryDir m_config;
};

void TestStartup::initTestCase()
{
    // The user's settings, for this test, are a folder of its own.
    QVERIFY(m_config.isValid());
    // QSettings uses this variable to find its folder on Unix, so it is set before any application
    // or settings object exists. Child processes started later inherit it too.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestStartup::startUpAndQuit_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("Quit item") << false;
    QTest::newRow("Ctrl+Q") << true;
}

void TestStartup::startUpAndQuit()
{
    QFETCH(bool, byShortcut);
    // This test runs once per table row in the same process, so the file types are set up again
    // the second time. The list compared below must still hold one type then.
    _InitFileTypes();
    const FileType& type = FileTypeGroup1::AcceptedType();
    QCOMPARE(type.name, QStringLiteral("AcceptedType"));
    QCOMPARE(type.extensions,
        QStringLiteral(
            ".jpg;.jpeg;.jpe;.png;.webp;.gif;.bmp;.dib;.tif;.tiff;.heic;.heif;.avif;.svg;.pbm;.pgm;.ppm;.pnm"));
    QVERIFY(type.imported && type.mimeType.isEmpty() && type.macType.isEmpty());
    QCOMPARE(FileTypeGroup1::pAllFileTypes(), QList<const FileType*>{&type});
    // Case does not matter in the extension, and a whole path is accepted as well as a bare name.
    QVERIFY(type.matches(QStringLiteral("/photos/IMG_0001.JPG")) && !type.matches(QStringLiteral("notes.txt")));

    int argc = 1;
    char name[] = "monoslate";
    // Qt's application object goes on using argc and argv, so they are declared before it and
    // outlive it. The list ends in a null pointer, as the one main() gets does.
    char* argv[] = {name, nullptr};
    App app(argc, argv);
    _NewAppInstance();
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0"));
    MainMenuBar* shared = MainMenuBar::shared();
    // Declared after the App, the window is destroyed before it. Widgets must not outlive the
    // application object.
    std::unique_ptr<Window1> window = _MakeDefaultView();
    QCOMPARE(window->menuBar(), static_cast<QMenuBar*>(shared));
    // On the second table row the first App and window are already gone, and the shared bar must
    // again have exactly four menus.
    QCOMPARE(shared->findChildren<QMenu*>().size(), 4); // built once
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->imageSelector()->count(), 3); // opened

    if (byShortcut) {
        // The timer fires only once App::exec() runs its event loop. Asking to quit before that
        // would have no effect, and exec() would then wait on.
        QTimer::singleShot(0, window.get(), [&] {
            window->activateWindow();
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        });
    } else {
        QTimer::singleShot(0, window->FileQuit(), &QAction::trigger);
    }
    bool quitting = false;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { quitting = true; });
    // The timer makes exec() return 1, which the comparison with 0 below reports.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); }); // a hang fails, not blocks
    QCOMPARE(App::exec(), 0);
    QVERIFY(quitting);
}

void TestStartup::startupArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("text"); // the start of it
    using Kind = StartupRequest::Kind;
    QTest::newRow("none") << QStringList{} << int(Kind::Run) << QStringList{} << "";
    // The names are not in alphabetical order, so sorting them would fail here.
    QTest::newRow("two pictures, in order")
        << QStringList{"b.png", "a.jpg"} << int(Kind::Run) << QStringList{"b.png", "a.jpg"} << "";
    // The "--" itself is dropped, and everything after it is a picture, even "--help".
    QTest::newRow("a picture whose name starts with a dash, after --")
        << QStringList{"a.png", "--", "-odd.png", "--help"} << int(Kind::Run)
        << QStringList{"a.png", "-odd.png", "--help"} << "";
    // Help wins over the picture named before it, and the list of pictures comes back empty.
    QTest::newRow("help") << QStringList{"a.png", "--help"} << int(Kind::Help) << QStringList{}
                          << "Usage: monoslate [PICTURE...]";
    QTest::newRow("version") << QStringList{"-v"} << int(Kind::Version) << QStringList{} << "monoslate 1.0.0\n";
    // The picture after the unknown option is not kept either: a usage error carries no pictures.
    QTest::newRow("unknown option") << QStringList{"--open", "a.png"} << int(Kind::UsageError) << QStringList{}
                                    << "monoslate: unknown option '--open'";
}

void TestStartup::startupArguments()
{
    QFETCH(QStringList, arguments);
    const StartupRequest request = ParseStartupArguments(bytes(arguments));
    QTEST(int(request.kind), "kind");
    QFETCH(QStringList, pictures);
    QCOMPARE(request.pictures, bytes(pictures));
    QFETCH(QString, text);
    // Only as many characters as the table gives are compared, so the rest of the usage text can
    // change without touching the table.
    QCOMPARE(request.text.left(text.size()), text);
}

void TestStartup::commandLinePicturesOpenInOrder()
{
    // As main() runs them: the window opens, then each picture converts as
    // if dropped, in order; a refused one is named on the status line.
    QTemporaryDir dir;
    QImage white(360, 240, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage small(90, 60, QImage::Format_RGB32);
    small.fill(Qt::black);
    QVERIFY(white.save(dir.filePath("white.png")) && small.save(dir.filePath("small.jpg")));

    _InitFileTypes();
    int argc = 1;
    char name[] = "monoslate";
    char* argv[] = {name, nullptr};
    App app(argc, argv);
    _NewAppInstance();
    std::unique_ptr<Window1> window = _MakeDefaultView();
    // The file that does not exist is in the middle, so the test shows that a refused picture does
    // not stop the one after it.
    const StartupRequest request = ParseStartupArguments(
        bytes({dir.filePath("white.png"), dir.filePath("missing.png"), dir.filePath("small.jpg")}));
    window->OpenPictureFiles(request.pictures);
    // No App::exec() runs here; QTRY_VERIFY itself handles events while it waits, which lets the
    // reading go on.
    QTRY_VERIFY(!window->session().isReading());
    // The first three are there from the start. The refused picture uses up no number, so the
    // second converted one is Image_5.
    QCOMPARE(window->library().images().names(), (QStringList{"Image1", "Image2", "Image3", "Image_4", "Image_5"}));
    // At one bit per pixel the white picture is 360 x 240 / 8 = 10800 bytes, all of them 0xFF. If
    // the frame has no text, value_or() makes the count 0 and the comparison fails.
    QCOMPARE(window->library()
                 .images()
                 .frameText(QStringLiteral("Image_4"))
                 .value_or(QString())
                 .count(QStringLiteral("0xFF")),
        10800);
    QCOMPARE(window->imageSelector()->currentText(), QStringLiteral("Image_5"));
    QCOMPARE(window->statusBar()->currentMessage(),
        QStringLiteral("2 of 3 converted; missing.png cannot be opened: No such file or directory"));
}

void TestStartup::theWindowComesBackWithItsSizeAndZoom()
{
    _InitFileTypes();
    int argc = 1;
    char name[] = "monoslate";
    char* argv[] = {name, nullptr};
    QSize left;
    {
        // The block ends the first run completely, window first and then App, because Qt allows
        // only one application object at a time.
        App app(argc, argv);
        _NewAppInstance();
        std::unique_ptr<Window1> window = _MakeDefaultView();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Within the screen, or at its least size on a screen smaller still.
        const QSize room = window->screen()->availableGeometry().size() - QSize(0, 32);
        // A window cannot get smaller than its minimum size, so on a tiny screen that minimum is
        // the limit instead of the room available.
        QVERIFY(window->width() <= std::max(room.width(), window->minimumWidth()));
        QVERIFY(window->height() <= std::max(room.height(), window->minimumHeight()));
        // Two steps up arrive at 3, the value looked for in the settings file and in the second
        // window.
        window->menuItems().ViewZoomIn->trigger();
        window->menuItems().ViewZoomIn->trigger();
        QCOMPARE(window->canvasZoom(), 3);
        window->resize(window->size() + QSize(40, 30));
        QTRY_VERIFY(window->size() != left);
        // The size is read back from the window because a window manager may grant another one
        // than was asked for.
        left = window->size();
        QTimer::singleShot(0, window->FileQuit(), &QAction::trigger);
        QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
        QCOMPARE(App::exec(), 0);
    }
    // The file is read directly, after the first App is gone, so this checks what really reached
    // the disk and not a value still held in memory.
    QSettings kept(m_config.filePath(QStringLiteral("Monoslate/view.ini")), QSettings::IniFormat);
    QCOMPARE(kept.value(QStringLiteral("window/size")).toSize(), left);
    QCOMPARE(kept.value(QStringLiteral("canvas/zoom")).toInt(), 3);

    App app(argc, argv);
    _NewAppInstance();
    std::unique_ptr<Window1> window = _MakeDefaultView();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->canvasZoom(), 3);
    // Within the screen, a title bar's room left.
    const QSize room = window->screen()->availableGeometry().size() - QSize(0, 32);
    // The order matters: the saved size is first cut to the screen and then raised to the minimum,
    // so the minimum wins if both apply. With room for 1000 x 700, a saved 1040 x 600 comes back
    // as 1000 x 600 if the minimum is smaller.
    QCOMPARE(window->size(), left.boundedTo(room).expandedTo(window->minimumSize()));
}

void TestStartup::helpAndVersionNeedNoDisplay()
{
    QProcess monoslate;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The last variable would choose a Qt platform that needs no display, as test runs often do,
    // and the failure looked for below would not appear.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(variable));
    monoslate.setProcessEnvironment(env);
    monoslate.start(QStringLiteral(MONOSLATE_APP), {QStringLiteral("--version")});
    QVERIFY(monoslate.waitForFinished(30000));
    QCOMPARE(monoslate.exitCode(), 0);
    QCOMPARE(monoslate.readAllStandardOutput(), QByteArray("monoslate 1.0.0\n"));
    // The same QProcess can be started again because the previous run has finished; it keeps the
    // environment set above.
    monoslate.start(QStringLiteral(MONOSLATE_APP), {QStringLiteral("--help")});
    QVERIFY(monoslate.waitForFinished(30000));
    QCOMPARE(monoslate.exitCode(), 0);
    QVERIFY(monoslate.readAllStandardOutput().startsWith("Usage: monoslate [PICTURE...]"));
    // Without a display and without asking for help: said plainly.
    monoslate.start(QStringLiteral(MONOSLATE_APP), {QStringLiteral("photo.jpg")});
    QVERIFY(monoslate.waitForFinished(30000));
    // A process ended by an abort reports CrashExit, and its exit code means nothing, so the
    // status is checked before the code.
    QCOMPARE(monoslate.exitStatus(), QProcess::NormalExit);
    QCOMPARE(monoslate.exitCode(), 1);
    const QByteArray none = monoslate.readAllStandardError();
    QVERIFY(none.startsWith("monoslate: no display found"));
    // A display that is named but not there (a stale DISPLAY over ssh): the
    // same message and exit code, not Qt's abort.
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    // QProcess holds its own copy of the environment, so the change to env has to be handed over
    // again.
    monoslate.setProcessEnvironment(env);
    monoslate.start(QStringLiteral(MONOSLATE_APP), {QStringLiteral("photo.jpg")});
    QVERIFY(monoslate.waitForFinished(30000));
    QCOMPARE(monoslate.exitStatus(), QProcess::NormalExit);
    QCOMPARE(monoslate.exitCode(), 1);
    QCOMPARE(monoslate.readAllStandardError(), none);
}

// With QTEST_MAIN there would be a second application object beside each App.
QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"

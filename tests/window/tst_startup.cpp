// The real start-up order, with the real application object: no Qt Test
// application is made for this suite.
#include "app.h"
#include "file_type_group.h"
#include "main_menu_bar.h"
#include "startup.h"
#include "window1.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTimer>

using namespace monoslate;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startUpAndQuit_data();
    void startUpAndQuit();
};

void TestStartup::startUpAndQuit_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("Quit item") << false;
    QTest::newRow("Ctrl+Q") << true;
}

void TestStartup::startUpAndQuit()
{
    QFETCH(bool, byShortcut);
    _InitFileTypes();
    const FileType& type = FileTypeGroup1::AcceptedType();
    QCOMPARE(type.name, QStringLiteral("AcceptedType"));
    QCOMPARE(type.extensions, QStringLiteral(".jpg;.jpeg;.png"));
    QVERIFY(type.imported && type.mimeType.isEmpty() && type.macType.isEmpty());
    QCOMPARE(FileTypeGroup1::pAllFileTypes(), QList<const FileType*>{&type});
    QVERIFY(type.matches(QStringLiteral("/photos/IMG_0001.JPG")) && !type.matches(QStringLiteral("notes.txt")));

    int argc = 1;
    char name[] = "monoslate";
    char* argv[] = {name, nullptr};
    App app(argc, argv);
    _NewAppInstance();
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0"));
    MainMenuBar* shared = MainMenuBar::shared();
    std::unique_ptr<Window1> window = _MakeDefaultView();
    QCOMPARE(window->menuBar(), static_cast<QMenuBar*>(shared));
    QCOMPARE(shared->findChildren<QMenu*>().size(), 3); // built once
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->imageSelector()->count(), 3); // opened

    if (byShortcut) {
        QTimer::singleShot(0, window.get(), [&] {
            window->activateWindow();
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        });
    } else {
        QTimer::singleShot(0, window->FileQuit(), &QAction::trigger);
    }
    bool quitting = false;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { quitting = true; });
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); }); // a hang fails, not blocks
    QCOMPARE(App::exec(), 0);
    QVERIFY(quitting);
}

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"

// The code's options in the window, as monoslate-cli convert takes them: the
// code area holds what the CLI writes with the same options; they pass by a
// target of another language; an image renamed names its arrays and the file
// Save suggests; a second frame whose partial sizes clash with the first's
// is said when copied.
#include "library/library.h"
#include "test_pictures.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace monoslate;

// Qt Test runs init() and cleanup() around each data row, so a row starts with a new window: no
// ticked box, renamed image or copied frame carries over. The pictures in m_dir are written once
// and shared, so rows read them and leave them as they are.
class TestWindowCodeOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { m_w.reset(); }

    void theCodeAreaHoldsWhatTheCliWrites_data();
    void theCodeAreaHoldsWhatTheCliWrites();
    void theOptionsPassByATargetOfAnotherLanguage();
    void aRenamedImageNamesItsArraysAndItsFile_data();
    void aRenamedImageNamesItsArraysAndItsFile();
    void aSecondFrameWhosePartialSizesClashIsSaid();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Finds a check box by object name, so the names in the data tables must match those set in
    // the window; findChild gives null for a name it does not find, and the callers use the result
    // at once.
    QCheckBox* box(const char* name) const { return m_w->window().findChild<QCheckBox*>(QString::fromLatin1(name)); }
    QString status() { return m_w->window().statusBar()->currentMessage(); }

    QTemporaryDir m_dir;
    std::unique_ptr<WindowFixture> m_w;
};

void TestWindowCodeOptions::initTestCase()
{
    using namespace testpictures;
    // Later rows depend on both files, so a failure to write either one stops here rather than
    // showing up as a conversion that differs.
    QVERIFY(m_dir.isValid());
    // 300 × 200 leaves a partial image.
    QVERIFY(WriteFile(path("small.png"), Encode(Noise({300, 200}, 3), "PNG")));
    QVERIFY(WriteFile(path("other.png"), Encode(Quadrants({300, 200}), "PNG")));
}

void TestWindowCodeOptions::init()
{
    m_w = std::make_unique<WindowFixture>();
    QVERIFY(m_w->open());
}

void TestWindowCodeOptions::theCodeAreaHoldsWhatTheCliWrites_data()
{
    QTest::addColumn<QStringList>("boxes"); // the check boxes ticked
    QTest::addColumn<bool>("uint8");
    QTest::addColumn<QStringList>("cli");
    QTest::addColumn<bool>("changes"); // Image_4's sizes are Image_4's whatever the option
    QTest::newRow("const") << QStringList{"cbConst"} << false << QStringList{"--const"} << true;
    QTest::newRow("uint8_t") << QStringList{} << true << QStringList{"--type", "uint8_t"} << true;
    QTest::newRow("PROGMEM") << QStringList{"cbProgmem"} << false << QStringList{"--progmem"} << true;
    QTest::newRow("header") << QStringList{"cbHeader"} << false << QStringList{"--header"} << true;
    QTest::newRow("sizes per picture") << QStringList{"cbPictureSizes"} << false << QStringList{"--picture-sizes"}
                                       << false;
    QTest::newRow("all") << QStringList{"cbConst", "cbProgmem", "cbHeader", "cbPictureSizes"} << true
                         << QStringList{"--const", "--type", "uint8_t", "--progmem", "--header", "--picture-sizes"}
                         << true;
}

// Ticks the row's options in the window, runs the CLI on the same picture with the matching
// switches and compares the two texts whole, line ends included. It then undoes the options and
// expects the first text back.
void TestWindowCodeOptions::theCodeAreaHoldsWhatTheCliWrites()
{
    QFETCH(QStringList, boxes);
    QFETCH(bool, uint8);
    QFETCH(QStringList, cli);
    QFETCH(bool, changes);
    Window1& w = m_w->window();
    w.OpenPictureFiles({path("small.png")});
    QVERIFY(m_w->settle());
    // Taken before an option is touched: it is both what the options must change and what must
    // return once they are cleared.
    const QString plain = w.taData()->toPlainText();
    for (const QString& name : boxes)
        box(name.toLatin1().constData())->click();
    if (uint8)
        w.findChild<QComboBox*>(QStringLiteral("typeSelector"))->setCurrentIndex(1);
    QVERIFY(m_w->settle());
    // The arrays carry the image's name, so the CLI is told Image_4, the name the window gives the
    // first picture opened after its three samples. Without it the texts could differ in names
    // alone.
    QProcess convert;
    convert.start(QStringLiteral(MONOSLATE_CLI),
        QStringList{"convert", "--name", "Image_4"} + cli + QStringList{path("small.png")});
    QVERIFY(convert.waitForFinished(30000));
    QCOMPARE(convert.exitCode(), 0);
    QCOMPARE(w.taData()->toPlainText(), QString::fromUtf8(convert.readAllStandardOutput()));
    // Guards against an option that both programs ignore: the texts would still agree, but they
    // would also equal the plain one.
    QCOMPARE(w.taData()->toPlainText() != plain, changes);
    // Back to none: the code is the plain one again.
    for (const QString& name : boxes)
        box(name.toLatin1().constData())->click();
    w.findChild<QComboBox*>(QStringLiteral("typeSelector"))->setCurrentIndex(0);
    QVERIFY(m_w->settle());
    QCOMPARE(w.taData()->toPlainText(), plain);
}

// The box is ticked before the target changes, so it stays ticked while disabled. The expected
// text comes from a CLI call without --const, which shows that a ticked but disabled option has no
// part in the conversion.
void TestWindowCodeOptions::theOptionsPassByATargetOfAnotherLanguage()
{
    Window1& w = m_w->window();
    box("cbConst")->click();
    QComboBox* target = w.findChild<QComboBox*>(QStringLiteral("targetSelector"));
    target->setCurrentIndex(target->findText(QStringLiteral("micropython")));
    QVERIFY(!box("cbConst")->isEnabled());
    w.OpenPictureFiles({path("small.png")});
    QVERIFY(m_w->settle());
    QProcess convert;
    convert.start(
        QStringLiteral(MONOSLATE_CLI), {"convert", "--name", "Image_4", "--target", "micropython", path("small.png")});
    QVERIFY(convert.waitForFinished(30000));
    QCOMPARE(w.taData()->toPlainText(), QString::fromUtf8(convert.readAllStandardOutput()));
    target->setCurrentIndex(target->findText(QStringLiteral("adafruit-gfx")));
    QVERIFY(box("cbConst")->isEnabled());
}

void TestWindowCodeOptions::aRenamedImageNamesItsArraysAndItsFile_data()
{
    QTest::addColumn<QString>("name");
    // True where the window accepts the new name, not where another image already holds it.
    QTest::addColumn<bool>("taken");
    QTest::newRow("a name") << "logo" << true;
    QTest::newRow("a digit first") << "2logo" << false;
    QTest::newRow("a space") << "my logo" << false;
    QTest::newRow("another image's") << "Image1" << false;
}

// A refused name must leave the selector and the code as they were and be quoted in the status
// bar. An accepted one must reach the selector, the library, the array names, later conversions
// and the suggested file name.
void TestWindowCodeOptions::aRenamedImageNamesItsArraysAndItsFile()
{
    QFETCH(QString, name);
    QFETCH(bool, taken);
    Window1& w = m_w->window();
    w.OpenPictureFiles({path("small.png")});
    QVERIFY(m_w->settle());
    const QString before = w.taData()->toPlainText();
    // Set before the action is triggered, since the fixture gives this text as the answer when the
    // window asks for the new name.
    m_w->textToStamp = name;
    w.menuItems().EditRenameImage->trigger();
    QVERIFY(m_w->settle());
    if (!taken) {
        QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
        QCOMPARE(w.taData()->toPlainText(), before);
        QVERIFY2(status().contains(name), qPrintable(status()));
        return;
    }
    QCOMPARE(w.imageSelector()->currentText(), name);
    QCOMPARE(w.library().images().names().value(3), name);
    QVERIFY(w.taData()->toPlainText().startsWith(QStringLiteral("unsigned char glogo[10800] = {")));
    // Only the two array names change. The size variables keep Image_4_Partial_ in front, as they
    // do for any image while Sizes per picture is off. The two replacements do not disturb each
    // other, because gPartial_Image_4 does not contain gImage_4.
    QCOMPARE(w.taData()->toPlainText(),
        QString(before)
            .replace(QStringLiteral("gImage_4"), QStringLiteral("glogo"))
            .replace(QStringLiteral("gPartial_Image_4"), QStringLiteral("gPartial_logo")));
    // The options convert it on under its new name, and Save suggests it.
    w.SliderBW()->setValue(120);
    QVERIFY(m_w->settle());
    // The reconversion must find the image by its new name; one that still used the old name would
    // bring Image_4 back as a further image.
    QVERIFY(w.library().images().frameText(name));
    QVERIFY(!w.library().images().frameText(QStringLiteral("Image_4")));
    QTemporaryDir out;
    m_w->fileToSave = out.filePath(QStringLiteral("saved.h"));
    w.menuItems().FileSaveCodeAs->trigger();
    QCOMPARE(m_w->saveQuestions.size(), 1);
    QVERIFY2(m_w->saveQuestions[0].suggested.endsWith(QStringLiteral("logo.h")),
        qPrintable(m_w->saveQuestions[0].suggested));
}

void TestWindowCodeOptions::aSecondFrameWhosePartialSizesClashIsSaid()
{
    Window1& w = m_w->window();
    // Both pictures are 300 × 200, so their sizes have equal values. The clash is in the names:
    // each frame's code defines Image_4_Partial_width, and a sketch holding both would define it
    // twice.
    w.OpenPictureFiles({path("small.png"), path("other.png")});
    QVERIFY(m_w->settle());
    // Selects an image, waits for its code and copies it. The lambda returns nothing because
    // QVERIFY leaves the function it stands in with a bare return.
    auto copyFrameOf = [&](const QString& image) {
        w.imageSelector()->setCurrentIndex(w.imageSelector()->findText(image));
        QVERIFY(m_w->settle());
        w.menuItems().EditCopyCode->trigger();
    };
    copyFrameOf(QStringLiteral("Image_4"));
    QCOMPARE(status(), QStringLiteral("Code copied to the clipboard"));
    copyFrameOf(QStringLiteral("Image_4")); // the same frame again clashes with nothing
    QCOMPARE(status(), QStringLiteral("Code copied to the clipboard"));
    copyFrameOf(QStringLiteral("Image_5"));
    QVERIFY2(status().contains(u"clash") && status().contains(u"Image_4_Partial_width")
            && status().contains(u"Sizes per picture"),
        qPrintable(status()));
    // Sizes per picture: each frame's sizes take its image's name.
    box("cbPictureSizes")->click();
    QVERIFY(m_w->settle());
    QVERIFY(w.taData()->toPlainText().contains(u"Image_5_Partial_width"));
    // The frame copied before is still Image_4's, with Image_4_Partial_width; this one now defines
    // Image_5_Partial_width, so the two can stand together and the plain message returns.
    w.menuItems().EditCopyCode->trigger();
    QCOMPARE(status(), QStringLiteral("Code copied to the clipboard"));
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included after it
// because the Q_OBJECT class is declared in a .cpp file, so its meta-object code has to be
// compiled here.
QTEST_MAIN(TestWindowCodeOptions)
#include "tst_window_code_options.moc"

// Damaged, extreme and mislabelled pictures, through monoslate-cli and
// through real drops on the window: each converts or is refused cleanly.
#include "core_printing.h"
#include "hostile_pictures.h"
#include "library/library.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

using namespace monoslate;

namespace {

// Whether a case should convert here: an unreadable file is readable to root.
bool converts(const hostile::Case& c)
{
    return c.kind == hostile::Case::Unreadable ? ::geteuid() == 0 : c.mayConvert;
}

} // namespace

class TestHostilePictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void throughTheCli_data();
    void throughTheCli();
    void throughTheWindow_data();
    void throughTheWindow();
    void theEnvironmentDoesNotLiftTheLimits_data();
    void theEnvironmentDoesNotLiftTheLimits();
    void tooManyScansAreRefusedByTheirNumber();

private:
    static void cases();
    QTemporaryDir m_dir;
    QMap<QString, QString> m_paths;
};

// Writes the whole list of cases once, before the first test. The tests then look paths up in
// m_paths by case name; a name that is not in the list would give an empty path.
void TestHostilePictures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const hostile::Case& c : hostile::Cases())
        m_paths.insert(c.name, hostile::Materialise(c, m_dir.path()));
}

void TestHostilePictures::cleanupTestCase()
{
    // Gives the owner back the permissions that Materialise took away, before m_dir removes the
    // folder.
    QFile::setPermissions(m_paths.value(QStringLiteral("unreadable.png")), QFile::ReadOwner | QFile::WriteOwner);
}

// Fills the rows for both the CLI and the window test, so the two face the same pictures with the
// same expected outcome.
void TestHostilePictures::cases()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("converts");
    for (const hostile::Case& c : hostile::Cases())
        QTest::newRow(qPrintable(c.name)) << c.name << converts(c);
}

void TestHostilePictures::throughTheCli_data()
{
    cases();
}

void TestHostilePictures::throughTheCli()
{
    QFETCH(QString, name);
    // This local bool hides the function converts() for the rest of the test; the row already
    // carries the function's answer.
    QFETCH(bool, converts);
    const QString path = m_paths.value(name);
    QProcess cli;
    cli.start(QStringLiteral(MONOSLATE_CLI), {QStringLiteral("convert"), path});
    QVERIFY(cli.waitForFinished(60000));
    // A crash has to be ruled out first, because the exit code means something only after a normal
    // exit.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    const QByteArray out = cli.readAllStandardOutput();
    const QByteArray err = cli.readAllStandardError();
    if (converts) {
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(out.startsWith("unsigned char g"));
        return;
    }
    // A refusal has its own exit code, and standard output stays empty so that a caller who
    // redirects it gets no partial text.
    QCOMPARE(cli.exitCode(), 2);
    QVERIFY(out.isEmpty());
    QVERIFY(err.count('\n') <= 2); // a decoder's own line at most, then ours
    // The last line names the file and the cause.
    const QByteArray last = err.trimmed().split('\n').last();
    QVERIFY2(last.startsWith("monoslate-cli: " + path.toUtf8() + ": "), err.constData());
    // The fixed text around the path takes 17 characters, 15 before it and 2 after. Asking for
    // more than 20 beyond an ASCII path therefore demands a cause of at least 4 bytes.
    QVERIFY2(last.size() > qsizetype(path.size()) + 20, err.constData());
}

void TestHostilePictures::throughTheWindow_data()
{
    cases();
}

void TestHostilePictures::throughTheWindow()
{
    QFETCH(QString, name);
    QFETCH(bool, converts);
    WindowFixture w;
    QVERIFY(w.open());
    // A good picture first, so a refused one can be seen to change nothing.
    QMimeData good;
    good.setUrls({QUrl::fromLocalFile(m_paths.value(QStringLiteral("interlaced.png")))});
    QVERIFY(w.drop(good));
    const WindowFixture::Snapshot before = w.snapshot();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_paths.value(name))});
    // The drop has to be delivered even when the picture is then refused; the refusal shows in the
    // unchanged snapshot, not in this result.
    QVERIFY(w.drop(data));
    if (converts) {
        QCOMPARE(w->library().images().size(), 5);
        QCOMPARE(w->imageSelector()->currentText(), QStringLiteral("Image_5"));
        // The row for interlaced.png drops the same file twice, so the address of the pixel
        // buffer, not its content, has to show that a new picture was taken.
        QVERIFY(quintptr(w->session().picture()->pixels.get()) != before.lastPicture);
    } else {
        QVERIFY(w.snapshot() == before);
    }
    // Checked for both outcomes: a refused picture must leave this list empty too.
    QVERIFY(w.messages.isEmpty());
}

void TestHostilePictures::theEnvironmentDoesNotLiftTheLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cause");
    QTest::newRow("beyond the pixel ceiling") << "claims-65535x65535.png"
                                              << "is too large (65535 × 65535 pixels)";
    QTest::newRow("interlaced, beyond the decode budget")
        << "interlaced-8000x5000.png"
        << "is too large to decode (8000 × 5000 pixels, interlaced, at 4 bytes a pixel)";
}

void TestHostilePictures::theEnvironmentDoesNotLiftTheLimits()
{
    QFETCH(QString, name);
    QFETCH(QString, cause);
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt reads this variable as its image allocation limit in megabytes. Raising it to about 100
    // GB takes Qt's own limit out of the way, so the refusals below must come from limits that do
    // not depend on it.
    env.insert(QStringLiteral("QT_IMAGEIO_MAXALLOC"), QStringLiteral("100000"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(MONOSLATE_CLI), {QStringLiteral("convert"), m_paths.value(name)});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 2);
    // Looks for the cause anywhere in the output, since a decoder may print a line of its own
    // first.
    QVERIFY(cli.readAllStandardError().contains(cause.toUtf8()));
}

void TestHostilePictures::tooManyScansAreRefusedByTheirNumber()
{
    int scans = 0;
    const QByteArray jpeg = hostile::ProgressiveJpegWithManyScans({64, 48}, &scans);
    // The script has 3 components × 64 coefficients × 11 bit steps, which makes 2112 scans.
    QVERIFY(scans > 2000);
    const Result<SourcePicture> r = ReadPicture(BytesOf(jpeg));
    QVERIFY(!r);
    // The picture is just 64 × 48, so its size gives no ground for refusal. Comparing the whole
    // message keeps another cause from passing as this one.
    QCOMPARE(r.error(), std::string("is not supported: more than 256 scans"));
}

QTEST_MAIN(TestHostilePictures)
#include "tst_hostile_pictures.moc"

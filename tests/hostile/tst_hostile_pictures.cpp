// Damaged, extreme and mislabelled pictures, through monoslate-cli and
// through real drops on the window: each converts or is refused cleanly.
#include "hostile_pictures.h"
#include "picture_file.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QMimeData>
#include <QPlainTextEdit>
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
    void qtsAllocationLimitDoesNotLiftOurs();
    void tooManyScansAreRefusedByTheirNumber();

private:
    static void cases();
    QTemporaryDir m_dir;
    QMap<QString, QString> m_paths;
};

void TestHostilePictures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const hostile::Case& c : hostile::Cases())
        m_paths.insert(c.name, hostile::Materialise(c, m_dir.path()));
}

void TestHostilePictures::cleanupTestCase()
{
    QFile::setPermissions(m_paths.value(QStringLiteral("unreadable.png")), QFile::ReadOwner | QFile::WriteOwner);
}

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
    QFETCH(bool, converts);
    const QString path = m_paths.value(name);
    QProcess cli;
    cli.start(QStringLiteral(MONOSLATE_CLI), {QStringLiteral("convert"), path});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    const QByteArray out = cli.readAllStandardOutput();
    const QByteArray err = cli.readAllStandardError();
    if (converts) {
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(out.startsWith("unsigned char g"));
        return;
    }
    QCOMPARE(cli.exitCode(), 2);
    QVERIFY(out.isEmpty());
    QVERIFY(err.count('\n') <= 2); // a decoder's own line at most, then ours
    // The last line names the file and the cause.
    const QByteArray last = err.trimmed().split('\n').last();
    QVERIFY2(last.startsWith("monoslate-cli: " + path.toUtf8() + ": "), err.constData());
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
    w->imageSelector()->setCurrentIndex(1);
    const QImage canvas = w->canvasPicture();
    const QString code = w->taData()->toPlainText();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_paths.value(name))});
    QVERIFY(w.drop(data));
    if (converts) {
        QCOMPARE(w->state().Images.size(), 4);
        QCOMPARE(w->imageSelector()->currentText(), QStringLiteral("Image_4"));
        QVERIFY(w->state().LastPicture);
    } else {
        QCOMPARE(w->state().Images.size(), 3);
        QCOMPARE(w->imageSelector()->count(), 3);
        QCOMPARE(w->imageSelector()->currentIndex(), 1);
        QVERIFY(!w->state().LastPicture);
        QCOMPARE(w->canvasPicture(), canvas);
        QCOMPARE(w->taData()->toPlainText(), code);
    }
    QVERIFY(w.messages.isEmpty());
}

void TestHostilePictures::qtsAllocationLimitDoesNotLiftOurs()
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_IMAGEIO_MAXALLOC"), QStringLiteral("100000"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(MONOSLATE_CLI), {QStringLiteral("convert"), m_paths.value(QStringLiteral("claims-65535x65535.png"))});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 2);
    QVERIFY(cli.readAllStandardError().contains("is too large (65535 × 65535 pixels)"));
}

void TestHostilePictures::tooManyScansAreRefusedByTheirNumber()
{
    int scans = 0;
    const QByteArray jpeg = hostile::ProgressiveJpegWithManyScans({64, 48}, &scans);
    QVERIFY(scans > 2000);
    const PictureReadResult r = ReadPicture(jpeg);
    QVERIFY(!r.picture);
    QCOMPARE(r.error, QStringLiteral("is damaged: more than 256 scans"));
}

QTEST_MAIN(TestHostilePictures)
#include "tst_hostile_pictures.moc"

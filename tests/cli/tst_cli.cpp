/*
 * Runs the built command-line program as a child process and holds its exit status, its two output
 * streams and the files it leaves against what the core library makes of the same picture and
 * settings. Many tests go through runCli; those that need a shell, a signal, a full device or
 * strace drive QProcess themselves. The source pictures are written once, by initTestCase, into a
 * temporary folder that the whole class shares, so they have to be there first and stay unchanged.
 * The statuses expected are 0 for success, 1 for a wrong byte count, 2 for anything refused,
 * unreadable or unwritable, and 3 for a frame rendered from doubtful items.
 */
#include "conversion.h"
#include "core_reference.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "test_pictures.h"
#include "text/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <sys/stat.h>

using namespace monoslate;

namespace {

// What one run of the program left behind. The exit code starts at -1, a value no test expects, so
// a program that could not be started fails the first comparison with a real status.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program run under strace: the leak checker of a sanitizer build
// cannot work under ptrace and would end it with a failure of its own.
void traceable(QProcess& process)
{
    // Starts from the whole environment of the test, because setProcessEnvironment replaces the
    // child's environment and does not add to it. Without this the child would lose PATH, among
    // others.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set are kept and the new one is joined with a colon: "halt_on_error=1"
    // becomes "halt_on_error=1:detect_leaks=0". Putting the new one in alone would drop what the
    // build's test run asked for.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
    // Takes effect when the process starts, so callers have to call traceable before start.
    process.setProcessEnvironment(environment);
}

// Runs the program once with the given arguments and standard input and waits for it. Both output
// streams are kept apart, so that a test can ask for clean code on one and messages on the other.
// An empty Run comes back when the program cannot be started.
Run runCli(const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(MONOSLATE_CLI), args);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Closing the channel is what gives the child its end of file. A render that reads standard
    // input would otherwise go on waiting for more text until the time below ran out.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    Run run;
    // A program ended by a signal has no exit code of its own, so a crash is turned into -1 and
    // cannot pass for one of the expected statuses.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// QtTest calls the private slots in the order of their declaration, initTestCase before the tests.
// A slot whose name ends in _data fills the table for the test of the same name, which then runs
// once for each row. A new test has to be declared among the slots, or it compiles and never runs.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void convertWritesTheCodeAreaText_data();
    void convertWritesTheCodeAreaText();
    void convertAutoThreshold();
    void convertSeveralIntoOneFile();
    void convertSeveralStopsAtTheFirstUnreadable();
    void aBatchOnSeveralCoresIsTheBatchOnOne();
    void convertOfAKnownPicture();
    void convertOfACentredBlockOnWhite();
    void convertNamesArraysAfterTheFile_data();
    void convertNamesArraysAfterTheFile();
    void joinedValuesAndTheEndOfOptions();
    void convertLogAndPreview();
    void usageErrors_data();
    void usageErrors();
    void unreadablePictures_data();
    void unreadablePictures();
    void newFilesFollowTheUmask_data();
    void newFilesFollowTheUmask();
    void failedOutputLeavesNoFile();
    void replacedFileKeepsItsMode();
    void signalsLeaveNoTemporaryFile_data();
    void signalsLeaveNoTemporaryFile();
    void closedPipesAndFullFilesAreFailedWrites_data();
    void closedPipesAndFullFilesAreFailedWrites();
    void aPairIsReplacedWholeOrNotAtAll_data();
    void aPairIsReplacedWholeOrNotAtAll();
    void aSignalWaitsForThePairToBeInPlace();
    void parallelWritersLeaveOneWholePair();
    void aHeaderAndASourceOfTwoSizesDoNotCompile();
    void declarationsHeaderAndSource();
    void anAnimationIsATableOfItsFramesEachAsConvertedAlone();
    void renderRefusesTextLongerThanAnyFrame_data();
    void renderRefusesTextLongerThanAnyFrame();
    void outputThroughTheShell_data();
    void outputThroughTheShell();
    void renderForms_data();
    void renderForms();
    void renderWrongCount();
    void readmeExampleRunsAsWritten();
    void helpAndVersion();
    void gfxAndXbmAreWhatImageMagickWrites_data();
    void gfxAndXbmAreWhatImageMagickWrites();
    void convertForAPanelAndTurn_data();
    void convertForAPanelAndTurn();
    void renderReadsThePanelsLayout();
    void renderTellsTheTruth_data();
    void renderTellsTheTruth();
    void renderReadsAccentsAndGreys_data();
    void renderReadsAccentsAndGreys();
    void targetsListsEveryTarget();
    void targetsSetTheLayoutTheOptionsChange_data();
    void targetsSetTheLayoutTheOptionsChange();
    void wholeBytesCallsWarnOfAnOddWidth_data();
    void wholeBytesCallsWarnOfAnOddWidth();
    void targetsNameArraysAfterThePicture();

private:
    // Gives the full path of a name inside the shared folder. It does not create or check
    // anything, so it serves for files that must not exist as well.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Lives as long as the test object and takes its files with it at the end. Files left by one
    // test are still there for those that follow, so a test that makes files picks names of its
    // own or removes them first.
    QTemporaryDir m_dir;
};

// Writes the four pictures that the tests convert. The noise is made from fixed seeds, so every
// run sees the same pixels. When a check fails here QtTest does not go on to the tests, which
// could not work without these files.
void TestCli::initTestCase()
{
    // The folder may fail to be created, on a full or read-only disk for example. Checking it
    // first gives that cause and not a failed picture.
    QVERIFY(m_dir.isValid());
    QVERIFY(
        testpictures::WriteFile(path("noise.png"), testpictures::Encode(testpictures::Noise({360, 240}, 11), "PNG")));
    QVERIFY(
        testpictures::WriteFile(path("small.png"), testpictures::Encode(testpictures::Noise({180, 120}, 12), "PNG")));
    // The sizes cover different cases. 360 x 240 fills the default panel, 180 x 120 leaves a
    // partial block of 180 * 120 / 8 = 2700 bytes, 97 x 33 is not a whole number of bytes either
    // way, and the JPEG of 1200 x 900 is larger than the panel.
    QVERIFY(testpictures::WriteFile(path("odd.png"), testpictures::Encode(testpictures::Quadrants({97, 33}), "PNG")));
    QVERIFY(testpictures::WriteFile(
        path("photo.jpg"), testpictures::Encode(testpictures::Noise({1200, 900}, 13), "JPEG", 90)));
}

// Each row pairs the options as they are typed with the settings the core must be given for the
// same result. The name column is what the arrays should be called: the value of --name, or the
// file's name without its ending.
void TestCli::convertWritesTheCodeAreaText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ConversionSettings>("settings");
    // 32 and 192 are the ends of the accepted range; usageErrors checks that 31 and 193 are
    // refused.
    for (int threshold : {32, 96, 127, 192}) {
        QTest::addRow("noise, threshold %d", threshold)
            << "noise.png" << QStringList{"--threshold", QString::number(threshold)} << "noise"
            << reference::Settings(threshold);
    }
    // The arguments of reference::Settings are the threshold, the zoom in percent, whether the
    // picture is centred, and the background, where 1 is white. Here 96 and 100 stand for options
    // that are not given, so the row also pins those defaults.
    QTest::newRow("small, centred, white, named")
        << "small.png" << QStringList{"--center", "--background", "white", "--name", "Image_4"} << "Image_4"
        << reference::Settings(96, 100, true, 1);
    QTest::newRow("odd size, one-letter name")
        << "odd.png" << QStringList{"--name", "q"} << "q" << reference::Settings();
    // Spells the option --centre, while other rows write --center: both have to be accepted.
    QTest::newRow("odd size, centred on black")
        << "odd.png" << QStringList{"--centre"} << "odd" << reference::Settings(96, 100, true);
    // 20 and 200 percent are the two ends of the zoom range, tried on the picture that is larger
    // than the panel.
    QTest::newRow("photo, zoomed out") << "photo.jpg" << QStringList{"--zoom", "20", "--center"} << "photo"
                                       << reference::Settings(96, 20, true);
    QTest::newRow("photo, zoomed in") << "photo.jpg" << QStringList{"--zoom", "200"} << "photo"
                                      << reference::Settings(96, 200);

    ConversionSettings s = reference::Settings(96, 100, true);
    // Goes through the core's own list of modes, so a mode added there is tested here without a
    // new row. The name passed to --dither comes from the same table as the setting, which keeps
    // the two together.
    for (const Dither d : kValues<Dither>) {
        s.dither = d;
        QTest::addRow("small, centred, %s", std::string(NameOf(d)).c_str())
            << "small.png" << QStringList{"--center", "--dither", ToQString(NameOf(d))} << "small" << s;
    }
    // Assigns fresh settings, since s still holds the last mode of the loop above. A row copies s
    // when it is added, so s can be changed afterwards for the next one.
    s = reference::Settings(150, 60, false, 1);
    s.dither = Dither::Atkinson;
    s.serpentine = false;
    // Gives the mode as "Atkinson" with a capital letter, which the option has to take as well as
    // the lower-case form used elsewhere.
    QTest::newRow("photo, atkinson without serpentine, white, threshold 150")
        << "photo.jpg"
        << QStringList{"--dither", "Atkinson", "--serpentine", "off", "--background", "white", "--zoom", "60",
               "--threshold", "150"}
        << "photo" << s;
    s = reference::Settings();
    s.dither = Dither::FloydSteinberg;
    s.gamma = Gamma::Linear;
    s.brightness = 20;
    s.contrast = -35;
    // The values "+20" and "-35" check that an explicit plus sign is read, and that a value
    // starting with a dash is taken as the value of --contrast and not as another option.
    QTest::newRow("noise, floyd-steinberg, linear, brightness and contrast")
        << "noise.png"
        << QStringList{"--dither", "floyd-steinberg", "--gamma", "linear", "--brightness", "+20", "--contrast", "-35"}
        << "noise" << s;
    s = reference::Settings(96, 100, true);
    s.dither = Dither::BlueNoise;
    s.gamma = Gamma::Srgb;
    s.invert = true;
    QTest::newRow("odd size, blue noise, sRGB, inverted")
        << "odd.png" << QStringList{"--dither", "blue-noise", "--gamma", "srgb", "--invert", "--center"} << "odd" << s;
    s = reference::Settings(100);
    s.invert = true;
    s.brightness = -10;
    QTest::newRow("noise, threshold, inverted, darker")
        << "noise.png" << QStringList{"--invert", "--threshold", "100", "--brightness", "-10"} << "noise" << s;
}

// The program and the reference start from the same file and have to agree to the last character.
// The standard error must be empty, so a conversion without --log says nothing.
void TestCli::convertWritesTheCodeAreaText()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(ConversionSettings, settings);
    const Run run = runCli(QStringList{"convert"} + options + QStringList{path(file)});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const ConversionResult expected = reference::ConvertFile(path(file), settings);
    QCOMPARE(QString::fromUtf8(run.out), reference::CodeText(expected, name));
    // A text that ends with the frame's array stops at its closing "};" without a line feed. A
    // final line feed comes with the lines that follow a partial block, so it is allowed only when
    // there is one.
    QVERIFY(!run.out.endsWith('\n') || expected.partial);
}

void TestCli::convertAutoThreshold()
{
    // Otsu's threshold of the placed picture, after brightness, used and
    // logged as the threshold.
    const Run run = runCli(
        {"convert", "--auto-threshold", "--brightness", "10", "--dither", "stucki", "--log", path("photo.jpg")});
    QCOMPARE(run.exitCode, 0);
    ConversionSettings s;
    s.brightness = 10;
    s.dither = Dither::Stucki;
    // Has to come after the brightness is set, because the threshold is worked out from the
    // picture as the settings change it. Taken from default settings it could be another number
    // than the one the program uses.
    s.threshold = AutoThreshold(*ReadPictureFile(LocalPath(path("photo.jpg"))), s);
    // Guards the test itself: 96 is the default, and if the automatic threshold were the same, a
    // program that ignored --auto-threshold would pass.
    QVERIFY(s.threshold != 96);
    const ConversionResult expected = reference::ConvertFile(path("photo.jpg"), s);
    QCOMPARE(QString::fromUtf8(run.out), reference::CodeText(expected, QStringLiteral("photo")));
    // The log goes to standard error and ends with a line feed. That keeps standard output pure
    // code, which can be redirected into a source file while --log is on.
    QCOMPARE(QString::fromUtf8(run.err), reference::LogRows(expected).join(u'\n') + u'\n');
}

void TestCli::convertSeveralIntoOneFile()
{
    // Each picture converted with the same options and named after its
    // file; a name that starts with a digit is made an identifier.
    QVERIFY(QFile::copy(path("small.png"), path("2nd-small.png")));
    // Three pictures go into one file. Two of them have the same pixels under different names, so
    // their arrays can differ in name alone.
    const Run run = runCli({"convert", "--header", "--const", "--center", "--dither", "atkinson", "--log", "-o",
        path("frames.h"), path("small.png"), path("noise.png"), path("2nd-small.png")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    ConversionSettings s = reference::Settings(96, 100, true);
    s.dither = Dither::Atkinson;
    std::vector<NamedConversion> expected;
    QStringList log;
    for (const auto& [file, name] : {std::pair{"small.png", "small"}, std::pair{"noise.png", "noise"},
             std::pair{"2nd-small.png", "Image_2nd_small"}}) {
        // The expected conversions are collected in the order of the command line, since that is
        // the order of the arrays in the file.
        expected.push_back({name, reference::ConvertFile(path(file), s)});
        // With several pictures the rows of each log are headed by the picture's path and a colon.
        // In a log of one picture, as in convertAutoThreshold, there is no such heading.
        log << path(file) + u':' << reference::LogRows(expected.back().result);
    }
    const QString text = QString::fromUtf8(testpictures::ReadFile(path("frames.h")));
    QCOMPARE(text, ToQString(FramesFileText(expected, {.header = true, .constant = true})));
    // Checks some declarations as plain text too, so an error shared by the program and the core
    // function shows. 10800 is 360 * 240 / 8 and 2700 is 180 * 120 / 8. In "2nd-small" the dash
    // becomes an underscore, and the leading digit brings the prefix Image_.
    for (const char* declaration : {"const unsigned char gsmall[10800]", "const uint16_t small_Partial_width = 180;",
             "const unsigned char gnoise[10800]", "const unsigned char gImage_2nd_small[10800]",
             "const uint16_t Image_2nd_small_Partial_length = 2700;"})
        QVERIFY2(text.contains(QString::fromUtf8(declaration)), declaration);
    QCOMPARE(QString::fromUtf8(run.err), log.join(u'\n') + u'\n');
}

void TestCli::convertSeveralStopsAtTheFirstUnreadable()
{
    // On one core or several: the first unreadable picture in their order
    // is named, whichever is read first.
    QVERIFY(testpictures::WriteFile(path("kept.h"), "older frames"));
    for (const char* jobs : {"1", "3"}) {
        // The second and the fourth picture are both absent. With three jobs the fourth could be
        // found missing before the second, yet the message must name the second, as it does with
        // one job.
        const Run run = runCli({"convert", "-j", jobs, "-o", path("kept.h"), path("small.png"), path("missing.png"),
            path("noise.png"), path("gone.png")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err,
            ("monoslate-cli: " + path("missing.png") + ": cannot be opened: No such file or directory\n").toUtf8());
        // The output file is still the older one: nothing is put in its place until every picture
        // has been converted.
        QCOMPARE(testpictures::ReadFile(path("kept.h")), QByteArray("older frames"));
    }
}

void TestCli::aBatchOnSeveralCoresIsTheBatchOnOne()
{
    // Pictures of several sizes, one a batch of its own and all together,
    // with their logs and a declarations header: the same bytes whatever
    // the cores.
    const QStringList pictures{
        path("small.png"), path("noise.png"), path("odd.png"), path("photo.jpg"), path("small.png")};
    QStringList named;
    // The copies get names of their own because small.png is in the list twice, and two pictures
    // of one name are refused. The JPEG is copied to copy3.png as well, so its kind has to be
    // found from its content and not from its ending.
    for (int i = 0; i < pictures.size(); ++i) {
        named << path(QStringLiteral("copy%1.png").arg(i));
        // QFile::copy does not write over an existing file, so a copy left from before would make
        // it fail.
        QFile::remove(named.back());
        QVERIFY(QFile::copy(pictures[i], named.back()));
    }
    QByteArray text, header, log;
    for (const char* jobs : {"1", "2", "5"}) {
        const Run run = runCli(QStringList{"convert", "-j", jobs, "--log", "--dither", "atkinson", "--declarations",
                                   path("batch.h"), "-o", path("batch.c")}
            + named);
        QCOMPARE(run.exitCode, 0);
        // The first round, with one job, gives the text, the header and the log that the rounds
        // with 2 and 5 jobs are compared with.
        if (text.isEmpty()) {
            text = testpictures::ReadFile(path("batch.c"));
            header = testpictures::ReadFile(path("batch.h"));
            log = run.err;
            // Makes sure there is something to compare. Three empty results would agree with each
            // other, so the text must hold the fifth picture's array and the log one threshold row
            // for each of the five.
            QVERIFY(text.contains("gcopy4[10800]") && log.count("B&W threshold") == 5);
            continue;
        }
        QCOMPARE(testpictures::ReadFile(path("batch.c")), text);
        QCOMPARE(testpictures::ReadFile(path("batch.h")), header);
        QCOMPARE(run.err, log);
    }
    // A batch needs at least one job, so 0 is refused and not taken to mean some default.
    QCOMPARE(runCli({"convert", "-j", "0", path("small.png")}).exitCode, 2);
}

void TestCli::convertOfAKnownPicture()
{
    // Left half grey 97, right half grey 96: at threshold 96 the left half is
    // white. The first 180 groups are the right half's columns.
    QImage picture(360, 240, QImage::Format_RGB32);
    // A level equal to the threshold counts as black and one above it as white, so 96 and 97 are
    // the closest pair of greys that a threshold of 96 still separates.
    picture.fill(qRgb(96, 96, 96));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 180; ++x)
            picture.setPixel(x, y, qRgb(97, 97, 97));
    QVERIFY(testpictures::WriteFile(path("halves.png"), testpictures::Encode(picture, "PNG")));
    const Run run = runCli({"convert", "--name", "Halves", path("halves.png")});
    QCOMPARE(run.exitCode, 0);
    // Built by hand and not by the reference. A group is one column of 240 pixels, 240 / 8 = 30
    // bytes, so 180 groups of black make 180 * 30 = 5400 bytes of 0x00 and the white half fills
    // the other 5400 with 0xFF.
    std::vector<std::uint8_t> bytes(10800, 0x00);
    std::fill(bytes.begin() + 5400, bytes.end(), 0xFF);
    QCOMPARE(QString::fromUtf8(run.out),
        reference::Declaration(ToQString(ByteList(bytes)), QStringLiteral("Halves"), 10800));
    // Pins the opening of the text literally: the spacing, the g before the name, the line feed
    // and the two-space indent. The helper that builds the expected declaration could change
    // together with the program; these strings cannot.
    QVERIFY(run.out.startsWith("unsigned char gHalves[10800] = {\n  0x00,0x00,"));
    QVERIFY(run.out.endsWith("0xFF,0xFF\n};"));
}

void TestCli::convertOfACentredBlockOnWhite()
{
    // A 16 × 8 black block centred on white lands at x 172..187, y 116..123:
    // in those sixteen columns (groups 172..187) byte 14 (y 112..119) keeps
    // its high four bits white, byte 15 (y 120..127) its low four.
    QVERIFY(testpictures::WriteFile(
        path("block.png"), testpictures::Encode(testpictures::Solid({16, 8}, Qt::black), "PNG")));
    const Run run = runCli({"convert", "--center", "--background", "white", "--name", "B", path("block.png")});
    QCOMPARE(run.exitCode, 0);
    // Starts from an all-white frame, so the loop below has to set no more than the 16 columns
    // that the block touches.
    std::vector<std::uint8_t> frame(10800, 0xFF);
    for (int group = 172; group <= 187; ++group) {
        // A group is 30 bytes, so group 172 has its byte 14 at 172 * 30 + 14 = 5174. The high bit
        // is the top pixel: 0xF0 keeps y 112 to 115 white and makes 116 to 119 black, and 0x0F in
        // the next byte does the reverse for 120 to 127.
        frame[std::size_t(group) * 30 + 14] = 0xF0;
        frame[std::size_t(group) * 30 + 15] = 0x0F;
    }
    // The partial block holds 16 * 8 / 8 = 16 bytes. The name given goes into the two arrays,
    // while the three size constants are called Image_4 whatever --name says; with a declarations
    // header they take the picture's name instead.
    const QString expected = reference::Declaration(ToQString(ByteList(frame)), QStringLiteral("B"), 10800)
        + QStringLiteral("\nunsigned char gPartial_B[16] = {\n") + QStringLiteral("0xFF,").repeated(15)
        + QStringLiteral("0xFF\n};\n")
        + QStringLiteral("uint16_t Image_4_Partial_width = 16;\n"
                         "uint16_t Image_4_Partial_height = 8;\n"
                         "uint16_t Image_4_Partial_length = 16;\n");
    QCOMPARE(QString::fromUtf8(run.out), expected);
    QVERIFY(run.out.startsWith("unsigned char gB[10800] = {\n  0xFF,"));
}

void TestCli::convertNamesArraysAfterTheFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("spaces and dots") << QStringLiteral("my logo.v2.png") << QByteArray("my_logo_v2");
    // One '_' for each UTF-16 unit of a character outside [A-Za-z0-9_].
    QTest::newRow("an accent") << QStringLiteral("caf\u00E9.png") << QByteArray("caf_");
    QTest::newRow("beyond the BMP") << QStringLiteral("a\U0001F600b.png") << QByteArray("a__b");
}

// Goes through copies of one picture, so that the name of the file is the only thing that varies.
// Both arrays have to carry the cleaned name.
void TestCli::convertNamesArraysAfterTheFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, name);
    QVERIFY(QFile::copy(path("small.png"), path(file)));
    const Run run = runCli({"convert", path(file)});
    QCOMPARE(run.exitCode, 0);
    // A failure prints the first 40 characters of the output, enough to show the name that was
    // made without printing the whole frame.
    QVERIFY2(run.out.startsWith("unsigned char g" + name + "[10800] = {\n"), run.out.left(40).constData());
    QVERIFY(run.out.contains("\nunsigned char gPartial_" + name + "[2700] = {\n"));
    QVERIFY(run.out.endsWith("uint16_t Image_4_Partial_length = 2700;\n"));
}

void TestCli::joinedValuesAndTheEndOfOptions()
{
    // --threshold=140, -o joined to its value, and a picture whose name
    // starts with a dash after "--".
    QVERIFY(QFile::copy(path("small.png"), path("-dash.png")));
    const QString before = QDir::currentPath();
    // The picture's argument has to begin with the dash itself, which a full path would not. So
    // the test moves into the folder, and the child starts in the same one.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // Without "--" the last argument would be read as options. The -o value is joined to its
    // letter and --threshold to its value, the two forms that the other tests leave aside.
    const Run run = runCli({"convert", "--threshold=140", "-o" + path("joined.h"), "--", "-dash.png"});
    // The old folder is restored before any check. A failing check returns from the function at
    // once and would leave the tests that follow in the wrong folder.
    QDir::setCurrent(before);
    QCOMPARE(run.exitCode, 0);
    // small.png is the source of the copy, so it can stand for it. The dash in the name becomes an
    // underscore, which may begin an identifier, so no Image_ is put in front as it is for a
    // digit.
    QCOMPARE(QString::fromUtf8(testpictures::ReadFile(path("joined.h"))),
        reference::CodeText(
            reference::ConvertFile(path("small.png"), reference::Settings(140)), QStringLiteral("_dash")));
}

void TestCli::convertLogAndPreview()
{
    const Run run = runCli(
        {"convert", "--log", "--center", "--preview", path("preview.png"), "-o", path("out.h"), path("small.png")});
    QCOMPARE(run.exitCode, 0);
    // With -o the text goes to the file alone; the log still goes to standard error, as checked
    // below.
    QCOMPARE(run.out, QByteArray());
    const ConversionResult expected = reference::ConvertFile(path("small.png"), reference::Settings(96, 100, true));
    QCOMPARE(QString::fromUtf8(run.err), reference::LogRows(expected).join(u'\n') + u'\n');
    QCOMPARE(QString::fromUtf8(testpictures::ReadFile(path("out.h"))),
        reference::CodeText(expected, QStringLiteral("small")));
    const QImage preview(path("preview.png"));
    // Both sides are brought to one pixel format, since the PNG may load as an image of few
    // colours and QImage takes images of different formats as unequal.
    QCOMPARE(preview.convertToFormat(QImage::Format_RGB32), reference::WorkingFrame(expected));
}

// Each row gives the arguments and a part of the message they must bring. The pictures named here
// need not exist: an unreadable picture ends with 2 as well, so the part of the message is what
// shows that the arguments themselves were refused.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << "Missing COMMAND";
    QTest::newRow("unknown command") << QStringList{"shrink"} << "Unknown command 'shrink'";
    QTest::newRow("unknown option") << QStringList{"convert", "--sharpen", "x.png"} << "Unknown option 'sharpen'";
    QTest::newRow("no picture") << QStringList{"convert"} << "Missing PICTURE";
    QTest::newRow("no value after an option")
        << QStringList{"convert", "x.png", "--threshold"} << "Missing value after '--threshold'";
    // --center is a switch. A value joined to it is refused and not dropped, since "--center=no"
    // would otherwise centre the picture.
    QTest::newRow("a value after a switch")
        << QStringList{"convert", "--center=yes", "x.png"} << "Unexpected value after '--center'";
    QTest::newRow("frame 0") << QStringList{"convert", "--frames", "0", "a.gif"} << "--frames takes all, a frame N";
    QTest::newRow("a range backwards") << QStringList{"convert", "--frames", "3-2", "a.gif"} << "not '3-2'";
    QTest::newRow("a range without its end") << QStringList{"convert", "--frames", "2-", "a.gif"} << "not '2-'";
    // A table of frames is a form of the program's own text, so a target that takes one frame has
    // to refuse it and say how to choose one.
    QTest::newRow("a table for a target") << QStringList{"convert", "--frames", "all", "--target", "u8g2-xbm", "a.gif"}
                                          << "u8g2-xbm takes one frame: choose it with --frames N";
    QTest::newRow("render's frame 0") << QStringList{"render", "--frame", "0", "-o", "x.png"}
                                      << "--frame takes a frame number from 1";
    QTest::newRow("a name for two pictures")
        << QStringList{"convert", "--name", "x", "a.png", "b.png"} << "--name names a single PICTURE";
    QTest::newRow("a preview of two pictures")
        << QStringList{"convert", "--preview", "p.png", "a.png", "b.png"} << "--preview takes a single PICTURE";
    // Two files in different folders give the same name once the folder and the ending are gone,
    // and both would declare the same array. The message names both files.
    QTest::newRow("two pictures of one name") << QStringList{"convert", "art/logo.png", "old/logo.jpg"}
                                              << "'art/logo.png' and 'old/logo.jpg' would both be named 'logo'";
    QTest::newRow("threshold too high") << QStringList{"convert", "--threshold", "193", "x.png"} << "--threshold";
    QTest::newRow("threshold too low") << QStringList{"convert", "--threshold", "31", "x.png"} << "--threshold";
    QTest::newRow("threshold not a number") << QStringList{"convert", "--threshold", "9x", "x.png"} << "--threshold";
    QTest::newRow("zoom too low") << QStringList{"convert", "--zoom", "19", "x.png"} << "--zoom";
    QTest::newRow("zoom too high") << QStringList{"convert", "--zoom", "201", "x.png"} << "--zoom";
    QTest::newRow("unknown background") << QStringList{"convert", "--background", "grey", "x.png"} << "--background";
    QTest::newRow("render without output") << QStringList{"render", "text.txt"} << "Missing -o";
    // Both the width and the height must be in range: 7 is one below the smallest width, while the
    // height of 100 would pass.
    QTest::newRow("panel too small") << QStringList{"convert", "--size", "7x100", "x.png"}
                                     << "--size must be WIDTHxHEIGHT, each from 8 to 4096, not '7x100'";
    QTest::newRow("panel without a height") << QStringList{"convert", "--size", "250", "x.png"} << "--size";
    QTest::newRow("unknown layout") << QStringList{"render", "--layout", "xpm", "-o", "p.png"}
                                    << "--layout must be default, gfx, xbm or pages, not 'xpm'";
    QTest::newRow("unknown scan") << QStringList{"convert", "--scan", "diagonal", "x.png"}
                                  << "--scan must be rows, columns or pages";
    // In pages each byte holds eight rows and the pages run from the top, so another starting
    // corner does not go with --scan pages.
    QTest::newRow("pages from another corner") << QStringList{"convert", "--scan", "pages", "--start", "top-right",
        "x.png"} << "--start must be top-left with --scan pages";
    QTest::newRow("white bit of 2") << QStringList{"convert", "--white-bit", "2", "x.png"}
                                    << "--white-bit must be 1 or 0";
    QTest::newRow("rotation of 45") << QStringList{"convert", "--rotate", "45", "x.png"}
                                    << "--rotate must be 0, 90, 180 or 270, not '45'";
    QTest::newRow("flip sideways") << QStringList{"convert", "--flip", "sideways", "x.png"} << "--flip must be";
    QTest::newRow("three bits") << QStringList{"convert", "--depth", "3", "x.png"} << "--depth must be 1 or 2";
    QTest::newRow("unknown colours") << QStringList{"convert", "--colours", "rgb", "x.png"}
                                     << "--colours must be bw, bwr or bwy, not 'rgb'";
    QTest::newRow("accent not a colour") << QStringList{"convert", "--colours", "bwr", "--accent", "red", "x.png"}
                                         << "--accent must be a colour 0xRRGGBB, not 'red'";
    QTest::newRow("accent without one") << QStringList{"convert", "--accent", "0xFF0000", "x.png"}
                                        << "An accent colour needs black, white and red or yellow";
    // The planes of an accent picture hold one bit a pixel each, so a depth of 2 has no meaning
    // there. Four greys are the case that takes two bits.
    QTest::newRow("red in two bits") << QStringList{"convert", "--colours", "bwr", "--depth", "2", "x.png"}
                                     << "Black, white and red take one bit a pixel in two planes";
    QTest::newRow("black and white in two planes")
        << QStringList{"render", "--planes", "2", "-o", "p.png"} << "Black and white take one plane";
    QTest::newRow("direct binary search with red")
        << QStringList{"convert", "--colours", "bwr", "--dither", "dbs", "x.png"} << "Direct binary search makes";
    QTest::newRow("name that is no C identifier") << QStringList{"convert", "--name", "my logo", "x.png"} << "--name";
    QTest::newRow("name with a brace") << QStringList{"convert", "--name", "a{b", "x.png"} << "--name";
    QTest::newRow("unknown dither mode") << QStringList{"convert", "--dither", "floyd", "x.png"}
                                         << "--dither must be one of none, floyd-steinberg,";
    QTest::newRow("serpentine neither on nor off")
        << QStringList{"convert", "--serpentine", "yes", "x.png"} << "--serpentine must be on or off, not 'yes'";
    QTest::newRow("unknown gamma") << QStringList{"convert", "--gamma", "2.2", "x.png"} << "--gamma";
    QTest::newRow("brightness too high") << QStringList{"convert", "--brightness", "101", "x.png"} << "--brightness";
    QTest::newRow("contrast too low") << QStringList{"convert", "--contrast", "-101", "x.png"} << "--contrast";
    QTest::newRow("threshold and auto threshold") << QStringList{"convert", "--threshold", "100", "--auto-threshold",
        "x.png"} << "--threshold and --auto-threshold";
    // Names that differ but declare one identifier.
    QTest::newRow("a frame named like another's partial image") << QStringList{"convert", "logo.png",
        "Partial_logo.png"} << "'logo.png' and 'Partial_logo.png' would both declare 'gPartial_logo'";
    // The constants are written in upper case, so names that differ for the arrays can meet again:
    // logo and LOGO both become LOGO_LENGTH. This comes up only with --declarations, which makes
    // those constants.
    QTest::newRow("constants that differ only in case") << QStringList{"convert", "--declarations", "f.h", "logo.png",
        "LOGO.png"} << "'logo.png' and 'LOGO.png' would both declare 'LOGO_LENGTH'";
    // The frame of "a_partial" has the constant A_PARTIAL + _LENGTH, and the partial block of "a"
    // has A + _PARTIAL_LENGTH. Both spell A_PARTIAL_LENGTH, though neither the file names nor the
    // arrays look alike.
    QTest::newRow("a constant of one picture, the frame constant of another")
        << QStringList{"convert", "--declarations", "f.h", "a.png", "a_partial.png"}
        << "'a.png' and 'a_partial.png' would both declare 'A_PARTIAL_LENGTH'";
    // As an array the name would do, since g4x is an identifier. With sizes of its own the picture
    // also gets constants that begin with the name itself, such as 4x_Partial_width, and those are
    // not.
    QTest::newRow("own sizes need a name that begins an identifier")
        << QStringList{"convert", "--picture-sizes", "--name", "4x", "x.png"} << "--name must begin with a letter";
    QTest::newRow("unknown element type") << QStringList{"convert", "--type", "char", "x.png"} << "--type";
    QTest::newRow("section name with a quote") << QStringList{"convert", "--section", ".a\"b", "x.png"} << "--section";
    QTest::newRow("PROGMEM and a section")
        << QStringList{"convert", "--progmem", "--section", ".frames", "x.png"} << "--progmem and --section";
    QTest::newRow("alignment not a power of two") << QStringList{"convert", "--align", "12", "x.png"} << "--align";
    QTest::newRow("alignment too large") << QStringList{"convert", "--align", "131072", "x.png"} << "--align";
    // Targets.
    QTest::newRow("unknown target") << QStringList{"convert", "--target", "adafruit", "x.png"}
                                    << "--target must be one of monoslate, adafruit-gfx,";
    QTest::newRow("four greys for drawXBM") << QStringList{"convert", "--target", "u8g2-xbm", "--depth", "2", "x.png"}
                                            << "u8g2-xbm does not draw four greys; targets that do: monoslate, "
                                               "waveshare, micropython, embedded-graphics, lvgl8, lvgl9, lvgl8-bin, "
                                               "lvgl9-bin, raw or bmp";
    QTest::newRow("an accent in an OLED's buffer") << QStringList{"convert", "--target", "ssd1306-buffer", "--colours",
        "bwr", "x.png"} << "ssd1306-buffer does not draw black, white and an accent; targets that do:";
    QTest::newRow("GxEPD2 on an OLED") << QStringList{"convert", "--target", "gxepd2", "--display", "oled", "x.png"}
                                       << "gxepd2 draws on e-paper panels only";
    QTest::newRow("unknown display") << QStringList{"convert", "--display", "lcd", "x.png"}
                                     << "--display must be epaper or oled, not 'lcd'";
    QTest::newRow("a C header of Python") << QStringList{"convert", "--target", "micropython", "--header", "x.png"}
                                          << "--header shapes C arrays; micropython writes a MicroPython module";
    QTest::newRow("PROGMEM in Rust") << QStringList{"convert", "--target", "embedded-graphics", "--progmem", "x.png"}
                                     << "--progmem shapes C arrays; embedded-graphics writes Rust constants";
    QTest::newRow("declarations of a raw file")
        << QStringList{"convert", "--target", "raw", "--declarations", "f.h", "x.png"} << "--declarations shapes C";
    QTest::newRow("two pictures in one BMP")
        << QStringList{"convert", "--target", "bmp", "a.png", "b.png"} << "bmp writes one picture's file";
    // This target puts no g in front of the array's name, so a C keyword would become the name
    // itself. A name typed by the user is refused; one taken from a file's name is altered
    // instead, as targetsNameArraysAfterThePicture shows.
    QTest::newRow("an array named after a keyword")
        << QStringList{"convert", "--target", "adafruit-gfx", "--name", "int", "x.png"} << "is a keyword";
    QTest::newRow("targets with an argument") << QStringList{"targets", "all"} << "targets takes no arguments";
    // Every output names a file of its own.
    QTest::newRow("empty -o") << QStringList{"convert", "-o", "", "x.png"} << "-o needs a file name";
    QTest::newRow("empty --preview") << QStringList{"convert", "--preview=", "x.png"} << "--preview needs a file name";
    QTest::newRow("empty render -o") << QStringList{"render", "-o", "", "t.txt"} << "-o needs a file name";
    // The two names differ as text and lead to one place. They have to be compared by where they
    // lead, though neither file nor folder needs to exist yet.
    QTest::newRow("-o and --preview name one file") << QStringList{"convert", "-o", "out/x.h", "--preview",
        "out/../out/x.h", "x.png"} << "-o and --preview both name 'out/../out/x.h'";
    QTest::newRow("-o and --declarations name one file") << QStringList{"convert", "-o", "f.h", "--declarations",
        "./f.h", "x.png"} << "-o and --declarations both name './f.h'";
    // Standard output however it is spelled takes one output.
    QTest::newRow("the preview on standard output beside the text")
        << QStringList{"convert", "--preview", "-", "x.png"} << "-o and --preview both write to standard output";
    QTest::newRow("/proc/self/fd/1 and -") << QStringList{"convert", "-o", "/proc/self/fd/1", "--preview", "-", "x.png"}
                                           << "-o and --preview both write to standard output";
    QTest::newRow("/dev/stdout and /dev/fd/1") << QStringList{"convert", "-o", "/dev/stdout", "--preview", "/dev/fd/1",
        "x.png"} << "-o and --preview both write to standard output";
    // The source includes the header by its name: it must be a file.
    QTest::newRow("declarations on standard output")
        << QStringList{"convert", "--declarations", "-", "-o", "s.c", "x.png"} << "--declarations needs a file";
    QTest::newRow("declarations on /dev/stdout beside the text")
        << QStringList{"convert", "-o", "/dev/stdout", "--declarations", "-", "x.png"} << "--declarations needs a file";
    // Names that would make code which does not compile.
    QTest::newRow("a header name with a quote") << QStringList{"convert", "--declarations", "a\"b.h", "x.png"}
                                                << "cannot hold a quote, a backslash or a control character";
    QTest::newRow("a header name with a backslash")
        << QStringList{"convert", "--declarations", "dir/a\\b.h", "x.png"} << "cannot hold a quote";
    // The line feed is refused, and the message shows it as a backslash and an n. Echoed as it is,
    // it would break the message into two lines.
    QTest::newRow("a header name with a line feed")
        << QStringList{"convert", "--declarations", "a\nb.h", "x.png"} << "--declarations 'a\\nb.h'";
    QTest::newRow("an empty name") << QStringList{"convert", "--name", "", "x.png"} << "--name needs a name";
    // .bss takes no content from the program file, so an array with values cannot go there. The
    // next two rows check a named part of it and another section of the same kind.
    QTest::newRow("zero-initialised section") << QStringList{"convert", "--section", ".bss", "x.png"}
                                              << "--section .bss is for data the program starts with zeros";
    QTest::newRow("a named part of it") << QStringList{"convert", "--section", ".bss.frames", "x.png"}
                                        << "--section .bss.frames is for data";
    QTest::newRow("no-init RAM") << QStringList{"convert", "--section", ".noinit", "x.png"} << "starts with zeros";
    // What a message echoes is shown escaped, on its one line.
    QTest::newRow("an escape sequence in a value")
        << QStringList{"convert", "--dither", "\x1b[31mred", "x.png"} << "not '\\x1b[31mred'";
    QTest::newRow("a line feed in a value") << QStringList{"convert", "--threshold", "9\n9", "x.png"} << "not '9\\n9'";
}

// Each wrong call must end with 2, put nothing on standard output, and say what is wrong on one
// line that also points to --help.
void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = runCli(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    // One line feed means one line, so neither a second message nor a line feed echoed from an
    // argument gets by.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(run.err.contains("--help"));
    // Nothing a terminal would take as a control sequence.
    QVERIFY(std::none_of(run.err.begin(), run.err.end() - 1, [](char c) { return c >= 0 && c < 0x20; }));
}

// The cause column is a part of the message, to tell a file that is not there from one that is no
// picture and from one that breaks off.
void TestCli::unreadablePictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing") << "missing.png" << QByteArray() << "No such file";
    QTest::newRow("text named .png") << "notes.png" << QByteArray("just text\n") << "not a picture Monoslate reads";
    // The length of 8 is given because the content holds zero bytes; without it the text would be
    // taken to end at the first one, after "icns".
    QTest::newRow("an icon named .jpg") << "icon.jpg" << QByteArray("icns\0\0\0\x08", 8)
                                        << "not a picture Monoslate reads";
    // The content is left empty here and cut from the real photo in the test.
    QTest::newRow("truncated JPEG") << "cut.jpg" << QByteArray() << "damaged";
}

void TestCli::unreadablePictures()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    // Keeps the first 20000 bytes, so the file still begins as a JPEG and is recognised as one.
    // The failure then has to come from decoding and not from finding out the kind of file.
    if (file == u"cut.jpg")
        content = testpictures::ReadFile(path("photo.jpg")).left(20000);
    // The row for a missing file has no content and writes nothing, so its path stays absent.
    if (!content.isEmpty())
        QVERIFY(testpictures::WriteFile(path(file), content));
    const Run run = runCli({"convert", path(file)});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(path(file).toUtf8()), run.err.constData());
    QVERIFY2(run.err.contains(cause.toUtf8()), run.err.constData());
}

// A new file starts from 666 and loses the bits of the umask: 666 without 022 is 644, without 027
// it is 640, and without 077 it is 600.
void TestCli::newFilesFollowTheUmask_data()
{
    QTest::addColumn<QString>("umask");
    QTest::addColumn<QString>("mode");
    QTest::newRow("022") << "022"
                         << "644";
    QTest::newRow("027") << "027"
                         << "640";
    QTest::newRow("077") << "077"
                         << "600";
}

void TestCli::newFilesFollowTheUmask()
{
    QFETCH(QString, umask);
    QFETCH(QString, mode);
    const QString out = path("mode-" + umask + ".h");
    // The umask is set inside a shell, since it belongs to a process and would otherwise change
    // for the whole test program. The arguments after the script become $0, $1 and $2, which
    // spares quoting the paths. The "&&" joins make any failing step the status of the shell.
    QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                 {"-c", "umask " + umask + " && \"$0\" convert -o \"$1\" \"$2\" && stat -c %a \"$1\" > \"$1.mode\"",
                     QStringLiteral(MONOSLATE_CLI), out, path("small.png")}),
        0);
    // A file made as a private temporary would have mode 600 whatever the umask, so these modes
    // show that they are set before the file is left in place.
    QCOMPARE(testpictures::ReadFile(out + ".mode").trimmed(), mode.toUtf8());
}

// Goes through the ways an output can fail and looks at the folder afterwards. An earlier file
// must survive, no new one may appear, and a second output must not be written when the first
// cannot be.
void TestCli::failedOutputLeavesNoFile()
{
    // A picture that cannot be read leaves an earlier output file as it was.
    QVERIFY(testpictures::WriteFile(path("keep.h"), "earlier text"));
    Run run = runCli({"convert", "-o", path("keep.h"), path("missing.jpg")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(testpictures::ReadFile(path("keep.h")), QByteArray("earlier text"));

    // The program does not create folders on the way to its output. It says which path failed and
    // leaves the tree as it was.
    run = runCli({"convert", "-o", path("no/such/folder/out.h"), path("small.png")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("no/such/folder/out.h"));
    QVERIFY(!QFile::exists(path("no/such/folder")));

    // /dev/full can be opened, but each write to it fails for want of space, so this reaches the
    // error on writing and not the one on opening.
    run = runCli({"convert", "-o", "/dev/full", path("small.png")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("/dev/full"));

    // When one output cannot be written, the other is not written either:
    // a missing folder, a full device, standard output on a full device.
    run = runCli({"convert", "--preview", path("preview-never.png"), "-o", path("no/folder/out.h"), path("small.png")});
    QCOMPARE(run.exitCode, 2);
    run = runCli({"convert", "--preview", path("preview-never.png"), "-o", "/dev/full", path("small.png")});
    QCOMPARE(run.exitCode, 2);
    QProcess toFullDevice;
    // Without -o the text goes to standard output. That is the full device here, so the preview,
    // though it could be written, must not appear.
    toFullDevice.setStandardOutputFile(QStringLiteral("/dev/full"));
    toFullDevice.start(
        QStringLiteral(MONOSLATE_CLI), {"convert", "--preview", path("preview-never.png"), path("small.png")});
    QVERIFY(toFullDevice.waitForFinished(30000));
    QCOMPARE(toFullDevice.exitCode(), 2);
    QVERIFY(toFullDevice.readAllStandardError().contains("standard output: "));
    QVERIFY(!QFile::exists(path("preview-never.png")));
    // Looks for leftovers of all the runs above: files with something after .png, and hidden ones,
    // which is how the program names its temporaries. Hidden files have to be asked for, as QDir
    // leaves them out by default.
    QVERIFY(QDir(m_dir.path())
                .entryList({QStringLiteral("*.png.*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden)
                .isEmpty());

    // /dev/stdout is written in place, even when it leads to a file.
    QProcess toFile;
    // Standard output is a regular file here. The program must write through the stream it was
    // given; a new file put in its place under another name would never reach captured.h.
    toFile.setStandardOutputFile(path("captured.h"));
    toFile.start(QStringLiteral(MONOSLATE_CLI), {"convert", "-o", "/dev/stdout", path("small.png")});
    QVERIFY(toFile.waitForFinished(30000));
    QCOMPARE(toFile.exitCode(), 0);
    QVERIFY(testpictures::ReadFile(path("captured.h")).startsWith("unsigned char gsmall[10800]"));

    // The list is taken just before the run, so any file that the failed render added, whatever
    // its name, makes the two lists differ.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    // Two bytes are far from a whole frame. That is a wrong count, status 1, and not a failure to
    // read or write, status 2.
    run = runCli({"render", "-o", path("wrong.png")}, "0x00,0x01");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
}

void TestCli::replacedFileKeepsItsMode()
{
    // The new file takes the old one's permissions, whatever the umask.
    const QString out = path("kept-mode.h");
    QVERIFY(testpictures::WriteFile(out, "older"));
    // Owner read, write and execute with group read is 740, a mode that the umask of 022 used
    // below would not give to a new file. So finding 740 afterwards means it was taken from the
    // old one.
    QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup));
    QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                 {"-c", "umask 022 && \"$0\" convert -o \"$1\" \"$2\" && stat -c %a \"$1\" > \"$1.mode\"",
                     QStringLiteral(MONOSLATE_CLI), out, path("small.png")}),
        0);
    QCOMPARE(testpictures::ReadFile(out + ".mode").trimmed(), QByteArray("740"));
    // The mode alone would also be right if nothing had been written, so the content is checked
    // too.
    QVERIFY(testpictures::ReadFile(out).startsWith("unsigned char gsmall[10800]"));
}

// Each row holds the signal's number on this system and the whole text that the program must say
// before it ends.
void TestCli::signalsLeaveNoTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("SIGINT") << int(SIGINT) << QByteArray("monoslate-cli: stopped by SIGINT\n");
    QTest::newRow("SIGTERM") << int(SIGTERM) << QByteArray("monoslate-cli: stopped by SIGTERM\n");
    QTest::newRow("SIGHUP") << int(SIGHUP) << QByteArray("monoslate-cli: stopped by SIGHUP\n");
    QTest::newRow("SIGQUIT") << int(SIGQUIT) << QByteArray("monoslate-cli: stopped by SIGQUIT\n");
}

void TestCli::signalsLeaveNoTemporaryFile()
{
    // The preview is written in its folder first; the text then goes to a
    // FIFO that nobody reads, so the program waits there, its temporary
    // file on disk, until the signal comes.
    QFETCH(int, signal);
    QFETCH(QByteArray, said);
    // Has a folder of its own, so that the temporary file looked for and the list at the end are
    // those of this run alone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for writing blocks until someone opens it for reading. Nobody does here,
    // which holds the program at a known point for as long as the test needs.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess process;
    process.start(QStringLiteral(MONOSLATE_CLI),
        {"convert", "--preview", dir.filePath(QStringLiteral("preview.png")), "-o", fifo, path("small.png")});
    QVERIFY(process.waitForStarted());
    const QDir folder(dir.path());
    QStringList temporaries;
    // Looks every 50 ms, up to 600 times, so for about 30 seconds at most. The hidden file
    // appearing shows that the preview has been written and has not yet been given its final name.
    for (int i = 0; i < 600 && temporaries.isEmpty(); ++i) {
        QTest::qWait(50);
        temporaries = folder.entryList({QStringLiteral(".monoslate-*")}, QDir::Files | QDir::Hidden);
    }
    // Exactly one: the preview's. The text goes to the FIFO itself and has no temporary file.
    QCOMPARE(temporaries.size(), 1);
    QTest::qWait(100); // into the blocking open of the FIFO
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(30000));
    // QProcess reports a process ended by a signal as a crash. So the program must clean up and
    // then let the signal end it; exiting with a number would hide from a calling shell that it
    // was interrupted.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit); // ended by the signal, as it asked
    QCOMPARE(process.readAllStandardError(), said);
    // A FIFO is no regular file, and QDir lists it only when System is asked for. The list must
    // hold it alone: no temporary file and no preview.
    QCOMPARE(folder.entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{QStringLiteral("fifo")});
}

void TestCli::closedPipesAndFullFilesAreFailedWrites_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("said");
    // A text of 800 kB, far more than a pipe holds: the reader is gone
    // before it is written.
    QTest::newRow("standard output closed by its reader")
        << QStringLiteral("\"$0\" convert --size 1304x984 --preview p.png \"$1\" 2>err | head -c 10 >/dev/null; "
                          "echo ${PIPESTATUS[0]} >rc")
        << QByteArray("monoslate-cli: standard output: closed by its reader before all was written\n");
    // bash counts this limit in units of 1024 bytes, so 20 KiB, while 1304 * 984 / 8 = 160392
    // bytes at five characters each need about 800 kB. Going over the limit also raises SIGXFSZ,
    // which by default ends a process, so the message shows that the program lives through it.
    QTest::newRow("a file over the size limit") << QStringLiteral(
        "ulimit -f 20; \"$0\" convert --size 1304x984 --preview p.png -o s.c \"$1\" 2>err; echo $? >rc")
                                                << QByteArray("monoslate-cli: s.c: File too large\n");
}

void TestCli::closedPipesAndFullFilesAreFailedWrites()
{
    // Each ends in a failed write, said on one line, with no file left
    // behind, half-written or temporary.
    QFETCH(QString, script);
    QFETCH(QByteArray, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // Needs bash and not any sh, because PIPESTATUS, used to get the program's status from inside
    // a pipeline, is bash's own. The program is $0 and the picture $1; the other files are named
    // relative to the working folder.
    shell.start(QStringLiteral("bash"), {"-c", script, QStringLiteral(MONOSLATE_CLI), path("small.png")});
    QVERIFY(shell.waitForFinished(60000));
    // The status is written by the script to a file, since the shell's own exit status would be
    // that of its last command.
    QCOMPARE(testpictures::ReadFile(dir.filePath(QStringLiteral("rc"))), QByteArray("2\n"));
    QCOMPARE(testpictures::ReadFile(dir.filePath(QStringLiteral("err"))), said);
    // Only the two files that the script itself made may be left. The preview p.png could have
    // been written, but must not stay when the text fails.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{QStringLiteral("err"), QStringLiteral("rc")}));
}

void TestCli::aPairIsReplacedWholeOrNotAtAll_data()
{
    QTest::addColumn<QStringList>("before"); // what runs the program, before it
    // Empty when nothing needs to be prepared. Otherwise it is run with the folder as its working
    // directory, after the old pair has been written.
    QTest::addColumn<QString>("setUp"); // a shell script run in the folder first
    // The second rename fails after the first has put the header in place.
    QTest::newRow("the second rename fails") << QStringList{"strace", "-f", "-o", "/dev/null", "-e",
        "trace=rename,renameat,renameat2", "-e", "inject=rename,renameat,renameat2:error=EACCES:when=2"}
                                             << QString();
    // Another user's source in a shared folder (sticky, as /tmp is): its
    // name cannot be taken, the header's can.
    QTest::newRow("another user's source in a sticky folder") << QStringList{"setpriv", "--reuid=nobody",
        "--regid=nogroup", "--clear-groups"} << QStringLiteral("chmod 1777 . && chown nobody:nogroup d.h");
}

// Starts from an old header and an old source, makes the replacement fail halfway, and expects
// both old files back with nothing beside them. The header of one run with the source of another
// would describe an array of a different length.
void TestCli::aPairIsReplacedWholeOrNotAtAll()
{
    QFETCH(QStringList, before);
    QFETCH(QString, setUp);
    if (QStandardPaths::findExecutable(before.front()).isEmpty())
        QSKIP("needs the tool that makes the fault");
    // Changing to another user takes root's rights, so without them this row is skipped and not
    // failed.
    if (before.front() == u"setpriv" && ::geteuid() != 0)
        QSKIP("needs root to run as another user");
    // The folder is made in /tmp by name and not wherever TMPDIR points, which could be a place
    // that the other user cannot enter.
    QTemporaryDir dir(QStringLiteral("/tmp/pair-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("small.png"));
    QVERIFY(QFile::copy(path("small.png"), picture));
    // The picture must be readable by everyone, since in one row the program runs as a user who
    // does not own it.
    QVERIFY(QFile::setPermissions(picture, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup));
    QVERIFY(testpictures::WriteFile(dir.filePath(QStringLiteral("d.h")), "old header"));
    // Stays with the user who runs the tests, while the script of the second row hands the header
    // to the other one. In a sticky folder a file can be replaced by its owner, the folder's owner
    // or root, so the program may replace d.h and not s.c.
    QVERIFY(testpictures::WriteFile(dir.filePath(QStringLiteral("s.c")), "old source"));
    if (!setUp.isEmpty()) {
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("sh"), {"-c", setUp});
        // Both parts are needed: a shell that finished may still have failed, and without the
        // changed owners the row would not test what it says.
        QVERIFY(shell.waitForFinished() && shell.exitCode() == 0);
    }
    // The program itself must be reachable by the user it runs as.
    if (before.front() == u"setpriv"
        && QProcess::execute(QStringLiteral("setpriv"),
               {"--reuid=nobody", "--regid=nogroup", "--clear-groups", QStringLiteral(MONOSLATE_CLI), "--version"})
            != 0)
        QSKIP("the program is not reachable by another user here");
    QProcess run;
    run.setWorkingDirectory(dir.path());
    // Sets the leak checker aside for the strace row. In the other row it changes nothing that the
    // test looks at.
    traceable(run);
    // The first item of the row is the tool to start; the rest are its arguments, followed by the
    // program and the arguments of the program. The tool passes on the status of the program,
    // which is then checked.
    run.start(before.front(),
        before.mid(1)
            + QStringList{QStringLiteral(MONOSLATE_CLI), "convert", "--declarations", "d.h", "-o", "s.c", picture});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 2);
    QVERIFY(run.readAllStandardError().startsWith("monoslate-cli: "));
    // In the row with strace this file had already been replaced when the second rename failed, so
    // the program has to bring the old content back and not merely stop.
    QCOMPARE(testpictures::ReadFile(dir.filePath(QStringLiteral("d.h"))), QByteArray("old header"));
    QCOMPARE(testpictures::ReadFile(dir.filePath(QStringLiteral("s.c"))), QByteArray("old source"));
    // The picture and the old pair are all that may remain. A backup of the old header, or a
    // temporary file of either output, would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{QStringLiteral("d.h"), QStringLiteral("s.c"), QStringLiteral("small.png")}));
}

namespace {

// The length a declarations header gives the frame, and the one its
// source's array has.
QPair<QByteArray, QByteArray> pairLengths(const QString& folder)
{
    const QByteArray header = testpictures::ReadFile(folder + QStringLiteral("/d.h"));
    const QByteArray source = testpictures::ReadFile(folder + QStringLiteral("/s.c"));
    const QRegularExpression defined(QStringLiteral("#define SMALL_LENGTH (\\d+)"));
    const QRegularExpression array(QStringLiteral("gsmall\\[(\\d+)\\]"));
    // A text without the pattern gives an empty string. Two empty strings are equal, so callers
    // compare with a known length or check for an empty one before they take equal lengths for a
    // whole pair.
    return {defined.match(QString::fromUtf8(header)).captured(1).toUtf8(),
        array.match(QString::fromUtf8(source)).captured(1).toUtf8()};
}

} // namespace

void TestCli::aSignalWaitsForThePairToBeInPlace()
{
    // The first rename is held back two seconds (strace's delay) while the
    // program is told to stop: it stops after the pair is in place, never
    // between its two files.
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("needs strace");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(testpictures::WriteFile(dir.filePath(QStringLiteral("d.h")), "old header"));
    QProcess run;
    run.setWorkingDirectory(dir.path());
    traceable(run);
    // strace runs the rename and then holds back its return for 2000000 microseconds, so the
    // header is already in place while the source is not. Its trace goes to a file that the test
    // can read meanwhile.
    run.start(QStringLiteral("strace"),
        {"-f", "-o", dir.filePath(QStringLiteral("trace")), "-e", "trace=rename,renameat,renameat2", "-e",
            "inject=rename,renameat,renameat2:delay_exit=2000000:when=1", QStringLiteral(MONOSLATE_CLI), "convert",
            "--size", "400x300", "--declarations", "d.h", "-o", "s.c", path("small.png")});
    QVERIFY(run.waitForStarted());
    // The program, once the trace shows its first rename.
    qint64 program = 0;
    // Looks every 20 ms, up to 600 times, which is about 12 seconds at most, until the trace names
    // a process that has called rename.
    for (int i = 0; i < 600 && program == 0; ++i) {
        QTest::qWait(20);
        const QByteArray trace = testpictures::ReadFile(dir.filePath(QStringLiteral("trace")));
        for (const QByteArray& line : trace.split('\n')) {
            // With -f and -o each line begins with the number of the process, followed by a space,
            // as in "1234 rename(...". The text before the first space is therefore the program's
            // number.
            if (line.contains("rename("))
                program = line.left(line.indexOf(' ')).toLongLong();
        }
    }
    QVERIFY(program > 0);
    // The signal goes to the program itself. The number that QProcess knows is that of strace, and
    // stopping strace would not test the program.
    QCOMPARE(::kill(pid_t(program), SIGTERM), 0);
    QVERIFY(run.waitForFinished(60000));
    const auto [header, source] = pairLengths(dir.path());
    // 300 rows take 38 bytes a column, as 300 / 8 is 37.5 rounded up, and 400 * 38 = 15200. The
    // old header holds no length at all, so this also shows that it was replaced.
    QCOMPARE(header, QByteArray("15200"));
    QCOMPARE(source, header);
    // A list size of 0 is wanted: the signal was waited out, and the temporary files are gone too.
    QVERIFY(!QDir(dir.path()).entryList({QStringLiteral(".monoslate-*")}, QDir::Files | QDir::Hidden).size());
}

void TestCli::parallelWritersLeaveOneWholePair()
{
    // Fifty runs write one pair, each its own size: the pair left is one
    // run's, its header and source alike. Each run's first rename is held
    // back 50 ms (strace's delay, where there is strace), so that runs
    // meet between their two renames.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool delayed = !QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty();
    std::vector<std::unique_ptr<QProcess>> runs;
    // All fifty are started without waiting for each other, which is what makes them compete for
    // the two names. QProcess cannot be copied or moved, so the vector holds pointers.
    for (int i = 0; i < 50; ++i) {
        auto run = std::make_unique<QProcess>();
        run->setWorkingDirectory(dir.path());
        traceable(*run);
        // The widths go from 64 to 64 + 8 * 49 = 456 at a height of 64, so a column is 8 bytes and
        // the lengths run from 512 to 3648. No two runs share a length, so a pair mixed from two
        // of them cannot look whole.
        QStringList args{QStringLiteral(MONOSLATE_CLI), "convert", "--size", QStringLiteral("%1x64").arg(64 + 8 * i),
            "--declarations", "d.h", "-o", "s.c", path("small.png")};
        // Puts strace in front, with the delay on the first rename. Without strace the runs still
        // compete and the test still holds, but they are less likely to meet at that point.
        if (delayed)
            args = QStringList{"strace", "-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                       "inject=rename,renameat,renameat2:delay_exit=50000:when=1"}
                + args;
        run->start(args.front(), args.mid(1));
        runs.push_back(std::move(run));
    }
    for (const auto& run : runs) {
        QVERIFY(run->waitForFinished(120000));
        // Each run has to succeed, though the others are writing the same two files. Giving up
        // because another run is at work would be a failure here.
        QCOMPARE(run->exitCode(), 0);
    }
    const auto [header, source] = pairLengths(dir.path());
    // Checked first, because two lengths that were not found would be equal as well.
    QVERIFY(!header.isEmpty());
    QCOMPARE(source, header);
    // Nothing may be left beside the pair, neither a temporary file nor one used to keep the runs
    // apart.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"d.h", "s.c"}));
}

void TestCli::aHeaderAndASourceOfTwoSizesDoNotCompile()
{
    // The source includes its header: a pair of two runs is refused by the
    // compiler, never linked into a frame of the wrong length.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(QProcess::execute(QStringLiteral(MONOSLATE_CLI),
                 {"convert", "--declarations", dir.filePath("d.h"), "-o", dir.filePath("s.c"), path("small.png")}),
        0);
    // Sets the source of the first run aside, so that the second run writes a header and a source
    // of its own at the same names.
    QVERIFY(QFile::rename(dir.filePath("s.c"), dir.filePath("other.c")));
    QCOMPARE(QProcess::execute(QStringLiteral(MONOSLATE_CLI),
                 {"convert", "--size", "400x300", "--declarations", dir.filePath("d.h"), "-o", dir.filePath("s.c"),
                     path("small.png")}),
        0);
    // The second source has to go first, since QFile::rename does not replace an existing file.
    // Afterwards the folder holds the header of 400 x 300 and the source of 360 x 240.
    QVERIFY(QFile::remove(dir.filePath("s.c")));
    QVERIFY(QFile::rename(dir.filePath("other.c"), dir.filePath("s.c")));
    const auto [header, source] = pairLengths(dir.path());
    // Confirms that the pair really is mixed before the compilers are asked: 400 * 38 = 15200 in
    // the header against 360 * 30 = 10800 in the source.
    QCOMPARE(header, QByteArray("15200"));
    QCOMPARE(source, QByteArray("10800"));
    for (const QString& compiler : {QStringLiteral("gcc"), QStringLiteral("g++")}) {
        QProcess compile;
        // Checks the source without making an object file. The language is named because the
        // ending .c would suggest C; both languages have to refuse the pair, as firmware is built
        // in either.
        compile.start(compiler, {"-fsyntax-only", "-x", compiler == u"gcc" ? "c" : "c++", dir.filePath("s.c")});
        QVERIFY(compile.waitForFinished(60000));
        QVERIFY2(compile.exitCode() != 0, qPrintable(compiler));
    }
}

void TestCli::anAnimationIsATableOfItsFramesEachAsConvertedAlone()
{
    // Three frames made by ImageMagick, shown 0.2 s each.
    const QString frames[] = {path("f1.png"), path("f2.png"), path("f3.png")};
    // The first frame is a regular pattern and the other two are noise from different seeds. The
    // third is also smaller than the panel, so the frames are not all of one size.
    QVERIFY(testpictures::WriteFile(frames[0], testpictures::Encode(testpictures::Quadrants({360, 240}), "PNG")));
    QVERIFY(testpictures::WriteFile(frames[1], testpictures::Encode(testpictures::Noise({360, 240}, 21), "PNG")));
    QVERIFY(testpictures::WriteFile(frames[2], testpictures::Encode(testpictures::Noise({200, 100}, 22), "PNG")));
    const QString anim = path("anim.gif");
    // This is ImageMagick's convert, not the command of the program under test. Its -delay counts
    // hundredths of a second, so 20 is 200 ms, the number expected in the table of delays below.
    QCOMPARE(QProcess::execute(
                 QStringLiteral("convert"), {"-delay", "20", frames[0], frames[1], frames[2], "-loop", "0", anim}),
        0);

    const Run table
        = runCli({"convert", "--frames", "all", "--dither", "floyd-steinberg", "-o", path("table.c"), anim});
    QCOMPARE(table.exitCode, 0);
    const std::string text = testpictures::ReadFile(path("table.c")).toStdString();
    // The text opens with the form of the frames, the count and an array of two dimensions: 3
    // frames of 10800 bytes. A failure prints the first 200 characters.
    QVERIFY2(text.starts_with("// 360 x 240, default, frame tables\n#include <stdint.h>\n\n#define ANIM_FRAME_COUNT 3\n"
                              "unsigned char ganim[3][10800] = {\n{\n"),
        text.substr(0, 200).c_str());
    QVERIFY(text.ends_with("\n};\nuint32_t anim_DELAYS_MS[3] = {200, 200, 200};"));
    // Each frame of the table is the frame converted alone, and renders as
    // it does.
    for (int k = 1; k <= 3; ++k) {
        const QString one = path(QStringLiteral("frame%1.c").arg(k));
        QCOMPARE(runCli({"convert", "--frames", QString::number(k), "--dither", "floyd-steinberg", "-o", one, anim})
                     .exitCode,
            0);
        // Takes one frame out of the table's text, counting from 1 as the options do, and gives it
        // back as text that ParseCodeText can read.
        const Result<std::string> fromTable = FrameOfTables(text, k);
        QVERIFY(fromTable.ok());
        const ParsedFrame alone = ParseCodeText(testpictures::ReadFile(one).toStdString());
        QVERIFY(alone.frame);
        // Compares the bytes and not the text, because a frame alone is declared differently from
        // a frame in a table.
        QCOMPARE(ParseCodeText(*fromTable).frame->bytes, alone.frame->bytes);
        const QString a = path(QStringLiteral("a%1.png").arg(k)), b = path(QStringLiteral("b%1.png").arg(k));
        // Does the same through the program: render --frame k on the table and a plain render of
        // the frame alone must give the same image.
        QCOMPARE(runCli({"render", "--frame", QString::number(k), "-o", a, path("table.c")}).exitCode, 0);
        QCOMPARE(runCli({"render", "-o", b, one}).exitCode, 0);
        QCOMPARE(QImage(a), QImage(b));
    }
    // Frames converted beside each other make the same table.
    for (const char* jobs : {"1", "3"}) {
        const Run again = runCli({"convert", "--frames", "all", "--dither", "floyd-steinberg", "-j", jobs, anim});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out.toStdString(), text);
    }
    // The second frame is not the first.
    QVERIFY(FrameOfTables(text, 1)->substr(0, 2000) != FrameOfTables(text, 2)->substr(0, 2000));
    // The table holds 3 frames, so 4 is one past the end. The message gives the count, and the
    // status is 2, as for other requests that cannot be met.
    const Run fourth = runCli({"render", "--frame", "4", "-o", path("x.png"), path("table.c")});
    QCOMPARE(fourth.exitCode, 2);
    QVERIFY2(fourth.err.contains("the table holds 3 frames: there is no frame 4"), fourth.err.constData());
    // The range begins inside the animation and ends beyond it. It is refused as a whole and not
    // cut to frames 2 and 3, and no file is written.
    const Run past = runCli({"convert", "--frames", "2-5", "-o", path("past.c"), anim});
    QCOMPARE(past.exitCode, 2);
    QVERIFY2(past.err.contains("anim.gif: has 3 frames: there is no frame 5"), past.err.constData());
    QVERIFY(!QFile::exists(path("past.c")));

    // As a header and its source, const: they compile together.
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        QSKIP("gcc is not installed");
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("anim")));
    // Two of the three frames are taken, so the count in the header has to be 2 and not that of
    // the animation.
    QCOMPARE(runCli({"convert", "--frames", "2-3", "--const", "--declarations", path("anim/anim.h"), "-o",
                        path("anim/anim.c"), anim})
                 .exitCode,
        0);
    // The header must give an array type whose size is known, since the assertions divide sizeof
    // ganim by the size of one frame. Using the second frame and its delay makes the linker look
    // for the definitions in the source.
    QVERIFY(testpictures::WriteFile(path("anim/main.c"),
        "#include \"anim.h\"\n_Static_assert(sizeof ganim / sizeof ganim[0] == ANIM_FRAME_COUNT, \"count\");\n"
        "_Static_assert(ANIM_FRAME_COUNT == 2, \"two\");\n"
        "int main(void) { return ganim[1][0] + (int)anim_DELAYS_MS[1] == 0; }\n"));
    // Compiles and links both files with warnings as errors, so a declaration that does not match
    // its definition fails, as does one that is missing. The program built is not run.
    QCOMPARE(QProcess::execute(QStringLiteral("gcc"),
                 {"-std=c11", "-Wall", "-Wextra", "-Werror", "-o", path("anim/run"), path("anim/main.c"),
                     path("anim/anim.c")}),
        0);
}

void TestCli::declarationsHeaderAndSource()
{
    // The header and the source of the core's functions, named after their
    // pictures; the source includes the header by its file name.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("decl")));
    // Two pictures with options that change the declaration: const, the element type and the
    // alignment. The header and the source must agree on them, and the source is built from the
    // same options below.
    const Run run = runCli({"convert", "--declarations", path("decl/frames.h"), "--const", "--center", "--type",
        "uint8_t", "--align", "4", "-o", path("decl/frames.c"), path("small.png"), path("noise.png")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    const ConversionSettings s = reference::Settings(96, 100, true);
    const std::vector<NamedConversion> expected{{"small", reference::ConvertFile(path("small.png"), s)},
        {"noise", reference::ConvertFile(path("noise.png"), s)}};
    const FramesFileOptions options{.constant = true, .type = "uint8_t", .align = 4};
    // The header is checked against the core's function, and the source against its counterpart
    // with the same options. A setting that reached only one of the two would show here.
    QCOMPARE(QString::fromUtf8(testpictures::ReadFile(path("decl/frames.h"))),
        ToQString(FramesDeclarationsText(expected, options)));
    const QByteArray source = testpictures::ReadFile(path("decl/frames.c"));
    // The name given is "frames.h" and not the path typed on the command line. The two files lie
    // in one folder, so the include still holds when that folder is moved.
    QCOMPARE(QString::fromUtf8(source), ToQString(FramesDefinitionsText(expected, options, "frames.h")));
    QVERIFY(source.startsWith("#include \"frames.h\"\n\nconst uint8_t gsmall[10800] __attribute__((aligned(4))) = {"));

    // One picture: its sizes take its name too.
    const Run single
        = runCli({"convert", "--declarations", path("decl/one.h"), "-o", path("decl/one.c"), path("small.png")});
    QCOMPARE(single.exitCode, 0);
    // 180 is the picture's own width. The constant is called SMALL_PARTIAL_WIDTH here, where the
    // same picture without a declarations header would have constants named Image_4.
    QVERIFY(testpictures::ReadFile(path("decl/one.h")).contains("\n#define SMALL_PARTIAL_WIDTH 180\n"));
    QVERIFY(testpictures::ReadFile(path("decl/one.c")).contains("\nuint16_t small_Partial_width = 180;\n"));
}

// The limit has to hold both for a file, whose size can be asked for beforehand, and for a stream,
// whose length shows only while reading.
void TestCli::renderRefusesTextLongerThanAnyFrame_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("a file") << true;
    QTest::newRow("standard input") << false;
}

void TestCli::renderRefusesTextLongerThanAnyFrame()
{
    // 64 MiB and one byte of zeros: refused with a clear cause, no PNG written.
    QFETCH(bool, fromFile);
    // 64 * 1024 * 1024 + 1 = 67108865, the smallest length that has to be refused. The shift is
    // made in 64 bits.
    const qint64 size = (qint64(64) << 20) + 1;
    const QString big = path("big.txt");
    QProcess process;
    if (fromFile) {
        QFile file(big);
        // Resizing gives the file its length without writing the zeros, which is quick and on many
        // file systems takes hardly any disk space.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
        file.close();
        process.start(QStringLiteral(MONOSLATE_CLI), {"render", "-o", path("big.png"), big});
    } else {
        // The zeros come through a pipe, so they need not be held in the test's memory. The status
        // of the pipeline is that of its last command, the render.
        process.start(QStringLiteral("sh"),
            {"-c", "head -c \"$2\" /dev/zero | \"$0\" render -o \"$1\"", QStringLiteral(MONOSLATE_CLI), path("big.png"),
                QString::number(size)});
    }
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY2(process.readAllStandardError().contains("is longer than 64 MiB"), "no cause given");
    QVERIFY(!QFile::exists(path("big.png")));
    // Removed at once, as the folder is shared and the file is very long.
    QFile::remove(big);
}

void TestCli::outputThroughTheShell_data()
{
    // The shell opens the file; "-o" names where the text goes.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("redirection");
    // True where the shell appends, so that the text already in the file has to remain in front of
    // the new one.
    QTest::addColumn<bool>("keepsEarlier");
    QTest::newRow("-o /dev/stdout >> appends") << "/dev/stdout"
                                               << ">>" << true;
    QTest::newRow("-o - >> appends") << "-"
                                     << ">>" << true;
    QTest::newRow("-o /dev/fd/1 >> appends") << "/dev/fd/1"
                                             << ">>" << true;
    QTest::newRow("-o /proc/self/fd/1 >> appends") << "/proc/self/fd/1"
                                                   << ">>" << true;
    QTest::newRow("-o /dev/stdout > replaces") << "/dev/stdout"
                                               << ">" << false;
}

// The text has to go through the stream that the shell opened. Opening /dev/stdout afresh would
// begin at the start of the file and write over the earlier line, and replacing the file would
// lose it.
void TestCli::outputThroughTheShell()
{
    QFETCH(QString, output);
    QFETCH(QString, redirection);
    QFETCH(bool, keepsEarlier);
    const QString file = path("redirected.h");
    QVERIFY(testpictures::WriteFile(file, "// earlier\n"));
    QProcess shell;
    // The redirection is put into the script itself, because a shell does not take an operator
    // from a variable. The program, the output name, the picture and the file are passed as $0 to
    // $3.
    shell.start(QStringLiteral("/bin/sh"),
        {"-c", QStringLiteral("\"$0\" convert --name x -o \"$1\" \"$2\" %1 \"$3\"").arg(redirection),
            QStringLiteral(MONOSLATE_CLI), output, path("small.png"), file});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    QCOMPARE(shell.exitCode(), 0);
    const QByteArray text
        = reference::CodeText(reference::ConvertFile(path("small.png")), QStringLiteral("x")).toUtf8();
    // With ">" the shell empties the file before the program starts, so the new text stands alone;
    // with ">>" the earlier line comes first, followed by the same text.
    QCOMPARE(testpictures::ReadFile(file), (keepsEarlier ? QByteArray("// earlier\n") : QByteArray()) + text);
}

void TestCli::renderForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("byte list from a file") << "list";
    QTest::newRow("declaration from standard input") << "declaration";
    QTest::newRow("byte list from '-' with surrounding space") << "padded";
    QTest::newRow("convert's full output, with the partial block") << "full output";
}

// One frame is given to render in different dresses: the bare list, a declaration, the list with
// space around it, and the whole text that convert writes. The image must be the same as the one
// the core draws from the conversion.
void TestCli::renderForms()
{
    QFETCH(QString, form);
    const ConversionResult converted = reference::Convert(testpictures::Noise({360, 240}, 5));
    const QByteArray list = reference::FrameList(converted).toUtf8();
    Run run;
    if (form == u"list") {
        QVERIFY(testpictures::WriteFile(path("list.txt"), list));
        run = runCli({"render", "-o", path("render.png"), path("list.txt")});
    } else if (form == u"declaration") {
        run = runCli({"render", "-o", path("render.png")},
            reference::Declaration(QString::fromUtf8(list), QStringLiteral("Image_4"), 10800).toUtf8());
    } else if (form == u"padded") {
        // Names standard input as "-", where the form above leaves the file out: both have to read
        // it. The blank lines and spaces around the list must not count as items.
        run = runCli({"render", "-o", path("render.png"), "-"}, "\n\n  " + list + "\n");
    } else {
        // This form needs a picture smaller than the panel, since a partial block appears only
        // then. The bytes of that second array must not be counted as part of the frame.
        const ConversionResult small = reference::Convert(testpictures::Noise({180, 120}, 5));
        QVERIFY(small.partial);
        run = runCli(
            {"render", "-o", path("render.png")}, reference::CodeText(small, QStringLiteral("Image_4")).toUtf8());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QImage(path("render.png")).convertToFormat(QImage::Format_RGB32), reference::WorkingFrame(small));
        // The comparison at the end is with the full-size picture, so this form does its own
        // checks and leaves here.
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(QImage(path("render.png")).convertToFormat(QImage::Format_RGB32), reference::WorkingFrame(converted));
}

void TestCli::renderWrongCount()
{
    // The extra comma at the end opens one more, empty item. It is counted, so 10800 bytes become
    // 10801 and the text is refused.
    const QByteArray text = reference::FrameList(reference::Convert(testpictures::Noise({360, 240}, 6))).toUtf8() + ",";
    const Run run = runCli({"render", "-o", path("never.png")}, text);
    // A wrong count has the status 1, apart from 2 for a file that cannot be read or written, so a
    // script can tell bad content from a bad path.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("Byte count is incorrect: 10801 vs 10,800!\n"));
    QVERIFY(!QFile::exists(path("never.png")));
}

void TestCli::readmeExampleRunsAsWritten()
{
    // The firmware-build example of the README, run by the shell as it
    // stands there, on a logo that leaves a partial block.
    QFile readme(QStringLiteral(MONOSLATE_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // Finds the example by the words that introduce it. Rewording them in the README fails the
    // check below and does not run some other block by mistake.
    const qsizetype example = text.indexOf(QStringLiteral("Example, in a firmware build"));
    QVERIFY(example >= 0);
    // Skips the six characters that open the block: three backticks, "sh" and the line feed. The
    // script runs from there to the next three backticks.
    const qsizetype start = text.indexOf(QStringLiteral("```sh\n"), example) + 6;
    const QString script = text.mid(start, text.indexOf(QStringLiteral("```"), start) - start);
    // Makes sure that the text cut out is the example, with both commands. An empty script would
    // run without an error and prove nothing.
    QVERIFY(script.contains(u"monoslate-cli convert") && script.contains(u"monoslate-cli render"));

    QTemporaryDir build;
    // The example reads from art and writes to src, and the program does not make folders, so both
    // are made beforehand.
    QVERIFY(QDir(build.path()).mkpath(QStringLiteral("art")) && QDir(build.path()).mkpath(QStringLiteral("src")));
    const QImage logo = testpictures::Quadrants({200, 100});
    QVERIFY(testpictures::WriteFile(build.filePath("art/logo.png"), testpictures::Encode(logo, "PNG")));
    QProcess shell;
    shell.setWorkingDirectory(build.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The README calls the program by its plain name, so its folder is put in front of PATH. Being
    // first, it also wins over a copy installed on the machine.
    env.insert(
        QStringLiteral("PATH"), QFileInfo(QStringLiteral(MONOSLATE_CLI)).absolutePath() + u':' + env.value("PATH"));
    shell.setProcessEnvironment(env);
    // With -e the shell stops at the first command that fails. Otherwise the status would be that
    // of the last command alone.
    shell.start(QStringLiteral("/bin/sh"), {"-e", "-c", script});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    QCOMPARE(shell.exitCode(), 0);

    // These settings repeat the options that stand in the README: a threshold of 110, centred, on
    // white. Changing the example means changing them here too.
    const ConversionResult expected = reference::Convert(logo, reference::Settings(110, 100, true, 1));
    QVERIFY(expected.partial);
    QCOMPARE(testpictures::ReadFile(build.filePath("src/logo_frame.h")),
        reference::CodeText(expected, QStringLiteral("Logo")).toUtf8());
    QCOMPARE(
        QImage(build.filePath("check.png")).convertToFormat(QImage::Format_RGB32), reference::WorkingFrame(expected));
}

void TestCli::helpAndVersion()
{
    Run run = runCli({"--version"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("monoslate-cli 1.0.0\n"));
    run = runCli({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("convert") && run.out.contains("render"));
    run = runCli({"convert", "--help"});
    QCOMPARE(run.exitCode, 0);
    for (const char* option : {"--threshold", "--zoom", "--center", "--background", "--name", "--log", "--preview",
             "-o", "--dither", "--serpentine", "--gamma", "--brightness", "--contrast", "--auto-threshold", "--invert"})
        QVERIFY2(run.out.contains(option), option);
    // Takes the modes from the core's list, so a mode that was added without showing up in the
    // help fails here.
    for (const Dither d : kValues<Dither>) {
        const std::string mode(NameOf(d));
        QVERIFY2(run.out.contains(mode.c_str()), mode.c_str());
    }
    // The options' lines are wrapped within 80 columns.
    for (const QByteArray& line : run.out.split('\n')) {
        // Only the indented lines describe options. Lines that start at the margin may be longer
        // and are not checked.
        if (line.startsWith("  "))
            QVERIFY2(line.size() <= 80, line.constData());
    }
    // Text that cannot be written is a failure, not success.
    for (const QStringList& args : {QStringList{"--version"}, QStringList{"convert", "--help"}}) {
        QProcess process;
        // The help is short and may still lie in a buffer when the program is about to end. The
        // error shows only when that buffer is written out, so the program has to do so and look
        // at the result before it chooses its status.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(MONOSLATE_CLI), args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(
            process.readAllStandardError(), QByteArray("monoslate-cli: standard output: No space left on device\n"));
    }
}

void TestCli::gfxAndXbmAreWhatImageMagickWrites_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("panel");
    for (const char* layout : {"gfx", "xbm"}) {
        // 250 and 13 are not multiples of 8, so their rows end in padding bits: 13 columns take 2
        // bytes a row, and 9 rows make 18 bytes. 296 and 128 fill their bytes exactly.
        for (const QSize size : {QSize(250, 122), QSize(296, 128), QSize(128, 64), QSize(13, 9)})
            QTest::addRow("%s %dx%d", layout, size.width(), size.height()) << QString::fromLatin1(layout) << size;
    }
}

// ImageMagick writes the frame's preview as PBM (P4: rows padded to bytes,
// the left pixel in the high bit, 1 black) and as XBM (the same with the left
// pixel in the low bit): the frame's bytes must be the same.
void TestCli::gfxAndXbmAreWhatImageMagickWrites()
{
    QFETCH(QString, layout);
    QFETCH(QSize, panel);
    const QString size = QStringLiteral("%1x%2").arg(panel.width()).arg(panel.height());
    const QString preview = path(QStringLiteral("im-%1-%2.png").arg(layout, size));
    // The preview is the same frame as an image, so ImageMagick starts from the finished black and
    // white pixels and does no dithering of its own.
    const Run run = runCli({"convert", "--size", size, "--layout", layout, "--dither", "floyd-steinberg", "--centre",
        "--preview", preview, path("photo.jpg")});
    QCOMPARE(run.exitCode, 0);
    QByteArray frame;
    // Cuts the text at the end of the first array, which leaves out a partial block and its
    // constants should they follow.
    const QByteArray declaration = run.out.left(run.out.indexOf("};"));
    for (const QByteArray& item : declaration.mid(declaration.indexOf('{') + 1).split(','))
        frame += char(item.trimmed().mid(2).toInt(nullptr, 16));
    // Rounds up to whole bytes: (250 + 7) / 8 = 32, and 32 * 122 = 3904 bytes in all. The count is
    // checked before the body is taken from the end of the PBM by that same length.
    const int rowBytes = (panel.width() + 7) / 8;
    QCOMPARE(frame.size(), rowBytes * panel.height());

    QProcess magick;
    magick.start(QStringLiteral("convert"), {preview, layout == u"gfx" ? "pbm:-" : "xbm:-"});
    QVERIFY(magick.waitForFinished(30000));
    QCOMPARE(magick.exitCode(), 0);
    const QByteArray written = magick.readAllStandardOutput();
    QByteArray expected;
    if (layout == u"gfx") {
        expected = written.right(frame.size()); // the body follows the "P4 w h" header
        QVERIFY(written.startsWith("P4"));
    } else {
        // An XBM is C text, so the bytes are the items between its braces. A comma after the last
        // one leaves an empty item, which is skipped below and not read as 0.
        const QByteArray body = written.mid(written.indexOf('{') + 1, written.indexOf('}') - written.indexOf('{') - 1);
        for (const QByteArray& item : body.split(','))
            if (!item.trimmed().isEmpty())
                expected += char(item.trimmed().mid(2).toInt(nullptr, 16));
    }
    // Compared as hex text, so that a failure prints digits and not raw bytes. The padding bits
    // have to agree too.
    QCOMPARE(frame.toHex(), expected.toHex());
}

void TestCli::convertForAPanelAndTurn_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<ConversionSettings>("settings");
    // Empty for the default panel and layout, whose text has no such line. The others name their
    // form, and render reads it back from there.
    QTest::addColumn<QString>("form"); // the line the text opens with
    ConversionSettings pages;
    pages.format = {{128, 64}, *Named<BitmapLayout>("pages")};
    QTest::newRow("128 x 64 pages") << QStringList{"--size", "128x64", "--layout", "pages"} << pages
                                    << "// 128 x 64, pages\n";
    ConversionSettings own;
    // The fields are the scan, the starting corner, the bit order, the padding and the white bit,
    // each given by an option of its own on the command line. The size is typed with a capital X,
    // which has to be read as well.
    own.format = {{296, 128}, {Scan::Columns, Corner::BottomLeft, BitOrder::LsbFirst, Padding::Packed, WhiteBit::Zero}};
    own.dither = Dither::Atkinson;
    QTest::newRow("296 x 128, a layout of its own") << QStringList{"--size", "296X128", "--scan", "columns", "--start",
        "bottom-left", "--bit-order", "lsb", "--padding", "packed", "--white-bit", "0", "--dither",
        "atkinson"} << own << "// 296 x 128, columns from bottom-left, lsb, packed, white 0\n";
    ConversionSettings gfxTurned;
    gfxTurned.format = {{250, 122}, *Named<BitmapLayout>("gfx")};
    // gfx with its bit order turned round is the same layout as xbm. The line expected is
    // therefore "250 x 122, xbm": the form is named after what it is and not after the options
    // typed.
    gfxTurned.format.layout.bitOrder = BitOrder::LsbFirst;
    gfxTurned.turn = {90, true, false};
    gfxTurned.centre = true;
    QTest::newRow("gfx, LSB, turned and mirrored") << QStringList{"--size", "250x122", "--layout", "gfx", "--bit-order",
        "lsb", "--rotate", "90", "--flip", "horizontal", "--center"}
                                                   << gfxTurned << "// 250 x 122, xbm\n";
    ConversionSettings turned;
    // The turn is 270 degrees with the vertical flip alone. It changes the picture and not the
    // form of the bytes, so no form line is expected.
    turned.turn = {270, false, true};
    QTest::newRow("default panel, turned and flipped")
        << QStringList{"--rotate", "270", "--flip", "vertical"} << turned << QString();
    ConversionSettings greys;
    greys.format = {{250, 122}, *Named<BitmapLayout>("gfx")};
    greys.format.depth = 2;
    greys.dither = Dither::FloydSteinberg;
    QTest::newRow("four greys, packed") << QStringList{"--size", "250x122", "--layout", "gfx", "--depth", "2",
        "--dither", "floyd-steinberg"} << greys
                                        << "// 250 x 122, gfx, 2 bits\n";
    ConversionSettings greyPlanes;
    // Four greys split into two planes of one bit each, where the row before packs the two bits of
    // a pixel together. The form line has to tell them apart: "2 bits in planes" against "2 bits".
    greyPlanes.format.depth = greyPlanes.format.planes = 2;
    greyPlanes.dither = Dither::Bayer4;
    QTest::newRow("four greys, planes") << QStringList{"--depth", "2", "--planes", "2", "--dither", "bayer4"}
                                        << greyPlanes << "// 360 x 240, default, 2 bits in planes\n";
    ConversionSettings red;
    // The options of this row do not mention planes: choosing an accent colour brings the second
    // plane with it. The settings compared with have to say so themselves.
    red.format.planes = 2;
    red.format.colours = Colours::BlackWhiteRed;
    red.format.accent = 0xE00000;
    red.format.accentBit = AccentBit::Zero;
    red.dither = Dither::Atkinson;
    QTest::newRow("red, its own accent and bit")
        << QStringList{"--colours", "bwr", "--accent", "0xE00000", "--accent-bit", "0", "--dither", "atkinson"} << red
        << "// 360 x 240, default, bwr, accent 0xE00000, accent bit 0\n";
    ConversionSettings yellow;
    yellow.format = {{128, 64}, *Named<BitmapLayout>("pages")};
    yellow.format.planes = 2;
    // The accent bit is not given, and the form line still says "accent bit 1", the default. A
    // reader of the text therefore need not know it.
    yellow.format.colours = Colours::BlackWhiteYellow;
    QTest::newRow("yellow pages") << QStringList{"--size", "128x64", "--layout", "pages", "--colours", "bwy"} << yellow
                                  << "// 128 x 64, pages, bwy, accent bit 1\n";
}

void TestCli::convertForAPanelAndTurn()
{
    QFETCH(QStringList, options);
    QFETCH(ConversionSettings, settings);
    QFETCH(QString, form);
    const Run run = runCli(QStringList{"convert", "--name", "X"} + options + QStringList{path("photo.jpg")});
    QCOMPARE(run.exitCode, 0);
    // The picture read for that panel and turn, as the window reads it.
    const Result<SourcePicture> read
        = ReadPictureFile(ToUtf8(path("photo.jpg")), {settings.format.panel, settings.turn});
    QVERIFY(read.ok());
    // Converts in the test what the program converted by itself. The form line is put in front
    // separately, as CodeAreaText does not write it.
    const ConversionResult expected = ConvertPicture(*read, settings);
    QCOMPARE(QString::fromUtf8(run.out), form + ToQString(CodeAreaText(expected, "X")));
    QVERIFY(run.out.startsWith(
        (form + QStringLiteral("unsigned char gX[%1] = {").arg(PlaneByteCount(settings.format))).toUtf8()));
}

void TestCli::renderReadsThePanelsLayout()
{
    // The text goes straight from one run into the next, so this also shows that the output of
    // convert can be piped into render.
    const Run converted = runCli({"convert", "--size", "250x122", "--layout", "xbm", path("photo.jpg")});
    QCOMPARE(converted.exitCode, 0);
    const QString png = path(QStringLiteral("render-xbm.png"));
    const Run rendered = runCli({"render", "--size", "250x122", "--layout", "xbm", "-o", png}, converted.out);
    QCOMPARE(rendered.exitCode, 0);
    const ParsedFrame parsed = ParseCodeText(converted.out.toStdString(), {{250, 122}, *Named<BitmapLayout>("xbm")});
    QVERIFY(parsed.frame);
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), ToQImage(RenderFrame(*parsed.frame)));
    // The text names its form: read with no options, it is read in it; an
    // option that says otherwise is refused.
    const QString named = path(QStringLiteral("render-named.png"));
    // No size and no layout are given: they come from the first line of the text, and the image
    // must be the same as the one made with the options.
    QCOMPARE(runCli({"render", "-o", named}, converted.out).exitCode, 0);
    QCOMPARE(QImage(named), QImage(png));
    // The size disagrees with the text while the layout matches it. The status is 2, as for a
    // wrong option, and the message gives the form found and the options typed.
    const Run contradicted = runCli({"render", "--size", "296x128", "--layout", "xbm", "-o", png}, converted.out);
    QCOMPARE(contradicted.exitCode, 2);
    QVERIFY(contradicted.err.contains("the text's first line names its form (250 x 122, xbm); --size 296x128, "
                                      "--layout xbm say otherwise"));
    // Without that line, read for another panel, the count is wrong, and
    // says the panel's count.
    const QByteArray bare = converted.out.mid(converted.out.indexOf('\n') + 1);
    // The first line is gone, so nothing contradicts the options and the count decides. The text
    // has 32 * 122 = 3904 bytes, and a panel of 296 x 128 needs 37 * 128 = 4736.
    const Run wrong = runCli({"render", "--size", "296x128", "--layout", "xbm", "-o", png}, bare);
    QCOMPARE(wrong.exitCode, 1);
    QCOMPARE(wrong.err, QByteArray("monoslate-cli: Byte count is incorrect: 3904 vs 4,736!\n"));
}

void TestCli::renderTellsTheTruth_data()
{
    // A text convert wrote, its first item (or its end) changed as `edit`
    // says; rendered with `options`: the exit status and a line it says.
    QTest::addColumn<QStringList>("convertOptions");
    // Empty leaves the text as it is, and "swap" puts the second plane first.
    QTest::addColumn<QString>("edit"); // the first item becomes this; "cut:" + what the last item is cut to
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("said");
    const QStringList own;
    QTest::newRow("a decimal item") << own << "255" << QStringList() << 3
                                    << QByteArray("text.c: line 2: 255 is not a hex byte; read as 0x55");
    // --lenient changes the status to 0 and not the message: the doubtful item is still reported.
    QTest::newRow("a decimal item, leniently")
        << own << "255" << QStringList{"--lenient"} << 0 << QByteArray("line 2: 255 is not a hex byte");
    QTest::newRow("three digits") << own << "0x1FF" << QStringList() << 3 << QByteArray("0x1FF is not a hex byte");
    QTest::newRow("a minus sign") << own << "-0x01" << QStringList() << 3 << QByteArray("-0x01 is not a hex byte");
    QTest::newRow("not digits") << own << "0xZZ" << QStringList() << 3 << QByteArray("0xZZ is not a hex byte");
    // An item that breaks off after 0x is not counted, which leaves 10799. The message gives both
    // the broken item and the count, and no image is made.
    QTest::newRow("cut to 0x") << own << "cut:0x" << QStringList() << 1
                               << QByteArray("the text ends inside an item (0x); Byte count is incorrect: 10799 vs "
                                             "10,800!");
    QTest::newRow("cut to one digit") << own << "cut:0xA" << QStringList() << 1
                                      << QByteArray("ends inside an item (0xA)");
    const QStringList red{"--colours", "bwr"};
    QTest::newRow("red, read in its own form") << red << QString() << QStringList() << 0 << QByteArray();
    // Each plane's array carries its own name, so the order in which the two stand in the text
    // must not matter.
    QTest::newRow("red, the planes swapped") << red << "swap" << QStringList() << 0 << QByteArray();
    QTest::newRow("red, read as one bit")
        << red << QString() << QStringList{"--colours", "bw"} << 2 << QByteArray("--colours bw says otherwise");
    QTest::newRow("red, read as yellow") << red << QString() << QStringList{"--colours", "bwy"} << 2
                                         << QByteArray("names its form (360 x 240, default, bwr, accent bit 1)");
}

void TestCli::renderTellsTheTruth()
{
    QFETCH(QStringList, convertOptions);
    QFETCH(QString, edit);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run converted = runCli(QStringList{"convert"} + convertOptions + QStringList{path("small.png")});
    QCOMPARE(converted.exitCode, 0);
    QString text = QString::fromUtf8(converted.out);
    // The first "0x" of the text is the first byte of the frame, which is the item that the edit
    // replaces.
    const qsizetype first = text.indexOf(u"0x");
    if (edit == u"swap") {
        // The second plane's block first.
        const qsizetype second = text.indexOf(u"unsigned char gsmall_red");
        // Includes the "};" itself, two characters, so the block moved is complete.
        const qsizetype end = text.indexOf(u"};", second) + 2;
        const qsizetype start = text.indexOf(u"unsigned char gsmall[");
        // What stands before the first plane stays in front, with the form line in it. Then come
        // the second plane, a line feed, the first plane, and whatever followed both.
        text = text.left(start) + text.mid(second, end - second) + u'\n' + text.mid(start, second - start)
            + text.mid(end);
    } else if (edit.startsWith(u"cut:")) {
        // Takes the text up to the end of the frame's array, without the line feed, so it ends
        // with the last item. The partial block of this picture goes too.
        text = text.left(text.indexOf(u"};")).trimmed();
        // An item such as 0xFF is four characters long. They are taken off and replaced by what
        // follows "cut:", which is also four characters long.
        text = text.left(text.size() - 4) + edit.mid(4);
    } else if (!edit.isEmpty()) {
        // Puts the new item in the place of the four characters of the old one. The comma after it
        // stays, so the number of items does not change.
        text.replace(first, 4, edit);
    }
    const QString source = dir.filePath(QStringLiteral("text.c"));
    QVERIFY(testpictures::WriteFile(source, text.toUtf8()));
    const QString png = dir.filePath(QStringLiteral("shown.png"));
    QProcess render;
    // The file is named text.c without its folder, so the message starts with exactly that name,
    // as one row expects.
    render.setWorkingDirectory(dir.path());
    render.start(QStringLiteral(MONOSLATE_CLI), QStringList{"render", "text.c", "-o", png} + options);
    QVERIFY(render.waitForFinished(30000));
    const QByteArray err = render.readAllStandardError();
    QCOMPARE(render.exitCode(), exitCode);
    // A row that expects no message wants none at all, so an unexpected warning fails it. The
    // others look for their part of the text.
    QVERIFY2(said.isEmpty() ? err.isEmpty() : err.contains(said), err.constData());
    // With these two statuses no image may be left. With 3 there is one, and it is compared below
    // like that of a success.
    if (exitCode == 1 || exitCode == 2) {
        QVERIFY(!QFile::exists(png));
        return;
    }
    // What is rendered is the conversion's own frame (its first byte as read).
    const Result<SourcePicture> read = ReadPictureFile(ToUtf8(path("small.png")), {kDefaultPanel, {}});
    QVERIFY(read.ok());
    ConversionSettings settings = reference::Settings();
    // The only options used in the table are those for red, so any options mean the settings for
    // red.
    if (!convertOptions.isEmpty()) {
        settings.format.colours = Colours::BlackWhiteRed;
        settings.format.planes = 2;
    }
    ConversionResult expected = ConvertPicture(*read, settings);
    if (!edit.isEmpty() && edit != u"swap") {
        const ParsedFrame parsed = ParseCodeText(ToUtf8(text), settings.format);
        QVERIFY(parsed.frame);
        // Only the first byte may differ from a fresh conversion. It is taken from the parsed
        // text, and all the others still come from the conversion, so an edit that disturbed the
        // rest of the frame would show.
        expected.frame.bytes[0] = parsed.frame->bytes[0];
    }
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), ToQImage(RenderFrame(expected.frame)));
}

void TestCli::renderReadsAccentsAndGreys_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("red") << QStringList{"--colours", "bwr", "--dither", "floyd-steinberg"};
    QTest::newRow("four greys in planes, gfx")
        << QStringList{"--depth", "2", "--planes", "2", "--layout", "gfx", "--dither", "blue-noise"};
}

void TestCli::renderReadsAccentsAndGreys()
{
    // convert → render: the preview convert writes, and every plane read.
    QFETCH(QStringList, options);
    const QString preview = path(QStringLiteral("accent-preview.png"));
    const Run converted
        = runCli(QStringList{"convert", "--preview", preview} + options + QStringList{path("photo.jpg")});
    QCOMPARE(converted.exitCode, 0);
    const QString png = path(QStringLiteral("accent-render.png"));
    // Drops --dither and its mode, which shape the conversion and are no part of the text's form.
    // It works because the rows put --dither last.
    QStringList formatOptions = options.mid(0, options.indexOf("--dither"));
    const Run rendered = runCli(QStringList{"render", "-o", png} + formatOptions, converted.out);
    QCOMPARE(rendered.exitCode, 0);
    // The preview was drawn from the frame in memory and the other image from its text. They are
    // the same only if both planes were read, each in its place.
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), QImage(preview).convertToFormat(QImage::Format_RGB32));
    // One plane alone is half the count.
    const QByteArray firstPlane = converted.out.left(converted.out.indexOf("};") + 2);
    const Run half = runCli(QStringList{"render", "-o", png} + formatOptions, firstPlane);
    QCOMPARE(half.exitCode, 1);
    QVERIFY2(half.err.contains("Byte count is incorrect"), half.err.constData());
}

QTEST_MAIN(TestCli)
void TestCli::targetsListsEveryTarget()
{
    const Run run = runCli({"targets"});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // One line for each row of the core's table, so a target added there must appear in the list.
    QCOMPARE(lines.size(), std::ssize(kNames<Target>.rows));
    for (std::size_t i = 0; i < kNames<Target>.rows.size(); ++i) {
        const auto& entry = kNames<Target>.rows[i];
        // The two spaces after the name belong to the check: without them "lvgl8" would also match
        // the line of "lvgl8-bin". Comparing line by line also pins the order.
        QVERIFY2(lines[qsizetype(i)].startsWith(QByteArray(entry.name.data(), qsizetype(entry.name.size())) + "  "),
            lines[qsizetype(i)].constData());
        QVERIFY(lines[qsizetype(i)].endsWith(QByteArray(entry.label.data(), qsizetype(entry.label.size()))));
    }
}

// A target's layout is the one its library reads; the layout options given
// change it. The frame's array holds what the core packs in that layout.
void TestCli::targetsSetTheLayoutTheOptionsChange_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QString>("layout"); // a named layout ...
    QTest::addColumn<int>("white"); // ... with this white bit
    const QSize panel(360, 240);
    QTest::newRow("adafruit-gfx on e-paper: gfx") << QStringList{"--target", "adafruit-gfx"} << panel << "gfx" << 0;
    // On an OLED a pixel that is lit has the bit 1, the other way round from the e-paper row
    // above. The layout itself stays the same.
    QTest::newRow("adafruit-gfx on an OLED: 1 lit")
        << QStringList{"--target", "adafruit-gfx", "--display", "oled"} << panel << "gfx" << 1;
    // The display is not given: a size of 128 x 64 is enough to be taken for an OLED. The next
    // row, four rows of pixels lower, stays e-paper, and its white bit is 0.
    QTest::newRow("an OLED preset is an OLED")
        << QStringList{"--target", "u8g2-xbm", "--size", "128x64"} << QSize(128, 64) << "xbm" << 1;
    QTest::newRow("u8g2-xbm on e-paper: xbm")
        << QStringList{"--target", "u8g2-xbm", "--size", "128x60"} << QSize(128, 60) << "xbm" << 0;
    QTest::newRow("ssd1306-buffer: pages") << QStringList{"--target", "ssd1306-buffer"} << panel << "pages" << 1;
    QTest::newRow("gxepd2-image: 1 white") << QStringList{"--target", "gxepd2-image"} << panel << "gfx" << 1;
    // Without the option this target would have 1, as in the row before. The options change the
    // layout that the target sets, whichever of them comes first in the program's own order of
    // work.
    QTest::newRow("a white bit given wins")
        << QStringList{"--target", "gxepd2-image", "--white-bit", "0"} << panel << "gfx" << 0;
    // The layout replaces the target's gfx, and the white bit expected with it is 1, the same as
    // for the pages of ssd1306-buffer.
    QTest::newRow("a layout given wins") << QStringList{"--target", "gxepd2", "--layout", "pages"} << panel << "pages"
                                         << 1;
}

void TestCli::targetsSetTheLayoutTheOptionsChange()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, panel);
    QFETCH(QString, layout);
    QFETCH(int, white);
    const Run run = runCli(QStringList{"convert"} + options + QStringList{path("small.png")});
    QCOMPARE(run.exitCode, 0);
    QByteArray bytes;
    const qsizetype open = run.out.indexOf('{');
    // Reads from the first brace to the first closing one, which is the frame's array, and skips
    // an empty item after a last comma. What else the target writes around it is not looked at
    // here.
    for (const QByteArray& item : run.out.mid(open + 1, run.out.indexOf('}') - open - 1).split(',')) {
        if (!item.trimmed().isEmpty())
            bytes += char(item.trimmed().mid(2).toUInt(nullptr, 16));
    }

    ConversionSettings settings;
    settings.format.panel = {panel.width(), panel.height()};
    settings.format.layout = *Named<BitmapLayout>(ToUtf8(layout));
    // The named layout brings a white bit of its own, so it is set after the layout. Set before,
    // it would be overwritten.
    settings.format.layout.white = white == 1 ? WhiteBit::One : WhiteBit::Zero;
    const Result<SourcePicture> source = ReadPictureFile(ToUtf8(path("small.png")), {settings.format.panel, {}});
    QVERIFY(source);
    const Frame expected = ConvertPicture(*source, settings).frame;
    // Has to come before the comparison below, which takes as many bytes from the expected frame
    // as the text holds and would read past its end if the text held more.
    QCOMPARE(bytes.size(), qsizetype(expected.bytes.size()));
    // char may be signed, so 0xFF could be -1 on one side and 255 on the other. The cast brings
    // both to the same type.
    QVERIFY(std::equal(bytes.begin(), bytes.end(), expected.bytes.begin(),
        [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }));
}

void TestCli::wholeBytesCallsWarnOfAnOddWidth_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("warning"); // empty: none
    // 250 columns take (250 + 7) / 8 = 32 bytes, and 32 * 8 = 256 columns are drawn. The whole
    // sentence is pinned here, with its advice to swap the sides and turn the picture.
    QTest::newRow("writeImage of 250 columns")
        << QStringList{"--target", "gxepd2-image", "--size", "250x122"}
        << "warning: A width of 250 pixels is not whole bytes: writeImage draws 256 columns a row, the last ones "
           "white. A controller takes rows along the panel's own width: if the panel is 122 x 250 in its own "
           "orientation, make the panel 122 x 250 and turn the picture 90 degrees.";
    QTest::newRow("Waveshare's 122 columns")
        << QStringList{"--target", "waveshare", "--size", "122x250"} << "Waveshare's drivers send 128 columns a row";
    // 248 is 31 whole bytes, the nearest width below 250 that needs no warning from the same
    // target.
    QTest::newRow("writeImage of 248 columns") << QStringList{"--target", "gxepd2-image", "--size", "248x122"} << "";
    // The width is the same 250 as in the first row, but this target draws with a call that takes
    // any width, so the warning depends on the target as well.
    QTest::newRow("drawBitmap draws any width") << QStringList{"--target", "gxepd2", "--size", "250x122"} << "";
}

void TestCli::wholeBytesCallsWarnOfAnOddWidth()
{
    QFETCH(QStringList, options);
    QFETCH(QString, warning);
    const Run run = runCli(QStringList{"convert"} + options + QStringList{path("small.png")});
    // A warning is no failure: the status stays 0 and the text is written. Only standard error
    // tells the difference.
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.isEmpty());
    if (warning.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(warning.toUtf8()) && run.err.count('\n') == 1, run.err.constData());
}

void TestCli::targetsNameArraysAfterThePicture()
{
    // A file named after a keyword makes no array of that name; Python's
    // names are in upper case.
    const QString picture = path(QStringLiteral("int.png"));
    QVERIFY(QFile::copy(path("small.png"), picture));
    // This target names the array without a g in front, so "int" would be a keyword in C. A name
    // taken from a file cannot be corrected by the user on the spot, so it gets the prefix Image_,
    // and the constants follow it as IMAGE_INT.
    const Run c = runCli({"convert", "--target", "u8g2-xbm", picture});
    QCOMPARE(c.exitCode, 0);
    QVERIFY2(
        c.out.contains("unsigned char Image_int[") && c.out.contains("#define IMAGE_INT_WIDTH 360"), c.out.constData());
    // INT in upper case is no keyword in Python, so it needs no prefix. The width and height are
    // those of the panel, 360 x 240, and not of the smaller picture.
    const Run python = runCli({"convert", "--target", "micropython", picture});
    QCOMPARE(python.exitCode, 0);
    QVERIFY(python.out.contains("\nimport framebuf\n\nINT_WIDTH = 360\nINT_HEIGHT = 240\nINT = bytearray(("));
}

#include "tst_cli.moc"

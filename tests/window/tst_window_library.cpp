/*
 * Drives the real main window through its widgets, keys, clipboard and events, then compares the
 * code text, canvas picture, status line and message texts with what the reference helpers work
 * out. Data mostly takes one path: an image is chosen or text enters the code area, the window
 * reads it, and the canvas either shows the new frame or keeps the old picture. Errors are looked
 * for in two places, the messages gathered by the fixture and the status bar, since pasting and
 * typing report differently. Tests share no window, but the clipboard belongs to the application
 * and outlives each test, so a test that pastes fills it first.
 */
#include "canvas/canvas.h"
#include "conversion.h"
#include "core_printing.h"
#include "core_reference.h"
#include "library/library.h"
#include "library/samples/sample_frames.h"
#include "qt_bridge.h"
#include "test_pictures.h"
#include "text/text.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

using namespace monoslate;

namespace {

// Gives the expected canvas picture for a sample, numbered from 1, drawn by the reference renderer
// from the sample's text and not taken from the window.
QImage renderedSample(int number)
{
    return reference::Rendered(SampleFrameText(number));
}

// Builds a valid list of 10,800 bytes in which byte i is i times the seed, cut to eight bits. Seed
// 3 gives 0x00, 0x03, 0x06 and so on, and item 86 is 258, which wraps to 0x02. Different odd seeds
// give different frames, so a test can tell its pasted frame from a sample or from another test's.
QString someFrameList(std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(10800);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * seed);
    return reference::ByteList(bytes);
}

} // namespace

// Qt Test finds the tests as private slots. A slot ending in _data fills a table, and the slot of
// the same name without the suffix runs once for each row, reading the columns by name with
// QFETCH. The column names and types in a pair must therefore agree, or the run stops at the
// fetch.
class TestWindowLibrary : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and before each data row, so undo history, selection and recorded
    // messages start fresh. If the window does not open, Qt Test skips the test body, which would
    // otherwise use a window that is not there.
    void init()
    {
        m_w = std::make_unique<WindowFixture>();
        QVERIFY(m_w->open());
    }
    // Runs after each test or row, also after a failed check, and destroys the window before the
    // next one is built.
    void cleanup() { m_w.reset(); }

    void samplesAreCardsInTheSampleLayout_data();
    void samplesAreCardsInTheSampleLayout();
    void openingListsTheSamplesAndSelectsNone();
    void choosingASample_data();
    void choosingASample();
    void pastingAFrameWithNoRowSelected();
    void wrongCountIsReportedOnce();
    void whiteSpaceIsLeftAlone();
    void editingNeverChangesTheLibrary();
    void fontPopupsChangeNothing();
    void hostileTextLeavesTheWindowUsable_data();
    void hostileTextLeavesTheWindowUsable();
    void codeAreaEdits_data();
    void codeAreaEdits();
    void typingAWrongCountUsesTheStatusLine();
    void aLongTextIsReadWhenTypingPauses();
    void textLongerThanAnyFrameIsLeftOut_data();
    void textLongerThanAnyFrameIsLeftOut();
    void undoTakesBackAPasteWithItsDeclaration();
    void typingIsOneUndoStepAndRedoTakesEitherKey_data();
    void typingIsOneUndoStepAndRedoTakesEitherKey();
    void largePastesDoNotPileUpInTheHistory();
    void aDecimalListIsNamedOnTheStatusLine_data();
    void aDecimalListIsNamedOnTheStatusLine();
    void theWheelMovesOnlyAFocusedOption();
    void ctrlFFindsInTheCode();

private:
    // Keys, paste shortcuts and focus checks need an active window: QApplication::focusWidget() is
    // null without one. The wait can time out and give false, so callers wrap the call in QVERIFY,
    // which cannot be used here because it returns without a value.
    bool activate()
    {
        m_w->window().activateWindow();
        return QTest::qWaitForWindowActive(&m_w->window());
    }
    // Owns the window under test and the list of messages it raised. Set only between init() and
    // cleanup().
    std::unique_ptr<WindowFixture> m_w;
};

// One row per sample. The numbers start at 1 like the image names, while the selector's rows start
// at 0.
void TestWindowLibrary::samplesAreCardsInTheSampleLayout_data()
{
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 3; ++n)
        QTest::addRow("Image%d", n) << n;
}

void TestWindowLibrary::samplesAreCardsInTheSampleLayout()
{
    QFETCH(int, number);
    const QString text = SampleFrameText(number);
    // The size follows from the layout: a line is 2 spaces, 16 items of 4 characters and 15
    // separators of 2, which makes 96. 675 lines give 64,800, and the 674 breaks of comma and line
    // feed add 1,348, in all 66,148.
    QCOMPARE(text.size(), 66148);
    // Matches one line of exactly 16 upper-case items indented by two spaces. Splitting at comma
    // plus line feed removes the comma at each line's end, so the last line, which has none, fits
    // the same pattern. 675 lines of 16 are the 10,800 bytes of a frame.
    static const QRegularExpression line(QStringLiteral("^  (0x[0-9A-F]{2}, ){15}0x[0-9A-F]{2}$"));
    const QStringList lines = text.split(QStringLiteral(",\n"));
    QCOMPARE(lines.size(), 675);
    for (const QString& l : lines)
        QVERIFY2(line.match(l).hasMatch(), qPrintable(l));
    const ParsedFrame parsed = ParseFrameText(ToUtf8(text));
    // Must hold before the frame is dereferenced below; a text that does not parse leaves it
    // empty.
    QVERIFY(parsed.frame);

    // A black-on-white card: a rule a few pixels thick across nearly the
    // whole width under a headword, glosses below it, a blank lower part.
    const QImage card = reference::Rendered(*parsed.frame);
    // Counts the opaque black pixels of row y from column from up to, but not including, column
    // to. Each comparison adds 0 or 1.
    auto blackIn = [&](int y, int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += card.pixel(x, y) == 0xFF000000u;
        return n;
    };
    // ruleTop stays at -1 while no rule is found, which the range check below then rejects.
    int ruleTop = -1, ruleRows = 0;
    for (int y = 0; y < 120; ++y) {
        // A row belongs to the rule when at least 320 of its 360 pixels are black, far more than a
        // row of lettering would give. The first such row sets ruleTop and each one adds to
        // ruleRows: rows 40 to 42 would give a top of 40 and 3 rows.
        if (blackIn(y, 0, 360) >= 320) {
            ruleTop = ruleTop < 0 ? y : ruleTop;
            ++ruleRows;
        }
    }
    // The top must lie below row 30 to leave room for the headword, and the rule must be 2 to 5
    // rows thick. The found position is printed on failure.
    QVERIFY2(ruleTop > 30 && ruleRows >= 2 && ruleRows <= 5, qPrintable(QString::number(ruleTop)));
    int headword = 0, glosses = 0, bottom = 0;
    for (int y = 0; y < ruleTop; ++y)
        headword += blackIn(y, 0, 360);
    // Starts just under the rule, so that its own black rows are not counted as glosses. With a
    // top of 40 and 3 rows, this covers rows 43 to 99.
    for (int y = ruleTop + ruleRows; y < ruleTop + 60; ++y)
        glosses += blackIn(y, 0, 360);
    for (int y = 200; y < 240; ++y)
        bottom += blackIn(y, 0, 360);
    // The thresholds only ask for a fair amount of ink, so they do not depend on exact letter
    // shapes. The lower 40 rows, by contrast, must hold no black pixel at all.
    QVERIFY(headword > 1000);
    QVERIFY(glosses > 300);
    QCOMPARE(bottom, 0);
}

void TestWindowLibrary::openingListsTheSamplesAndSelectsNone()
{
    Window1& w = m_w->window();
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3"}));
    QCOMPARE(w.imageSelector()->count(), 3);
    QCOMPARE(w.imageSelector()->itemText(2), QStringLiteral("Image3"));
    // -1 is a combo box with no current item. The code area, canvas and list must be empty to
    // match, since nothing has been chosen yet.
    QCOMPARE(w.imageSelector()->currentIndex(), -1);
    QVERIFY(w.taData()->toPlainText().isEmpty());
    QVERIFY(w.Canvas1()->picture().isNull());
    QCOMPARE(w.lb1()->count(), 0);
    // At the left, 63 down, or higher where the screen is too short for that.
    QCOMPARE(w.x(), 0);
    QVERIFY(w.y() <= 63);
    QVERIFY(w.y() == 63 || w.frameGeometry().bottom() == w.screen()->availableGeometry().bottom());
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowLibrary::choosingASample_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("Image1") << 0;
    QTest::newRow("Image2") << 1;
    QTest::newRow("Image3") << 2;
}

void TestWindowLibrary::choosingASample()
{
    QFETCH(int, row);
    Window1& w = m_w->window();
    // Changing the index in code takes the place of a user's choice. The window has to react to
    // the change itself, as no other call follows before the canvas is checked.
    w.imageSelector()->setCurrentIndex(row);
    QCOMPARE(w.Canvas1()->picture(), renderedSample(row + 1));
    const QString text = w.taData()->toPlainText();
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("unsigned char gImage%1[10800] = {").arg(row + 1));
    // The sample text is trimmed before it is wrapped, so the first line of items loses its two
    // spaces while the later ones keep theirs.
    QVERIFY(lines[1].startsWith(u"0x"));
    QVERIFY(lines[2].startsWith(u"  0x"));
    QCOMPARE(lines.last(), QStringLiteral("};"));
    // 675 lines of items, plus the opening line and the closing brace.
    QCOMPARE(lines.size(), 677);
    QCOMPARE(text,
        QStringLiteral("unsigned char gImage%1[10800] = {\n").arg(row + 1) + SampleFrameText(row + 1).trimmed()
            + QStringLiteral("\n};"));
    QCOMPARE(w.lb1()->count(), 0);
    QVERIFY(m_w->messages.isEmpty());
}

// With no image chosen there is no name to put in the declaration, so the array is called plain g.
// The pasted frame is still drawn, and the library keeps its three images: pasting adds none.
void TestWindowLibrary::pastingAFrameWithNoRowSelected()
{
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString list = someFrameList(3);
    QApplication::clipboard()->setText(list);
    w.taData()->setFocus();
    QTest::keySequence(w.taData(), QKeySequence::Paste);
    QCOMPARE(w.taData()->toPlainText(), reference::Declaration(list, QString(), 10800));
    QVERIFY(w.taData()->toPlainText().startsWith(u"unsigned char g[10800] = {\n  0x00,0x03,"));
    QCOMPARE(w.Canvas1()->picture(), reference::Rendered(list));
    QVERIFY(m_w->messages.isEmpty());
    QCOMPARE(w.library().images().size(), 3);
}

void TestWindowLibrary::wrongCountIsReportedOnce()
{
    Window1& w = m_w->window();
    QVERIFY(activate());
    w.imageSelector()->setCurrentIndex(0);
    const QImage card = w.Canvas1()->picture();
    // The trailing comma opens one more, empty item, so 10,800 bytes are counted as 10,801.
    const QString text = someFrameList(5) + u',';
    QApplication::clipboard()->setText(text);
    w.taData()->setFocus();
    w.taData()->selectAll();
    QTest::keySequence(w.taData(), QKeySequence::Paste);
    // Comparing the whole list checks the number of messages along with the wording: a second
    // report of the same paste would fail here.
    QCOMPARE(m_w->messages, QStringList{QStringLiteral("Error!\n\nByte count is incorrect: 10801 vs 10,800!")});
    QCOMPARE(w.Canvas1()->picture(), card);
    // The text is kept as it was pasted, for the user to mend.
    QCOMPARE(w.taData()->toPlainText(), text);
}

// Text of nothing but white space is neither a frame nor an error. It stays as it is, the picture
// stays, and no message appears, where a count of its items would have been reported as wrong.
void TestWindowLibrary::whiteSpaceIsLeftAlone()
{
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(2);
    const QImage card = w.Canvas1()->picture();
    const QString blank = QStringLiteral("   \n\n\t  \n");
    w.taData()->setPlainText(blank);
    QCOMPARE(w.taData()->toPlainText(), blank);
    QCOMPARE(w.Canvas1()->picture(), card);
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowLibrary::editingNeverChangesTheLibrary()
{
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(0);
    const QString declaration = w.taData()->toPlainText();
    // A valid frame, so the edit is really taken up by the window and not turned away for its
    // count. The library's own text must differ from it afterwards.
    w.taData()->setPlainText(someFrameList(7));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image1")).value_or(QString()), SampleFrameText(1));
    // Goes to another image and back, because setting a combo box to the index it already has is
    // no change and would not load the image again.
    w.imageSelector()->setCurrentIndex(1);
    w.imageSelector()->setCurrentIndex(0);
    QCOMPARE(w.taData()->toPlainText(), declaration);
    QCOMPARE(w.Canvas1()->picture(), renderedSample(1));
}

void TestWindowLibrary::fontPopupsChangeNothing()
{
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(1);
    const QString text = w.taData()->toPlainText();
    const QImage picture = w.Canvas1()->picture();
    // Both popups are moved while a sample is shown, so that a handler which reloaded, rewrote or
    // cleared the code would show up in the text, the picture or the chosen row.
    w.fontSelector()->setCurrentIndex(2);
    w.fontSizeSelector()->setCurrentIndex(5);
    QCOMPARE(w.taData()->toPlainText(), text);
    QCOMPARE(w.Canvas1()->picture(), picture);
    QCOMPARE(w.imageSelector()->currentIndex(), 1);
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3"}));
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image2")).value_or(QString()), SampleFrameText(2));
}

void TestWindowLibrary::hostileTextLeavesTheWindowUsable_data()
{
    // Scaled down from the 10 MB and 50 MB texts that monoslate-bench pastes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tokens");
    // Without a comma the whole text counts as a single item, however long it is. The test below
    // also uses a count of 1 to recognise this row.
    QTest::newRow("a 2 MB line without commas") << QString(2'000'000, u'F') << 1;
    QString frames;
    while (frames.size() < 5'000'000)
        frames += SampleFrameText(1) + QStringLiteral(",\n");
    // The loop adds 66,150 characters a pass and stops at 76 copies, just over 5 million. The
    // expected count comes from the reference counter, which also has to deal with the comma and
    // line feed left at the end.
    QTest::newRow("5 MB of frame text") << frames << reference::TokensIn(frames);
}

void TestWindowLibrary::hostileTextLeavesTheWindowUsable()
{
    QFETCH(QString, text);
    QFETCH(int, tokens);
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.imageSelector()->setCurrentIndex(2);
    const QImage card = w.Canvas1()->picture();
    QApplication::clipboard()->setText(text);
    w.taData()->setFocus();
    // Selects through the menu action, so the paste replaces the declaration of Image3 and the
    // text afterwards is exactly the clipboard's.
    w.EditSelectAll()->trigger();
    QTest::keySequence(w.taData(), QKeySequence::Paste);
    QCOMPARE(m_w->messages, QStringList{reference::ByteCountMessage(tokens)});
    QVERIFY(w.taData()->toPlainText() == text);
    QCOMPARE(w.Canvas1()->picture(), card);
    // A line that long goes on from row to row, as wide as the view.
    if (tokens == 1)
        QVERIFY(w.taData()->rowCount() > text.size() / 200);
    // repaint() paints before it returns, whereas update() would only queue the work. Drawing the
    // huge text therefore happens inside the test.
    w.taData()->repaint();
    // Still usable: choosing an image shows it at once.
    w.imageSelector()->setCurrentIndex(0);
    QCOMPARE(w.Canvas1()->picture(), renderedSample(1));
    QVERIFY(w.taData()->toPlainText()
        == reference::Declaration(SampleFrameText(1).trimmed(), QStringLiteral("Image1"), 10800));
}

void TestWindowLibrary::codeAreaEdits_data()
{
    // Each edit starts from the declaration of Image1 in the code area.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expectedText"); // empty: checked by the frame alone
    QTest::addColumn<QByteArray>("expectedFrame");
    QTest::addColumn<int>("declarations");
    QTest::addColumn<QStringList>("messages");

    // Gives a sample's bytes as a QByteArray, which Qt Test can store in a column. The constructor
    // copies them, so the result outlives the local frame.
    const auto sampleBytes = [](int number) {
        const MonoFrame f = reference::FrameOf(SampleFrameText(number));
        return QByteArray(reinterpret_cast<const char*>(f.bytes.data()), kFrameBytes);
    };
    QByteArray typedF0 = sampleBytes(1);
    typedF0[0] = char(0xF0); // "0xFF" followed by a typed "0" reads F0
    // The replace edit types 0x3C over the first item, so only byte 0 differs from Image1.
    QByteArray replaced = sampleBytes(1);
    replaced[0] = char(0x3C);
    QTest::newRow("type one character into a valid frame")
        << "type" << QString() << QString() << typedF0 << 1 << QStringList();
    QTest::newRow("replace one item by typing")
        << "replace" << QString() << QString() << replaced << 1 << QStringList();

    // A text that already carries a declaration must stay as pasted, under its own name: it is not
    // wrapped again and not renamed to the chosen Image1.
    const QString ownDeclaration
        = reference::Declaration(SampleFrameText(2).trimmed(), QStringLiteral("Image2"), 10800);
    QTest::newRow("paste the program's own declaration")
        << "paste" << ownDeclaration << ownDeclaration << sampleBytes(2) << 1 << QStringList();

    // A 180 by 120 picture is smaller than the canvas, so the output also carries a partial array
    // of 180 * 120 / 8 = 2,700 bytes. Reading it must take the full frame and not count the
    // partial bytes with it.
    const ConversionResult small = reference::Convert(testpictures::Noise({180, 120}, 6));
    const QString fullOutput = reference::CodeText(small, QStringLiteral("Image_4"));
    QVERIFY(fullOutput.contains(u"gPartial_Image_4[2700]"));
    QTest::newRow("paste its full output with the partial block")
        << "paste" << fullOutput << fullOutput
        << QByteArray(reinterpret_cast<const char*>(small.frame.bytes.data()), kFrameBytes) << 1 << QStringList();

    // A bare list is the one paste that gets rewritten: it is wrapped in a declaration named after
    // the chosen image.
    const QString list = someFrameList(3);
    const MonoFrame listFrame = reference::FrameOf(list);
    QTest::newRow("paste a bare byte list")
        << "paste" << list << reference::Declaration(list, QStringLiteral("Image1"), 10800)
        << QByteArray(reinterpret_cast<const char*>(listFrame.bytes.data()), kFrameBytes) << 1 << QStringList();

    // 10,800 items and one more. The text stays unwrapped, hence 0 declarations, and the canvas
    // goes on showing Image1, hence the sample's bytes.
    const QString wrong = someFrameList(4) + QStringLiteral(",0x00");
    QTest::newRow("paste a wrong count") << "paste" << wrong << wrong << sampleBytes(1) << 0
                                         << QStringList{
                                                QStringLiteral("Error!\n\nByte count is incorrect: 10801 vs 10,800!")};
}

// Makes one edit to Image1's declaration, then runs the same checks for all rows: the text, the
// number of declarations, the messages, the canvas and the untouched library.
void TestWindowLibrary::codeAreaEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, clipboard);
    QFETCH(QString, expectedText);
    QFETCH(QByteArray, expectedFrame);
    QFETCH(int, declarations);
    Window1& w = m_w->window();
    QVERIFY(activate());
    w.imageSelector()->setCurrentIndex(0);
    CodeArea* code = w.taData();
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    const QString before = code->toPlainText();
    // Start of the first item. The opening line holds no 0x, so the first hit is a byte and not
    // part of the declaration.
    const int firstItem = int(before.indexOf(u"0x"));

    if (edit == u"paste") {
        QApplication::clipboard()->setText(clipboard);
        code->selectAll();
        QTest::keySequence(code, QKeySequence::Paste);
    } else {
        // In the middle of the text, away from its ends, where the view
        // must not jump and the cursor must not leave the typed item.
        CodeView::TextCursor c;
        // An item is four characters long. For "type" the cursor goes behind the first one, making
        // 0xFF into 0xFF0; for "replace" it goes in front, and the next step extends the selection
        // over those four characters.
        c.setPosition(firstItem + (edit == u"type" ? 4 : 0));
        if (edit == u"replace")
            c.setPosition(firstItem + 4, true);
        code->setTextCursor(c);
        const int scroll = code->verticalScrollBar()->value();
        const QString typed = edit == u"type" ? QStringLiteral("0") : QStringLiteral("0x3C");
        QTest::keyClicks(code, typed);
        // Typing one character behind the item ends at 4 + 1 = 5; typing four over the selection
        // ends at 4.
        QCOMPARE(code->textCursor().position, firstItem + (edit == u"type" ? 5 : 4));
        QCOMPARE(code->verticalScrollBar()->value(), scroll);
        // Nothing was rewritten: the text is the old one with the typing in
        // it, and undo still knows the typing.
        QCOMPARE(code->toPlainText(),
            QString(before).replace(firstItem + (edit == u"type" ? 4 : 0), edit == u"type" ? 0 : 4, typed));
        QVERIFY(code->isUndoAvailable());
    }

    const QString text = code->toPlainText();
    if (!expectedText.isEmpty())
        QCOMPARE(text, expectedText);
    // Counts opening lines of full frames only: a partial block has another size in its brackets.
    // A list wrapped twice would give 2.
    QCOMPARE(int(text.count(QStringLiteral("[10800] = {"))), declarations);
    // QTEST compares with the current row's "messages" column directly, which is why that column
    // is not fetched above.
    QTEST(m_w->messages, "messages");
    // The canvas shows the frame the text holds.
    MonoFrame expected;
    // Writes as many bytes as the column holds, so each row must supply exactly kFrameBytes.
    std::copy(expectedFrame.begin(), expectedFrame.end(), expected.bytes.begin());
    QCOMPARE(w.Canvas1()->picture(), reference::Rendered(expected));
    // Only a text with a declaration can be read back as a frame. After the wrong count, the
    // canvas still shows the earlier frame, which the text no longer holds.
    if (declarations == 1)
        QCOMPARE(reference::FrameOf(text), expected);
    QCOMPARE(w.library().images().frameText(QStringLiteral("Image1")).value_or(QString()), SampleFrameText(1));
}

void TestWindowLibrary::aLongTextIsReadWhenTypingPauses()
{
    // Two megabytes of frame text, pasted: read at once. Typed into, it is
    // read again once typing pauses, not at each key.
    Window1& w = m_w->window();
    QVERIFY(activate());
    const QString frame = SampleFrameText(1).trimmed() + QStringLiteral(",\n");
    QString text;
    qint64 items = 0;
    // Makes the text longer than kReadAtOnce, the limit up to which typing is read at each key.
    // items keeps step with the copies, 10,800 for each, and gives the count expected in the
    // message.
    while (text.size() <= Window1::kReadAtOnce) {
        text += frame;
        items += kFrameBytes;
    }
    text.chop(2); // the last comma and line feed
    CodeArea* code = w.taData();
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(code, QKeySequence::Paste);
    QCOMPARE(m_w->messages.size(), 1);
    QCOMPARE(m_w->messages.front(), QStringLiteral("Error!\n\nByte count is incorrect: %1 vs 10,800!").arg(items));
    // At the end of the text, the typed comma and item make exactly one item more. The cursor is
    // moved there explicitly so that the count does not depend on where the paste left it.
    code->moveCursor(CodeView::To::End);
    QTest::keyClicks(code, ",0x00");
    QCOMPARE(code->toPlainText().size(), text.size() + 5);
    QVERIFY(w.statusBar()->currentMessage().isEmpty()); // not read yet
    // QTRY_COMPARE runs the event loop and tries again until the delayed reading has happened, or
    // fails after its timeout. A plain comparison would come too early.
    QTRY_COMPARE(
        w.statusBar()->currentMessage(), QStringLiteral("Byte count is incorrect: %1 vs 10,800!").arg(items + 1));
    QCOMPARE(m_w->messages.size(), 1); // typing never opens the box
}

// The two ways in, clipboard and drag and drop, must keep the same limit.
void TestWindowLibrary::textLongerThanAnyFrameIsLeftOut_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("pasted") << false;
    QTest::newRow("dropped") << true;
}

void TestWindowLibrary::textLongerThanAnyFrameIsLeftOut()
{
    // Over 64 MiB, as the command line refuses it: the code stays as it was.
    QFETCH(bool, dropped);
    Window1& w = m_w->window();
    w.imageSelector()->setCurrentIndex(1);
    CodeArea* code = w.taData();
    const QString before = code->toPlainText();
    // One character over the limit. Each 0 takes one byte in UTF-8, so the byte count is over by
    // one as well.
    const QString huge(qsizetype(kMaxFrameTextBytes) + 1, u'0');
    if (dropped) {
        // Both events point to this data without owning it. It can live on the stack because
        // sendEvent() returns only after the event has been handled.
        QMimeData data;
        data.setText(huge);
        const QPoint at = code->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter event goes first, as in a real drag, and both go to the viewport, which is
        // where a scroll area receives its mouse and drag events.
        QApplication::sendEvent(code->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(code->viewport(), &drop);
    } else {
        QApplication::clipboard()->setText(huge);
        code->setFocus();
        QTest::keySequence(code, QKeySequence::Paste);
        // The clipboard outlives the test, so the huge text is dropped here and not carried
        // through the tests that follow.
        QApplication::clipboard()->clear();
    }
    QCOMPARE(code->toPlainText(), before);
    QCOMPARE(w.statusBar()->currentMessage(),
        QStringLiteral("The text is over 64 MiB, longer than any frame text: left out"));
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowLibrary::typingAWrongCountUsesTheStatusLine()
{
    Window1& w = m_w->window();
    QVERIFY(activate());
    w.imageSelector()->setCurrentIndex(1);
    const QImage card = w.Canvas1()->picture();
    CodeArea* code = w.taData();
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    // Just behind the first item. A comma typed here stands next to the one already there, and the
    // empty item between them raises the count to 10,801.
    const qsizetype at = code->toPlainText().indexOf(u"0x") + 4;
    code->setTextCursor({at, at});

    QTest::keyClick(code, Qt::Key_Comma);
    QTest::keyClick(code, Qt::Key_Space); // would press the box's button
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Byte count is incorrect: 10801 vs 10,800!"));
    QVERIFY(m_w->messages.isEmpty());
    QCOMPARE(w.Canvas1()->picture(), card);
    QCOMPARE(QApplication::focusWidget(), code);

    // Two backspaces remove the space and the comma. The count is right again, so the status line
    // must clear by itself and the text must equal the untouched declaration.
    QTest::keyClick(code, Qt::Key_Backspace);
    QTest::keyClick(code, Qt::Key_Backspace);
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QCOMPARE(w.Canvas1()->picture(), card);
    QCOMPARE(
        code->toPlainText(), reference::Declaration(SampleFrameText(2).trimmed(), QStringLiteral("Image2"), 10800));
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowLibrary::undoTakesBackAPasteWithItsDeclaration()
{
    Window1& w = m_w->window();
    QVERIFY(activate());
    w.imageSelector()->setCurrentIndex(2);
    CodeArea* code = w.taData();
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    const QString before = code->toPlainText();
    QApplication::clipboard()->setText(someFrameList(9));
    code->selectAll();
    QTest::keySequence(code, QKeySequence::Paste);
    QVERIFY(code->toPlainText().startsWith(u"unsigned char gImage3[10800] = {\n  0x00,0x09,"));
    // The cursor stays at the end of what was pasted, inside the braces.
    QCOMPARE(code->textCursor().position, code->toPlainText().size() - 3);

    // A single Undo has to take back the paste and the declaration put around it; if they were two
    // steps, the bare list would be left here. The canvas follows the text back to the sample.
    QTest::keySequence(code, QKeySequence::Undo);
    QCOMPARE(code->toPlainText(), before);
    QCOMPARE(w.Canvas1()->picture(), renderedSample(3));
    QTest::keySequence(code, QKeySequence::Redo);
    QCOMPARE(code->toPlainText(), reference::Declaration(someFrameList(9), QStringLiteral("Image3"), 10800));
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowLibrary::typingIsOneUndoStepAndRedoTakesEitherKey_data()
{
    QTest::addColumn<QKeySequence>("redo");
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

void TestWindowLibrary::typingIsOneUndoStepAndRedoTakesEitherKey()
{
    QFETCH(QKeySequence, redo);
    Window1& w = m_w->window();
    QVERIFY(activate());
    w.imageSelector()->setCurrentIndex(0);
    CodeArea* code = w.taData();
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    const QString chosen = code->toPlainText();
    code->moveCursor(CodeView::To::End);
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClicks(code, QStringLiteral("// first"));
    QTest::keyClick(code, Qt::Key_Backspace); // erasing what was typed is part of it
    // A jump elsewhere starts a new step.
    code->moveCursor(CodeView::To::Start);
    QTest::keyClicks(code, QStringLiteral("/* x */"));
    const QString typed = code->toPlainText();
    QCOMPARE(typed, QStringLiteral("/* x */") + chosen + QStringLiteral("\n// firs"));
    // One step for the comment at the end and one for the comment at the start. Loading the image
    // is not a step, which is why Undo is no longer available once the chosen text is back.
    QCOMPARE(code->undoSteps(), 2);

    QTest::keySequence(code, QKeySequence::Undo);
    QCOMPARE(code->toPlainText(), chosen + QStringLiteral("\n// firs"));
    QTest::keySequence(code, QKeySequence::Undo);
    QCOMPARE(code->toPlainText(), chosen);
    QVERIFY(!code->isUndoAvailable());
    // Through the Edit menu's Redo, whose keys both work.
    QVERIFY(w.EditRedo()->shortcuts().contains(redo));
    QTest::keySequence(code, redo);
    QCOMPARE(code->toPlainText(), chosen + QStringLiteral("\n// firs"));
    // The first Redo went through the key under test, the second goes through the menu action, so
    // both ways are checked against one history.
    w.EditRedo()->trigger();
    QCOMPARE(code->toPlainText(), typed);
    QVERIFY(!code->isRedoAvailable());
}

// Pastes eight large texts one after the other and checks the history's size after each, then
// checks that Undo still reaches the text before the last.
void TestWindowLibrary::largePastesDoNotPileUpInTheHistory()
{
    // Each paste replaces the whole text; the history holds at most its cap
    // (the newest step whatever its size), dropping the oldest steps.
    Window1& w = m_w->window();
    QVERIFY(activate());
    CodeArea* code = w.taData();
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    const qsizetype lines = 40000; // 40,000 lines of 80: 3.2 million characters
    QString previous;
    for (int paste = 0; paste < 8; ++paste) {
        QString junk;
        junk.reserve(lines * 81);
        // The paste's number is part of each line, so the texts differ from one another and the
        // last check can tell which one came back.
        const QString line = QStringLiteral("%1 junk ").arg(paste).repeated(10).left(80) + u'\n';
        for (qsizetype i = 0; i < lines; ++i)
            junk += line;
        QApplication::clipboard()->setText(junk);
        code->selectAll();
        QTest::keySequence(code, QKeySequence::Paste);
        QCOMPARE(code->toPlainText().size(), junk.size());
        // The greater of the two bounds applies: the cap normally, or the newest step's own size
        // where that alone is above the cap, because that step is kept regardless.
        QVERIFY(code->history().bytes() <= std::max(CodeArea::kHistoryCap, code->history().last().bytes()));
        if (paste > 0) {
            // Never more than the cap allows: each step holds two texts of
            // 6.4 MB.
            QVERIFY2(code->undoSteps() <= 3, qPrintable(QString::number(code->undoSteps())));
        }
        // The loop ends with paste 7, so one Undo must bring back paste 6.
        if (paste == 6)
            previous = junk;
    }
    // The newest step is always there: Undo brings back the paste before.
    QTest::keySequence(code, QKeySequence::Undo);
    QCOMPARE(code->toPlainText(), previous);
}

void TestWindowLibrary::aDecimalListIsNamedOnTheStatusLine_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("line");
    QStringList decimal;
    // Counts 0 to 255 over and over in decimal. Numbers up to 99 also pass as hex digits, so 100
    // is the first one that can be named; its last two characters give 0x00.
    for (int i = 0; i < 10800; ++i)
        decimal << QString::number(i % 256);
    QTest::newRow("decimal, from other firmware")
        << decimal.join(u", ") << "line 2: 100 is not a hex byte; read as 0x00";
    QStringList junk = QStringList(10800, QStringLiteral("0x00"));
    // Item 20 is the only bad one. Its last two characters, 01, are what is read, in the same way
    // as 0xFF0 reads as F0.
    junk[20] = QStringLiteral("0xMoveMe201");
    QTest::newRow("a junk word") << junk.join(u",") << "line 3: 0xMoveMe201 is not a hex byte; read as 0x01";
    // A clean hexadecimal list must leave the status line empty, so the note is not shown for each
    // paste.
    QTest::newRow("hexadecimal") << someFrameList(3) << "";
}

void TestWindowLibrary::aDecimalListIsNamedOnTheStatusLine()
{
    // The list is wrapped in its declaration; the line is the one the item
    // stands on then.
    QFETCH(QString, list);
    QFETCH(QString, line);
    Window1& w = m_w->window();
    QVERIFY(activate());
    w.imageSelector()->setCurrentIndex(0);
    CodeArea* code = w.taData();
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    QApplication::clipboard()->setText(list);
    code->selectAll();
    QTest::keySequence(code, QKeySequence::Paste);
    // The bytes are read as ever: the preview shows them.
    QCOMPARE(w.Canvas1()->picture(), reference::Rendered(list));
    QCOMPARE(w.statusBar()->currentMessage(), line);
    QVERIFY(m_w->messages.isEmpty());
}

// Find: typed text is selected where it stands, Enter goes on, Shift+Enter
// back, round the ends; Esc leaves the match selected in the code area.
void TestWindowLibrary::ctrlFFindsInTheCode()
{
    Window1& w = m_w->window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.taData()->setFocus();
    // Together with the next line this gives a text with 0x12 at positions 3, 11 and 19, the last
    // one on the second line, so the search also has to cross a line break.
    QTest::keyClicks(w.taData(), QStringLiteral("ab 0x12 cd 0x12"));
    QTest::keyClick(w.taData(), Qt::Key_Return);
    QTest::keyClicks(w.taData(), QStringLiteral("ef 0x12"));
    const QString text = w.taData()->toPlainText();
    w.taData()->moveCursor(CodeView::To::Start);
    QTest::keyClick(w.taData(), Qt::Key_F, Qt::ControlModifier);
    auto* find = w.statusBar()->findChild<QLineEdit*>(QStringLiteral("findField"));
    QVERIFY(find);
    QTRY_VERIFY(find->hasFocus());
    QTest::keyClicks(find, QStringLiteral("0x12"));
    // Reads the start of the current selection anew at each call, so one lambda serves after every
    // key press.
    const auto selected = [&] { return w.taData()->textCursor().selectionStart(); };
    QCOMPARE(w.taData()->selectedText(), QStringLiteral("0x12"));
    // The search runs again with each typed character. The selection must still be at position 3
    // after four of them: each key refines the match and does not move on to the next.
    QCOMPARE(selected(), text.indexOf(u"0x12"));
    QTest::keyClick(find, Qt::Key_Return);
    // Looking from position 4 skips the first match at 3 and finds the second at 11.
    QCOMPARE(selected(), text.indexOf(u"0x12", 4));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(selected(), text.lastIndexOf(u"0x12"));
    QTest::keyClick(find, Qt::Key_Return); // round to the first
    QCOMPARE(selected(), text.indexOf(u"0x12"));
    QTest::keyClick(find, Qt::Key_Return, Qt::ShiftModifier); // and back round to the last
    QCOMPARE(selected(), text.lastIndexOf(u"0x12"));
    // Text that is not there is said, and nothing moves.
    QTest::keyClicks(find, QStringLiteral("z"));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("“0x12z” is not in the code"));
    QCOMPARE(selected(), text.lastIndexOf(u"0x12"));
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QTRY_VERIFY(w.taData()->hasFocus());
    QCOMPARE(w.taData()->selectedText(), QStringLiteral("0x12"));
    QCOMPARE(w.taData()->toPlainText(), text); // finding changes nothing
}

void TestWindowLibrary::theWheelMovesOnlyAFocusedOption()
{
    Window1& w = m_w->window();
    QVERIFY(activate());
    w.taData()->setFocus();
    QSlider* slider = w.SliderBW();
    // Sends one upward notch, an angle delta of 120, to the middle of the target. The event goes
    // straight to the widget, so the mouse pointer's real position plays no part.
    auto wheel = [&](QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    // Neither option has the focus, so both must keep their starting values, 96 and row 0, and the
    // wheel must not draw the focus away from the code area.
    wheel(slider);
    wheel(w.ditherSelector());
    QCOMPARE(slider->value(), 96);
    QCOMPARE(w.ditherSelector()->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), w.taData());
    slider->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), slider);
    // The same event now has to change the value, which shows that the earlier ones were ignored
    // for want of focus and not because they had no effect at all.
    wheel(slider);
    QVERIFY(slider->value() != 96);
}

// Supplies main() with the application object the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestWindowLibrary)
#include "tst_window_library.moc"

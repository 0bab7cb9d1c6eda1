// The code view on its own: how a text falls into rows, and the editing a
// user does with keys, the mouse and the clipboard.
#include "code/code_area.h"
#include "code/text_lines.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

using namespace monoslate;

using Rows = QList<QPair<qsizetype, qsizetype>>; // each row's start and length

// The first four tests check TextLines, ViewText and ReadLined directly, with no widget. The
// others show a CodeArea made by area(), send it real key, mouse or clipboard events, and read
// back the text, the cursor and the undo steps. A slot ending in _data fills the table for the
// slot it is named after, which Qt Test then runs once per table row.
class TestCodeView : public QObject {
    Q_OBJECT
private slots:
    void rowsOfAText_data();
    void rowsOfAText();
    void spotsAndPositions_data();
    void spotsAndPositions();
    void anEditMovesTheLinesAfterIt_data();
    void anEditMovesTheLinesAfterIt();
    void readLinedFindsEveryLine_data();
    void readLinedFindsEveryLine();

    void keysEditAndMove_data();
    void keysEditAndMove();
    void typingIsOneUndoStep();
    void pasteReplacesTheSelectionWithLineFeeds();
    void mouseSelects();
    void aProgramWriteKeepsCursorAndView();
    void theProgramsBytesAreEditedAsText();
    void aScreenReaderReadsTheText();

private:
    // A code area with a fixed-pitch font, shown, holding `text` as the
    // user's own.
    std::unique_ptr<CodeArea> area(const QString& text, QSize size = QSize(300, 120));
};

void TestCodeView::rowsOfAText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<Rows>("rows");
    // Even an empty text has one row, of length 0, so position 0 has a place to be shown.
    QTest::newRow("empty") << QString() << 4 << Rows{{0, 0}};
    // Ten characters at four columns break after 4 and 8. No line feed lies between these rows, so
    // each start is the previous start plus its length.
    QTest::newRow("a long line goes on") << QStringLiteral("abcdefghij") << 4 << Rows{{0, 4}, {4, 4}, {8, 2}};
    // The line feed at 4 belongs to no row, so the next row starts at 5. A line that exactly fills
    // its row does not add an empty row after it.
    QTest::newRow("a line that fills its row") << QStringLiteral("abcd\nx") << 4 << Rows{{0, 4}, {5, 1}};
    QTest::newRow("lines") << QStringLiteral("ab\n\ncd") << 4 << Rows{{0, 2}, {3, 0}, {4, 2}};
    // A line feed at the end opens one more line: the row at 3 has no characters but still counts.
    QTest::newRow("last line empty") << QStringLiteral("ab\n") << 4 << Rows{{0, 2}, {3, 0}};
    // A tab reaches the next multiple of eight columns of its row.
    QTest::newRow("tab within a row") << QStringLiteral("a\tb") << 10 << Rows{{0, 3}};
    // The letters take columns 0 to 7. The tab would reach from 8 to 16, beyond the nine columns,
    // so it begins the next row. Counted from that row's start it ends at column 8, which leaves
    // the ninth column for the x: start 8, length 2.
    QTest::newRow("tab past a row") << QStringLiteral("abcdefgh\tx") << 9 << Rows{{0, 8}, {8, 2}};
}

void TestCodeView::rowsOfAText()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(Rows, rows);
    // The same rows whether the text is kept as a QString or as the bytes
    // the core wrote.
    for (const ViewText& kept : {ViewText(text), ViewText::FromAscii(text.toStdString())}) {
        TextLines lines;
        lines.index(kept, columns);
        // The counts are compared first, and a failed QCOMPARE leaves the function, so the loop
        // below cannot index past either list.
        QCOMPARE(lines.rowCount(), rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const TextLines::Row row = lines.row(r);
            // The extra parentheses keep the preprocessor from taking the comma in the template
            // arguments as a separator between macro arguments.
            QCOMPARE((QPair<qsizetype, qsizetype>(row.start, row.length)), rows[r]);
        }
    }
}

void TestCodeView::spotsAndPositions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("start") << QStringLiteral("abcdefghij") << 4 << 0 << 0 << 0;
    // Position 4 is both the end of the first row and the start of the second. Where a line goes
    // on, the later row wins.
    QTest::newRow("start of the second row") << QStringLiteral("abcdefghij") << 4 << 4 << 1 << 0;
    // Here position 4 stands before a line feed and the line has no further row, so the cursor
    // stays behind the last character, at column 4 of a four-column row.
    QTest::newRow("end of a full last row") << QStringLiteral("abcd\nx") << 4 << 4 << 0 << 4;
    // Position 6 is the end of the text: the row starts at 5, so the column is 6 - 5 = 1.
    QTest::newRow("next line") << QStringLiteral("abcd\nx") << 4 << 6 << 1 << 1;
    // The a takes column 0 and the tab runs from column 1 to 8, so the position after it, 2, is
    // shown at column 8.
    QTest::newRow("after a tab") << QStringLiteral("a\tb") << 10 << 2 << 0 << 8;
    QTest::newRow("after a tab that begins a row") << QStringLiteral("abcdefgh\tx") << 9 << 9 << 1 << 8;
}

void TestCodeView::spotsAndPositions()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(int, position);
    QFETCH(int, row);
    QFETCH(int, column);
    const ViewText kept = ViewText::FromAscii(text.toStdString());
    TextLines lines;
    lines.index(kept, columns);
    const TextLines::Spot spot = lines.spotOf(position);
    QCOMPARE(spot.row, row);
    QCOMPARE(spot.column, column);
    // And back: the column a position is shown at finds it again.
    QCOMPARE(lines.positionAt(row, column), position);
}

void TestCodeView::anEditMovesTheLinesAfterIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QList<qsizetype>>("starts"); // of the lines after the edit
    // Taking "b\nc" out and putting "X\nY\nZ" in gives "aX\nY\nZd\nef". The line feeds are now at
    // 2, 4 and 7, so lines start at 3, 5 and 8. The last start is an old one moved by the two
    // characters gained.
    QTest::newRow("lines replaced by more") << "ab\ncd\nef" << 1 << 3 << "X\nY\nZ" << QList<qsizetype>{0, 3, 5, 8};
    QTest::newRow("a line feed typed at the end") << "ab" << 2 << 0 << "\n" << QList<qsizetype>{0, 3};
    // The text becomes "abcd\nef": the start at 3 disappears with its line feed, and the one at 6
    // moves back to 5.
    QTest::newRow("a line feed erased") << "ab\ncd\nef" << 2 << 1 << "" << QList<qsizetype>{0, 5};
    QTest::newRow("a letter typed before lines") << "ab\ncd\nef" << 0 << 0 << "x" << QList<qsizetype>{0, 4, 7};
    // No line after the first survives, so the old start at 2 must be dropped, not moved.
    QTest::newRow("all of it replaced") << "x\ny" << 0 << 3 << "z" << QList<qsizetype>{0};
    // The result is "ab\nc\t\nd". The text was indexed without tabs, so the index has to cope with
    // the first one arriving through an edit.
    QTest::newRow("a tab comes in") << "ab\ncd" << 4 << 0 << "\t\n" << QList<qsizetype>{0, 3, 6};
}

void TestCodeView::anEditMovesTheLinesAfterIt()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(QList<qsizetype>, starts);
    ViewText kept(text);
    TextLines lines;
    // A hundred columns are more than any line here needs, so each line is one row, and the row
    // count below can be compared with the number of line starts.
    lines.index(kept, 100);
    // The text changes first, then the index is told of the same edit. The two calls must get the
    // same position, length and inserted text, or the line starts no longer fit the text.
    kept.replace(position, removed, inserted);
    lines.replaced(position, removed, inserted);
    QList<qsizetype> found;
    for (qsizetype line = 0; line < lines.lineCount(); ++line)
        found << lines.lineStart(line);
    QCOMPARE(found, starts);
    QCOMPARE(lines.rowCount(), starts.size());
    // The last line ends at the text's new end.
    QCOMPARE(lines.lineEnd(lines.lineCount() - 1), kept.size());
}

void TestCodeView::readLinedFindsEveryLine_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QList<qsizetype>>("starts");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<bool>("asBytes");
    // Five bytes are fewer than one block, so this text is all tail.
    QTest::newRow("short") << QByteArray("a\nb\tc") << QList<qsizetype>{0, 2} << true << true;
    // Feeds at the edges of sixteen-byte blocks, and in the tail after them.
    QByteArray blocks(40, 'x');
    // These are the first and last byte of both whole blocks, and one byte in the eight left over.
    // Each start expected below is one more than a line feed's index: 1, 16, 17, 32 and 39.
    for (const int at : {0, 15, 16, 31, 38})
        blocks[at] = '\n';
    QTest::newRow("blocks") << blocks << QList<qsizetype>{0, 1, 16, 17, 32, 39} << false << true;
    // Beyond ASCII: read by Qt, lines counted in characters, not bytes.
    QByteArray wide = QStringLiteral("é×\nx").toUtf8() + QByteArray(20, 'y') + "\n";
    // In characters the line feeds are at 2 and 24, hence the starts 3 and 25. Counted in bytes
    // the starts would be 5 and 27, since the first two letters take two bytes each.
    QTest::newRow("not ASCII") << wide << QList<qsizetype>{0, 3, 25} << false << false;
    // A byte beyond ASCII after whole blocks of ASCII.
    QByteArray late = QByteArray(32, 'z') + "\n" + QStringLiteral("é").toUtf8();
    QTest::newRow("not ASCII late") << late << QList<qsizetype>{0, 33} << false << false;
}

void TestCodeView::readLinedFindsEveryLine()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QList<qsizetype>, starts);
    QFETCH(bool, tabs);
    QFETCH(bool, asBytes);
    const LinedText lined = ReadLined(utf8.toStdString());
    // ascii() gives a pointer only while the text is kept as bytes, so null here means it was
    // turned into a QString.
    QCOMPARE(lined.text.ascii() != nullptr, asBytes);
    QCOMPARE(lined.text.string(), QString::fromUtf8(utf8));
    QCOMPARE(QList<qsizetype>(lined.lineStarts.begin(), lined.lineStarts.end()), starts);
    QCOMPARE(lined.hasTabs, tabs);
}

std::unique_ptr<CodeArea> TestCodeView::area(const QString& text, QSize size)
{
    auto code = std::make_unique<CodeArea>();
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    // If the named font is not installed, the hint asks Qt for another fixed-pitch one. Rows and
    // clicks are worked out in equal columns.
    font.setStyleHint(QFont::Monospace);
    code->setFont(font);
    code->resize(size);
    code->show();
    // This counts as an undo step of its own, which tests that compare undoSteps() have to
    // include.
    code->setPlainText(text);
    code->setFocus();
    return code;
}

void TestCodeView::keysEditAndMove_data()
{
    // From "0x12, 0x34\n0xAB" with the cursor at `from`: the keys, then the
    // text and the selection they leave.
    QTest::addColumn<int>("from");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    // The first line takes positions 0 to 9 and its line feed is at 10. The second line takes 11
    // to 14, and 15 is the end of the text.
    const QString start = QStringLiteral("0x12, 0x34\n0xAB");
    QTest::newRow("Backspace") << 4 << QKeySequence(Qt::Key_Backspace) << QStringLiteral("0x1, 0x34\n0xAB") << 3 << 3;
    QTest::newRow("Delete") << 0 << QKeySequence(Qt::Key_Delete) << QStringLiteral("x12, 0x34\n0xAB") << 0 << 0;
    // The line feed goes in at 5, behind the comma, and the cursor follows it to 6. The space that
    // came after the comma now begins the second line.
    QTest::newRow("Enter") << 5 << QKeySequence(Qt::Key_Return) << QStringLiteral("0x12,\n 0x34\n0xAB") << 6 << 6;
    QTest::newRow("Shift+Right twice") << 0 << QKeySequence(Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right)
                                       << start << 0 << 2;
    // The step passes the comma and the space as well and stops at 6, where the next number
    // starts, not at 4, where the first one ends.
    QTest::newRow("Ctrl+Right to the next word") << 0 << QKeySequence(Qt::CTRL | Qt::Key_Right) << start << 6 << 6;
    // Only the word from 6 to 10 goes; the comma and the space before it stay.
    QTest::newRow("Ctrl+Backspace") << 10 << QKeySequence(Qt::CTRL | Qt::Key_Backspace)
                                    << QStringLiteral("0x12, \n0xAB") << 6 << 6;
    // Column 3 of the second line is 11 + 3 = 14.
    QTest::newRow("Down keeps the column") << 3 << QKeySequence(Qt::Key_Down) << start << 14 << 14;
    // Column 9 does not exist in a line of four characters, so the cursor stops at that line's
    // end, 15.
    QTest::newRow("Down past a short line ends it") << 9 << QKeySequence(Qt::Key_Down) << start << 15 << 15;
    QTest::newRow("End") << 2 << QKeySequence(Qt::Key_End) << start << 10 << 10;
    // The anchor stays at 2 while the cursor goes to the end of the text, not just of the line.
    QTest::newRow("Ctrl+Shift+End") << 2 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End) << start << 2 << 15;
    QTest::newRow("Alt+letter is the menus'") << 0 << QKeySequence(Qt::ALT | Qt::Key_E) << start << 0 << 0;
    QTest::newRow("typing over a selection")
        << 0 << QKeySequence(Qt::CTRL | Qt::Key_A, QKeyCombination(Qt::Key_Z)) << QStringLiteral("z") << 1 << 1;
}

void TestCodeView::keysEditAndMove()
{
    QFETCH(int, from);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    const auto code = area(QStringLiteral("0x12, 0x34\n0xAB"));
    // An anchor equal to the position means a cursor without a selection.
    code->setTextCursor({from, from});
    QTest::keySequence(code.get(), keys);
    QCOMPARE(code->toPlainText(), text);
    QCOMPARE(code->textCursor().anchor, anchor);
    QCOMPARE(code->textCursor().position, position);
}

void TestCodeView::typingIsOneUndoStep()
{
    const auto code = area(QStringLiteral("0x12"));
    code->moveCursor(CodeView::To::End);
    QTest::keyClicks(code.get(), QStringLiteral(", 0x34"));
    QTest::keyClick(code.get(), Qt::Key_Backspace);
    QCOMPARE(code->toPlainText(), QStringLiteral("0x12, 0x3"));
    QTest::keyClick(code.get(), Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back the six typed characters and the Backspace together, and puts the cursor
    // back at 4, where typing began.
    QCOMPARE(code->toPlainText(), QStringLiteral("0x12"));
    QCOMPARE(code->textCursor().position, 4);
    QTest::keyClick(code.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Redo goes to the state after the Backspace, without stopping at the full "0x12, 0x34".
    QCOMPARE(code->toPlainText(), QStringLiteral("0x12, 0x3"));
}

void TestCodeView::pasteReplacesTheSelectionWithLineFeeds()
{
    const auto code = area(QStringLiteral("0x12, 0x34"));
    code->setTextCursor({0, 4});
    QTest::keySequence(code.get(), QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0x12"));
    // Set after the copy was checked, this replaces what the copy left on the clipboard. It mixes
    // "\r\n" with a lone "\r"; each must arrive as a single "\n".
    QApplication::clipboard()->setText(QStringLiteral("0xAA,\r\n0xBB\r0xCC"));
    code->setTextCursor({6, 10});
    QTest::keySequence(code.get(), QKeySequence::Paste);
    QCOMPARE(code->toPlainText(), QStringLiteral("0x12, 0xAA,\n0xBB\n0xCC"));
    QCOMPARE(code->textCursor().position, code->toPlainText().size());
    QVERIFY(code->isInserting() == false);
    QCOMPARE(code->undoSteps(), 2); // the text put in, and the paste
}

void TestCodeView::mouseSelects()
{
    const auto code = area(QStringLiteral("0x12, 0x34\n0xAB, 0xCD"));
    // A cursor rectangle marks the gap before a character, so its centre is the point that belongs
    // to exactly that position: 11 here, and 19 for the next one.
    const QRect second = code->cursorRect(code->toPlainText().indexOf(u"0xAB"));
    const QRect fourth = code->cursorRect(code->toPlainText().indexOf(u"0xCD") + 2);
    // A click between two characters puts the cursor there.
    QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(code->textCursor().position, 11);
    QVERIFY(!code->textCursor().hasSelection());
    // Shift+click selects from the cursor to the click.
    QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::ShiftModifier, fourth.center());
    QCOMPARE(code->selectedText(), QStringLiteral("0xAB, 0x"));
    // A double click selects the word under the pointer, on its last
    // character too.
    QTest::mouseDClick(code->viewport(), Qt::LeftButton, {}, code->cursorRect(3).center() + QPoint(5, 0));
    QCOMPARE(code->selectedText(), QStringLiteral("0x12"));
}

void TestCodeView::aProgramWriteKeepsCursorAndView()
{
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QStringLiteral("  0x%1, 0x00,\n").arg(line, 2, 16, QLatin1Char('0'));
    const auto code = area(QStringLiteral("mine"));
    code->setCode(text); // the program's, over the user's text
    code->setTextCursor({1500, 1500});
    code->ensureCursorVisible();
    const int scroll = code->verticalScrollBar()->value();
    // Without this, a view that never scrolled would pass the comparison below with 0 on both
    // sides.
    QVERIFY(scroll > 0);
    QString next = text;
    // The replacement has the same length, so position 1500 and the scroll value still mean the
    // same place in the new text.
    next.replace(QStringLiteral("0x00"), QStringLiteral("0xFF"));
    // The first write passed a QString, this one the lined text from ReadLined, so both ways into
    // setCode() are covered.
    code->setCode(ReadLined(next.toStdString()));
    QCOMPARE(code->toPlainText(), next);
    QCOMPARE(code->textCursor().position, 1500);
    QCOMPARE(code->verticalScrollBar()->value(), scroll);
    // The user's edit and the first write over it are steps; the program's
    // later writes add none: one undo brings the user's text back.
    QCOMPARE(code->undoSteps(), 2);
    code->undo();
    QCOMPARE(code->toPlainText(), QStringLiteral("mine"));
}

void TestCodeView::theProgramsBytesAreEditedAsText()
{
    const std::string written = "0x12, 0x34,\n0xAB\n";
    const auto code = area({});
    code->setCode(ReadLined(written));
    QVERIFY(code->content().ascii()); // kept as the core wrote it
    // The same text whichever way it is kept.
    QVERIFY(code->content() == ViewText(QString::fromStdString(written)));
    // The two texts differ in one letter and have equal length, so comparing lengths alone would
    // not tell them apart.
    QVERIFY(!(code->content() == ViewText::FromAscii("0x12, 0x34,\n0xAC\n")));
    QCOMPARE(code->content().sliced(12, 4), QStringLiteral("0xAB"));
    // A click on the second row lands in the bytes' second line.
    QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, code->cursorRect(14).center() + QPoint(1, 0));
    // Position 14 is the gap between the x and the A, two characters into the line that starts at
    // 12.
    QTest::keyClicks(code.get(), "Z");
    QCOMPARE(code->toPlainText(), QStringLiteral("0x12, 0x34,\n0xZAB\n"));
    code->undo();
    QCOMPARE(code->toPlainText(), QString::fromStdString(written));
}

void TestCodeView::aScreenReaderReadsTheText()
{
    const auto code = area(QStringLiteral("0x12, 0x34\n0xAB"));
    code->setAccessibleName(QStringLiteral("Frame code"));
    code->setTextCursor({6, 10});
    // Qt owns the interface and keeps it in its cache, so it must not be deleted here.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(code.get());
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::EditableText);
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Frame code"));
    QVERIFY(access->state().multiLine);
    QAccessibleTextInterface* text = access->textInterface();
    QVERIFY(text);
    // The line feed counts as a character: 10 + 1 + 4.
    QCOMPARE(text->characterCount(), 15);
    // The end offset is exclusive, so 11 to 15 is the whole second line.
    QCOMPARE(text->text(11, 15), QStringLiteral("0xAB"));
    QCOMPARE(text->cursorPosition(), 10);
    // Starting at -1, which no selection has, shows up a call that leaves them unset.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 6);
    QCOMPARE(end, 10);
    // Where a character is drawn is where a point finds it.
    QCOMPARE(text->offsetAtPoint(text->characterRect(12).center()), 12);
}

// Widgets and the clipboard need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestCodeView)
#include "tst_code_view.moc"

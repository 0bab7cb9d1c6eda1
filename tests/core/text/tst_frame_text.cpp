/*
 * Checks how the core turns picture bytes into source text and back, and how it draws those bytes
 * as a picture. Small helpers carry Qt strings to the core as UTF-8 and bring its answers back, so
 * the texts can be built with QString. Two readers are set against each other: parseFrame() splits
 * the whole text at its commas, while parseCode() looks for a declaration first and reads a bare
 * list whole. Both give a token count, and a frame only when that count fits the format, so the
 * tests check for a frame before they look into it.
 */
#include "core_printing.h"
#include "qt_bridge.h"
#include "text/text.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace monoslate;

// A column of formLines_data() holds a FrameFormat, and Qt Test stores and fetches columns through
// Qt's meta-type system, which must know the type.
Q_DECLARE_METATYPE(monoslate::FrameFormat)

namespace {

// Gives a frame in which a shifted or swapped byte shows. As 7 and 256 share no factor, i * 7
// passes through all 256 values before it repeats, and i / 256 moves each later run on by one.
// Byte 256 is 1792 + 1 = 1793, stored as 0x01, where the run would otherwise start again at 0x00.
MonoFrame patternFrame()
{
    MonoFrame frame;
    for (int i = 0; i < kFrameBytes; ++i)
        frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return frame;
}

QString byteList(const MonoFrame& frame)
{
    return ToQString(ByteList(frame.bytes));
}

// The core reads UTF-8; these tests write their texts in Qt's strings.
ParsedFrame parseFrame(const QString& text)
{
    return ParseFrameText(ToUtf8(text));
}

ParsedFrame parseCode(const QString& text)
{
    return ParseCodeText(ToUtf8(text));
}

// The count is passed apart from the list and is not worked out from it, so a row can give a
// number that the list does not hold.
QString formatContents(const QString& byteList, const QString& name, qint64 count)
{
    return ToQString(FormatContents(ToUtf8(byteList), ToUtf8(name), count));
}

// Relies on a new MonoFrame being all zeros, so that the one byte set here is the only one that
// can draw white.
MonoFrame frameWith(int index, std::uint8_t value)
{
    MonoFrame frame;
    frame.bytes[static_cast<std::size_t>(index)] = value;
    return frame;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test: it fills the table for the slot of the same name without the ending, and
// the two must agree on the names and types of the columns.
class TestFrameText : public QObject {
    Q_OBJECT
private slots:
    void acceptedForms_data();
    void acceptedForms();
    void wrongCounts_data();
    void wrongCounts();
    void codeTexts_data();
    void codeTexts();
    void randomTextAgainstTheLiteralRule();
    void messages();
    void tokenValues_data();
    void tokenValues();
    void renderEdges_data();
    void renderEdges();
    void renderAllWhiteAndAllBlack();
    void suspiciousTokens_data();
    void suspiciousTokens();
    void everyDoubtfulTokenWithItsLine();
    void cutLastItems_data();
    void cutLastItems();
    void planesAreReadByName_data();
    void planesAreReadByName();
    void formLines_data();
    void formLines();
};

void TestFrameText::acceptedForms_data()
{
    QTest::addColumn<QString>("text");
    // All rows are ways of writing this one frame, so the test needs no column for the expected
    // result and builds patternFrame() again to compare.
    const MonoFrame f = patternFrame();
    const QString list = byteList(f);
    QTest::newRow("byte list") << list;
    QTest::newRow("declaration") << formatContents(list, QStringLiteral("Image_4"), 10800);
    QTest::newRow("declaration with no name") << formatContents(list, QStringLiteral(""), 10800);
    QTest::newRow("sample layout") << ToQString(SampleLayout(f.bytes));
    QTest::newRow("sample layout as a declaration")
        << formatContents(ToQString(SampleLayout(f.bytes)), QStringLiteral("Image1"), 10800);
    // replace() and remove() change the string they are called on, hence the copy: the rows below
    // still need the list as it was.
    QTest::newRow("upper-case X") << QString(list).replace(QStringLiteral("0x"), QStringLiteral("0X"));
    QTest::newRow("lower-case digits") << list.toLower();
    QTest::newRow("no prefix") << QString(list).remove(QStringLiteral("0x"));
    // Splits each prefix as well as padding the commas: "0x07" becomes "0 x07". It reads correctly
    // only if white space is removed before the prefixes are looked for.
    QTest::newRow("white space anywhere") << QString(list)
                                                 .replace(QStringLiteral(","), QStringLiteral(" ,\r\n\t"))
                                                 .replace(QStringLiteral("0x"), QStringLiteral("0 x"));
}

void TestFrameText::acceptedForms()
{
    QFETCH(QString, text);
    const ParsedFrame parsed = parseFrame(text);
    QCOMPARE(parsed.tokenCount, 10800);
    // A failed QVERIFY returns from the function, so the next line is reached only with a frame to
    // dereference.
    QVERIFY(parsed.frame);
    QCOMPARE(*parsed.frame, patternFrame());
}

// The whole-text reader counts one token more than there are commas, whatever stands between them.
// A count other than 10,800 gives no frame, but the count itself is still reported.
void TestFrameText::wrongCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    const QString list = byteList(patternFrame());
    QTest::newRow("trailing comma") << list + u',' << 10801;
    QTest::newRow("one item missing") << list.left(list.lastIndexOf(u',')) << 10799;
    // The two blocks hold 10,800 + 2,700 = 13,500 items, but no comma stands between the last item
    // of the first and the first item of the second. They fall into one token, which leaves
    // 13,499.
    QTest::newRow("declaration and partial block")
        << formatContents(list, QStringLiteral("Image_4"), 10800) + QStringLiteral("\n")
            + formatContents(
                ToQString(ByteList(std::vector<std::uint8_t>(2700, 0x55))), QStringLiteral("Partial_Image_4"), 2700)
            + QStringLiteral("\nuint16_t Image_4_Partial_width = 180;\n")
        << 13499;
    QTest::newRow("no commas") << QStringLiteral("0xFF 0x00") << 1;
    // No comma still makes one token, so an empty text counts 1 and not 0.
    QTest::newRow("empty") << QString() << 1;
}

void TestFrameText::wrongCounts()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    const ParsedFrame parsed = parseFrame(text);
    QVERIFY(!parsed.frame);
    QCOMPARE(parsed.tokenCount, count);
}

void TestFrameText::codeTexts_data()
{
    // What the code area and monoslate-cli render read: the frame of the
    // first declaration; a bare list or the sample layout whole.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count"); // 10800: reads patternFrame()
    QTest::addColumn<bool>("declaration");
    const QString list = byteList(patternFrame());
    const QString declaration = formatContents(list, QStringLiteral("Image_4"), 10800);
    const QString partialBlock = formatContents(ToQString(ByteList(std::vector<std::uint8_t>(2700, 0x55))),
                                     QStringLiteral("Partial_Image_4"), 2700)
        + QStringLiteral("\nuint16_t Image_4_Partial_width = 180;\n"
                         "uint16_t Image_4_Partial_height = 120;\n"
                         "uint16_t Image_4_Partial_length = 2700;\n");
    QTest::newRow("bare list") << list << 10800 << false;
    // Nothing but a declaration earns leave for a last comma: in a bare list it opens one more,
    // empty, item.
    QTest::newRow("bare list with a trailing comma") << list + u',' << 10801 << false;
    QTest::newRow("declaration") << declaration << 10800 << true;
    // The same kind of text gave 13,499 tokens in wrongCounts_data(). Here the reading ends with
    // the first declaration, so the block after it does not count.
    QTest::newRow("declaration and partial block") << declaration + u'\n' + partialBlock << 10800 << true;
    QTest::newRow("in a header") << QStringLiteral("#pragma once\n#include <stdint.h>\n\nconst ") + declaration + u'\n'
                                 << 10800 << true;
    QTest::newRow("C's comma after the last item")
        << QStringLiteral("unsigned char g[] = { ") + list + QStringLiteral(", \n};") << 10800 << true;
    // The blanks between the last comma and the brace need not be ASCII: U+00A0 and U+3000 count
    // as white space too.
    QTest::newRow("C's comma, then no-break and ideographic spaces")
        << QStringLiteral("unsigned char g[] = { ") + list + QStringLiteral(",\u00A0\u3000};") << 10800 << true;
    QTest::newRow("no closing brace") << QStringLiteral("x = {") + list << 10800 << true;
    // The number passed for the declaration stays 10800 while the list has lost an item. The
    // expected 10799 shows that the items are counted and the stated size is not believed.
    QTest::newRow("an item short") << formatContents(list.left(list.lastIndexOf(u',')), QStringLiteral("x"), 10800)
                                   << 10799 << true;
    // One comma before the brace is C's own and is dropped. The second leaves an empty item
    // behind, hence 10801.
    QTest::newRow("two commas before the brace") << QStringLiteral("{") + list + QStringLiteral(",,}") << 10801 << true;
}

void TestFrameText::codeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QTEST(HoldsDeclaration(ToUtf8(text)), "declaration");
    const ParsedFrame parsed = parseCode(text);
    QCOMPARE(parsed.tokenCount, count);
    // Ties the two results together: there is a frame exactly when the count is 10800, with no
    // partly filled frame for the other rows.
    QCOMPARE(parsed.frame.has_value(), count == 10800);
    if (parsed.frame)
        QCOMPARE(*parsed.frame, patternFrame());
}

void TestFrameText::randomTextAgainstTheLiteralRule()
{
    // Random frames of tokens made of pieces that the rule treats apart:
    // digits, letters, prefixes, white space of several kinds, commas never
    // (they separate the 10,800 tokens). The rule written out literally:
    // remove white space, then "0x" and "0X", split at commas, take the
    // low eight bits of each token's hexadecimal digits.
    const QStringList pieces = {"0", "x", "X", "0x", "0X", "F", "a", "9", "g", "z", " ", "\t", "\n", "\r\n",
        QStringLiteral("\u00A0"), QStringLiteral("\u3000"), "{", "};", "1FF"};
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(11);
    static const QRegularExpression prefix(QStringLiteral("0[xX]"));
    for (int round = 0; round < 25; ++round) {
        QStringList tokens;
        for (int t = 0; t < kFrameBytes; ++t) {
            QString token;
            // A token takes none to four pieces, so it may be empty, and a prefix may arise where
            // two pieces meet, as "0" followed by "x".
            for (int n = int(random.bounded(5)); n > 0; --n)
                token += pieces[int(random.bounded(pieces.size()))];
            tokens << token;
        }
        const QString text = tokens.join(u',');
        QString cleaned = text;
        cleaned.removeIf([](QChar c) { return c.isSpace(); });
        // Runs after the removal of white space, so "0 x" goes as well, and makes a single pass.
        // "F00xx" loses its inner "0x" and becomes "F0x"; the new "0x" stays, only its x is
        // dropped as no digit, and the value is 0xF0. A second pass would leave "F", which is
        // 0x0F.
        cleaned.remove(prefix);
        const QStringList split = cleaned.split(u',');
        QCOMPARE(split.size(), kFrameBytes);
        const ParsedFrame parsed = parseFrame(text);
        QVERIFY(parsed.frame);
        for (int i = 0; i < kFrameBytes; ++i) {
            QString digits;
            for (QChar c : split[i])
                if (QStringLiteral("0123456789abcdefABCDEF").contains(c))
                    digits += c;
            // right(2) keeps the low eight bits: "1FF" gives "FF". A token without digits gives an
            // empty string, for which toUInt() returns 0, as the rule wants.
            const int expected = int(digits.right(2).toUInt(nullptr, 16));
            if (parsed.frame->bytes[std::size_t(i)] != expected)
                QFAIL(qPrintable(QStringLiteral("token %1 '%2'").arg(i).arg(tokens[i])));
        }
    }
}

void TestFrameText::messages()
{
    // The count found is written plain and the count wanted with a thousands separator. The texts
    // are compared to the letter, so a change in either format fails here.
    QCOMPARE(ByteCountLine(10801), std::string("Byte count is incorrect: 10801 vs 10,800!"));
    QCOMPARE(ByteCountMessage(13499), std::string("Error!\n\nByte count is incorrect: 13499 vs 10,800!"));
}

void TestFrameText::tokenValues_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "AB" << 0xAB;
    QTest::newRow("lower case") << "ab" << 0xAB;
    QTest::newRow("lower case with its prefix") << "0xff" << 0xFF;
    QTest::newRow("mixed case") << "0xfE" << 0xFE;
    QTest::newRow("one digit") << "7" << 0x07;
    QTest::newRow("low eight bits") << "1FF" << 0xFF;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no hex digits") << "zz" << 0;
    // Hexadecimal letters and digits in the words before the brace belong to the token too, such
    // as the 10800 in the brackets. They do no harm because only the last two digits count, here
    // 3C.
    QTest::newRow("declaration head") << "unsigned char gImage_4[10800] = {0x3C" << 0x3C;
    QTest::newRow("declaration tail") << "0x5A\n};" << 0x5A;
    QTest::newRow("both prefixes removed") << "0x0x12" << 0x12;
    // Only the second zero belongs to the prefix. Removing "0x" from "00x5" leaves "05".
    QTest::newRow("prefix after a zero") << "00x5" << 0x05;
    QTest::newRow("zero split by a space from its x") << "0 x9" << 0x09;
    QTest::newRow("trailing zero") << "0xA0" << 0xA0;
    // The prefix is removed wherever it stands, not just at the front: "F0XF" becomes "FF". Were
    // it kept, the digits F, 0, F would end in 0F.
    QTest::newRow("0X inside a token") << "F0XF" << 0xFF;
    QTest::newRow("a tab inside a token") << "A\t5" << 0xA5;
    QTest::newRow("a tab inside the prefix") << "0\tX1" << 0x01;
    QTest::newRow("a no-break space inside the prefix") << "0\u00A0x3C" << 0x3C;
}

void TestFrameText::tokenValues()
{
    QFETCH(QString, token);
    QFETCH(int, value);
    // The token under test stands first, and again last, in a frame of zeros.
    const QString zeros = QStringLiteral(",0x00").repeated(kFrameBytes - 2);
    // One token, 10,800 - 2 zeros and the token again make exactly 10,800 items. Both ends are
    // tested because the first and the last item have a comma on one side only.
    const ParsedFrame parsed = parseFrame(token + zeros + u',' + token);
    QVERIFY(parsed.frame);
    QCOMPARE(int(parsed.frame->bytes.front()), value);
    QCOMPARE(int(parsed.frame->bytes.back()), value);
    QCOMPARE(int(parsed.frame->bytes[1]), 0);
}

// The bytes run down a column of 240 / 8 = 30 bytes, and the columns run from right to left. Byte
// 30 thus starts column 358 at the top. Byte 10799 is 359 * 30 + 29, so it lies in column 359 -
// 359 = 0 with its top pixel at 29 * 8 = 232. The highest bit is the top pixel, and a set bit is
// white.
void TestFrameText::renderEdges_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("column"); // the eight pixels of the byte, top to bottom
    QTest::addColumn<int>("top");
    QTest::newRow("first FF") << 0 << 0xFF << 359 << "WWWWWWWW" << 0;
    QTest::newRow("first 80") << 0 << 0x80 << 359 << "WBBBBBBB" << 0;
    QTest::newRow("last 01") << 10799 << 0x01 << 0 << "BBBBBBBW" << 232;
    QTest::newRow("second column") << 30 << 0x81 << 358 << "WBBBBBBW" << 0;
}

void TestFrameText::renderEdges()
{
    QFETCH(int, index);
    QFETCH(int, value);
    QFETCH(int, x);
    QFETCH(QString, column);
    QFETCH(int, top);
    const QImage picture = ToQImage(RenderFrame(frameWith(index, static_cast<std::uint8_t>(value))));
    QCOMPARE(picture.size(), QSize(360, 240));
    int whites = 0;
    for (int i = 0; i < 8; ++i) {
        const bool white = column[i] == u'W';
        whites += white;
        QCOMPARE(picture.pixel(x, top + i), white ? 0xFFFFFFFFu : 0xFF000000u);
    }
    // Nothing else of the picture is white.
    int allWhites = 0;
    // Counts the white pixels of the whole picture. Together with the eight checks above, an equal
    // number means that the byte has drawn nothing outside its own eight pixels.
    for (int y = 0; y < 240; ++y)
        for (int px = 0; px < 360; ++px)
            allWhites += picture.pixel(px, y) == 0xFFFFFFFFu;
    QCOMPARE(allWhites, whites);
}

void TestFrameText::renderAllWhiteAndAllBlack()
{
    MonoFrame frame;
    QImage black = ToQImage(RenderFrame(frame));
    std::fill(frame.bytes.begin(), frame.bytes.end(), 0xFF);
    QImage white = ToQImage(RenderFrame(frame));
    // The expected pictures are built in Format_RGB32 because QImage's comparison also looks at
    // the format: the same colours in another one need not compare equal.
    QImage expectedBlack(360, 240, QImage::Format_RGB32);
    expectedBlack.fill(0xFF000000u);
    QImage expectedWhite(360, 240, QImage::Format_RGB32);
    expectedWhite.fill(0xFFFFFFFFu);
    QCOMPARE(black, expectedBlack);
    QCOMPARE(white, expectedWhite);
}

void TestFrameText::suspiciousTokens_data()
{
    // A text of 10,800 items in which `token` stands at item 40, on the
    // line given (sixteen items a line after the head line).
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("line"); // the status line, or empty when all is well
    QTest::newRow("decimal") << "255"
                             << "line 4: 255 is not a hex byte; read as 0x55";
    QTest::newRow("decimal, low") << "100"
                                  << "line 4: 100 is not a hex byte; read as 0x00";
    // e, e, 2, 0, 1: the last two digits are 0x01.
    QTest::newRow("junk word") << "0xMoveMe201"
                               << "line 4: 0xMoveMe201 is not a hex byte; read as 0x01";
    // Three digits are doubtful even with a prefix, since a byte has room for two and the first is
    // lost.
    QTest::newRow("three hex digits") << "0x1FF"
                                      << "line 4: 0x1FF is not a hex byte; read as 0xFF";
    // An empty item keeps its place in the count, so the total stays at 10,800. Without a warning,
    // nothing else would tell that a byte is missing its number.
    QTest::newRow("empty item") << ""
                                << "line 4: an empty item is not a hex byte; read as 0x00";
    QTest::newRow("upper-case prefix") << "0XAB"
                                       << "";
    QTest::newRow("one digit") << "0xF"
                               << "";
    QTest::newRow("one digit, no prefix") << "7"
                                          << "";
    QTest::newRow("lower-case digits") << "0xab"
                                       << "";
    QTest::newRow("two digits, no prefix") << "C3"
                                           << "";
}

void TestFrameText::suspiciousTokens()
{
    QFETCH(QString, token);
    QFETCH(QString, line);
    QStringList items;
    // toUpper() applies to the two digits alone, not to the prefix joined in front, so the items
    // read "0x0A" and not "0X0A". Being well formed, they leave `token` as the only item that can
    // be reported.
    for (int i = 0; i < kFrameBytes; ++i)
        items << QStringLiteral("0x") + QStringLiteral("%1").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();
    items[40] = token;
    QString body;
    for (int i = 0; i < items.size(); ++i)
        body += items[i]
            + (i + 1 == items.size() ? QString()
                    : i % 16 == 15   ? QStringLiteral(",\n")
                                     : QStringLiteral(", "));
    const QString declaration = QStringLiteral("unsigned char gX[10800] = {\n") + body + QStringLiteral("\n};");
    // Item 40 is on the third line of items, the fourth of the text.
    QCOMPARE(parseCode(declaration).tokenCount, qint64(kFrameBytes));
    // The text holds one odd item at most, so the first one found is the one under test. No
    // finding becomes an empty string, which is how the table marks an item without fault.
    const std::optional<SuspiciousToken> odd = FirstSuspiciousToken(ToUtf8(declaration));
    QCOMPARE(odd ? ToQString(SuspiciousTokenLine(*odd)) : QString(), line);
    // The same as a bare list: one line less.
    const std::optional<SuspiciousToken> bare = FirstSuspiciousToken(ToUtf8(body));
    QCOMPARE(bare.has_value(), !line.isEmpty());
    if (bare)
        QCOMPARE(bare->line, 3);
}

void TestFrameText::everyDoubtfulTokenWithItsLine()
{
    const std::string text = "// a comment\nunsigned char gX[4] = {\n  255, 0x01,\n  0x1FF, -0x01\n};\n";
    const FrameFormat format{{8, 4}, *Named<BitmapLayout>("gfx")};
    const std::vector<SuspiciousToken> odd = SuspiciousTokens(text, format);
    QStringList lines;
    for (const SuspiciousToken& token : odd)
        lines << ToQString(SuspiciousTokenLine(token));
    QCOMPARE(lines,
        (QStringList{"line 3: 255 is not a hex byte; read as 0x55", "line 4: 0x1FF is not a hex byte; read as 0xFF",
            "line 4: -0x01 is not a hex byte; read as 0x01"}));
}

void TestFrameText::cutLastItems_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("cut"); // the cut item, or empty
    // Ends inside the array, right after the third comma, so that each row decides how the fourth
    // and last item breaks off. An 8 x 4 frame of one bit has four bytes, and the head therefore
    // lacks just one.
    const QByteArray head = "unsigned char gX[4] = {\n  0x00,0x11,0x22,";
    QTest::newRow("0x at the end") << head + "0x"
                                   << "0x";
    QTest::newRow("one digit at the end") << head + "0xA"
                                          << "0xA";
    QTest::newRow("one digit and a line feed") << head + "0xA\n"
                                               << "0xA";
    QTest::newRow("a whole last item, the brace cut") << head + "0xAB"
                                                      << "";
    // The closing brace proves that the text goes on past the item, so a single digit is then the
    // writer's own form and not a cut.
    QTest::newRow("one digit, the array closed") << head + "0xA\n};"
                                                 << "";
    QTest::newRow("a bare list cut") << QByteArray("0x00,0x11,0x22,0xA") << "0xA";
    // The last item is as long as those before it. A single digit is taken for a cut only where,
    // as in the row above, the other items have two.
    QTest::newRow("a bare list of one-digit items") << QByteArray("0x0,0x1,0x2,0xA") << "";
}

void TestFrameText::cutLastItems()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, cut);
    const std::optional<SuspiciousToken> found = CutLastToken(text.toStdString(), FrameFormat{{8, 4}, kDefaultLayout});
    QCOMPARE(found ? ToQString(found->text) : QString(), cut);
}

void TestFrameText::planesAreReadByName_data()
{
    // An 8 × 2 frame of two planes, a byte a row: the first plane's bytes
    // 0x0F 0xF0, the second's 0x55 0xAA, in the order and the names given.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("depth");
    const QByteArray black = "unsigned char gX[2] = {0x0F,0xF0};\n";
    QTest::newRow("red, in order") << black + "unsigned char gX_red[2] = {0x55,0xAA};" << int(Colours::BlackWhiteRed)
                                   << 1;
    // The red array stands first in the text but belongs second in the frame. Were the planes
    // taken in the order of the text, the bytes would come out as 55 AA 0F F0.
    QTest::newRow("red, swapped") << "unsigned char gX_red[2] = {0x55,0xAA};\n" + black << int(Colours::BlackWhiteRed)
                                  << 1;
    // The arrays of partial pictures have one byte each and stand among the full ones. They must
    // be passed over by name, or their 0x00 would end up in a plane.
    QTest::newRow("yellow, swapped, after partial arrays")
        << "unsigned char gPartial_X_yellow[1] = {0x00};\nunsigned char gX_yellow[2] = {0x55,0xAA};\n"
           "unsigned char gPartial_X[1] = {0x00};\n"
            + black
        << int(Colours::BlackWhiteYellow) << 1;
    // With two bits a pixel the second plane is the one named _low. The attribute between the
    // brackets and the equals sign must not hide the array.
    QTest::newRow("greys' low plane first")
        << "const uint8_t gX_low[2] __attribute__((aligned(4))) = {0x55,0xAA};\n" + black << int(Colours::BlackWhite)
        << 2;
}

void TestFrameText::planesAreReadByName()
{
    QFETCH(QByteArray, text);
    QFETCH(int, colours);
    QFETCH(int, depth);
    FrameFormat format{{8, 2}, *Named<BitmapLayout>("gfx")};
    format.planes = 2;
    format.depth = depth;
    format.colours = Colours(colours);
    const ParsedFrame parsed = ParseCodeText(text.toStdString(), format);
    QVERIFY(parsed.frame);
    // The first plane fills the first half of the bytes and the second plane the other half,
    // whatever the order of the arrays was.
    QCOMPARE(parsed.frame->bytes, (std::vector<std::uint8_t>{0x0F, 0xF0, 0x55, 0xAA}));
}

void TestFrameText::formLines_data()
{
    QTest::addColumn<FrameFormat>("format");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("options"); // option=value, as the line reads back
    const auto layout = [](const char* name) { return *Named<BitmapLayout>(name); };
    // The default format for the default target needs no form line at all, so the line is empty
    // and nothing is read back.
    QTest::newRow("Monoslate's first") << FrameFormat{} << int(Target::Monoslate) << 0 << QString() << QStringList();
    // The options read back say more than the line: "2 bits" without "in planes" returns both
    // depth=2 and planes=1.
    FrameFormat greys{{250, 122}, layout("gfx")};
    greys.depth = 2;
    QTest::newRow("gfx, four greys") << greys << int(Target::Monoslate) << 0 << "// 250 x 122, gfx, 2 bits\n"
                                     << QStringList{"size=250x122", "layout=gfx", "depth=2", "planes=1"};
    // This layout is given by its parts and has no name to write, so the line spells out scan,
    // corner, bit order, padding and white bit, and each comes back as an option of its own.
    FrameFormat own{
        {296, 128}, {Scan::Columns, Corner::BottomLeft, BitOrder::LsbFirst, Padding::Packed, WhiteBit::Zero}};
    own.depth = own.planes = 2;
    QTest::newRow("a layout of its own, in planes")
        << own << int(Target::Monoslate) << 0
        << "// 296 x 128, columns from bottom-left, lsb, packed, white 0, 2 bits in planes\n"
        << QStringList{"size=296x128", "scan=columns", "start=bottom-left", "bit-order=lsb", "padding=packed",
               "white-bit=0", "depth=2", "planes=2"};
    // Here the comment sign is Python's "#", which the reader must accept as well as "//". The two
    // planes follow from bwr and are not written, so no planes option comes back.
    FrameFormat red{{128, 64}, layout("pages")};
    red.planes = 2;
    red.colours = Colours::BlackWhiteRed;
    red.accent = 0xE00000;
    red.accentBit = AccentBit::Zero;
    QTest::newRow("red pages for MicroPython on an OLED")
        << red << int(Target::MicroPython) << int(monoslate::Display::Oled)
        << "# 128 x 64, pages, bwr, accent 0xE00000, accent bit 0, target micropython, display oled\n"
        << QStringList{"size=128x64", "layout=pages", "colours=bwr", "accent=0xE00000", "accent-bit=0",
               "target=micropython", "display=oled"};
    QTest::newRow("a panel of another size alone")
        << FrameFormat{{400, 300}, kDefaultLayout} << int(Target::Monoslate) << 0 << "// 400 x 300, default\n"
        << QStringList{"size=400x300", "layout=default"};
}

void TestFrameText::formLines()
{
    QFETCH(FrameFormat, format);
    QFETCH(int, target);
    QFETCH(int, display);
    QFETCH(QString, line);
    QFETCH(QStringList, options);
    const std::string written = FormLine(format, {Target(target), monoslate::Display(display)});
    QCOMPARE(ToQString(written), line);
    // The line is read with an array behind it, as in a real text, so the reader has to stop at
    // the end of the form line.
    const std::optional<FormOptions> read = FormOptionsOf(written + "unsigned char gX[1] = {0x00};");
    QCOMPARE(read.has_value(), !line.isEmpty());
    QStringList readBack;
    for (const auto& [option, value] : read.value_or(FormOptions{}))
        readBack << ToQString(option + "=" + value);
    QCOMPARE(readBack, options);
    // A comment that is no form line names no form.
    QVERIFY(!FormOptionsOf("// 250 x 122, gfx, by hand\nunsigned char gX[1] = {0x00};"));
    // A layout name alone is not enough: without a size in front of it the comment is not taken
    // for a form line.
    QVERIFY(!FormOptionsOf("// gfx\n"));
}

// Makes a main() without an application object, since the tests use no event loop. The .moc file
// is included after the class because Q_OBJECT stands in a source file and not in a header.
QTEST_APPLESS_MAIN(TestFrameText)
#include "tst_frame_text.moc"

/*
 * Checks the C text the core writes for picture bytes, from the spelling of a single byte up to
 * whole files and header and source pairs. Small helpers build bytes, byte lists and conversions,
 * and pass them through the core in UTF-8 and back into Qt's strings for comparison. Line breaking
 * is held against an independent regular expression, on chosen texts and on random ones; the other
 * outputs are compared with text written out by hand or rebuilt from the bytes. The tests share no
 * state, so they can run in any order.
 */
#include "core_printing.h"
#include "qt_bridge.h"
#include "text/text.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <vector>

using namespace monoslate;

// Lets the options be a column type in the data tables below. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(monoslate::FramesFileOptions)

namespace {

// Neighbouring bytes differ by 37 modulo 256 (5, 42, 79, ...), and as 37 is odd a value returns
// only after 256 bytes. A lost, doubled or swapped item therefore shows up in a comparison.
std::vector<std::uint8_t> countingBytes(int n)
{
    // n must not be negative: the cast would turn it into an enormous size.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37 + 5);
    return bytes;
}

// The rule as written, through a regular-expression engine: every
// non-overlapping run of sixteen items "0x", two non-line-feed characters
// and "," becomes two spaces, the run and a line feed.
QString breakLinesByRegex(QString text)
{
    // Compiled once, as the random test calls this thousands of times. The engine counts a
    // surrogate pair as one character, which is the sense of "character" the rule needs.
    static const QRegularExpression run(QStringLiteral("((?:0x[^\\n][^\\n],){16})"));
    // The replacement goes on after each match, so 33 items joined by commas give two broken lines
    // and leave the last item, which has no comma, as it is.
    return text.replace(run, QStringLiteral("  \\1\n"));
}

// Spelled by the core's own ByteItem, so expectations built from it prove only order and layout;
// byteItems() pins the spelling itself with literals.
QString item(int value)
{
    return ToQString(ByteItem(static_cast<std::uint8_t>(value)));
}

// The core reads and writes UTF-8; these tests, and the regular-expression
// engine they check it against, work in Qt's strings.
QString breakLines(const QString& text)
{
    return ToQString(BreakLines(ToUtf8(text)));
}

// The count is passed separately from the list and need not agree with it, which
// countIsWrittenAsGiven() uses.
QString formatContents(const QString& byteList, const QString& name, qint64 count)
{
    return ToQString(FormatContents(ToUtf8(byteList), ToUtf8(name), count));
}

// The separator stands only between items: items(16) holds fifteen commas and so is not yet a run.
// Rows that want the sixteenth comma append it themselves.
QString items(int n, const QString& separator = QStringLiteral(","))
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << item(i);
    return list.join(separator);
}

} // namespace

// QtTest calls each slot ending in _data first and then runs the slot of the same name once for
// every row it made. The column names there must match the names fetched in the test, and the
// types must match too.
class TestFormatContents : public QObject {
    Q_OBJECT
private slots:
    void framesFilePlacement_data();
    void framesFilePlacement();
    void declarationsAndDefinitions_data();
    void declarationsAndDefinitions();
    void declaredIdentifiers_data();
    void declaredIdentifiers();
    void byteItems();
    void declarationLayout_data();
    void declarationLayout();
    void countIsWrittenAsGiven();
    void textWithSpacesPassesUnchanged();
    void lineBreakingMatchesTheRule_data();
    void lineBreakingMatchesTheRule();
    void lineBreakingMatchesTheRuleOnRandomText();
    void partialBlock();
    void partialIdentifiersKeepTheirPrefix();
    void framesFile_data();
    void framesFile();
};

// Fixes the leading zero and the upper-case digits that the later expectations take for granted.
void TestFormatContents::byteItems()
{
    QCOMPARE(ByteItem(0x0F), std::string("0x0F"));
    QCOMPARE(ByteItem(0xAB), std::string("0xAB"));
    const std::uint8_t three[] = {0xFF, 0x0F, 0x80};
    QCOMPARE(ByteList(three), std::string("0xFF,0x0F,0x80"));
    // An empty list gives empty text, with no stray comma.
    QCOMPARE(ByteList({}), std::string());
    // Four characters an item and a comma after all but the last: 10800 × 5 - 1 = 53999.
    QCOMPARE(ByteList(countingBytes(10800)).size(), 53999);
}

// The sizes sit on both sides of each multiple of sixteen, where the number of lines changes, with
// the empty list and a full-length one of 675 × 16 items at the ends.
void TestFormatContents::declarationLayout_data()
{
    QTest::addColumn<int>("items");
    for (int n : {0, 1, 15, 16, 17, 31, 32, 33, 10800})
        QTest::addRow("%d items", n) << n;
}

// Rebuilds each expected line from the bytes rather than calling the line breaker again, so this
// test doesn't depend on the regular expression.
void TestFormatContents::declarationLayout()
{
    // The local count hides the helper items() in this function, so the expected lists are built
    // with item().
    QFETCH(int, items);
    const std::vector<std::uint8_t> bytes = countingBytes(items);
    const QString text = formatContents(ToQString(ByteList(bytes)), QStringLiteral("Image_4"), items);
    // A final line feed would make split() return an extra empty line and upset the counts below.
    QVERIFY(!text.endsWith(u'\n'));
    const QStringList lines = text.split(u'\n');

    // A line is broken only after a sixteenth comma, and the last item has none. So 16 items give
    // 15 / 16 = 0 indented lines, 17 give 1, 32 still 1 and 33 give 2.
    const int indented = items == 0 ? 0 : (items - 1) / 16;
    // The opening line, the indented lines, one line for what is left and the closing brace. With
    // no items the line for the rest is still there, but empty, making three.
    QCOMPARE(lines.size(), 1 + indented + 1 + 1);
    QCOMPARE(lines.first(), QStringLiteral("unsigned char gImage_4[%1] = {").arg(items));
    QCOMPARE(lines.last(), QStringLiteral("};"));

    // Carried on from the full lines into the rest, so that each byte is checked once and in
    // order.
    int next = 0;
    for (int i = 0; i < indented; ++i) {
        const QString& line = lines[1 + i];
        // Two spaces and sixteen items of five characters with their commas: 2 + 16 × 5 = 82.
        QCOMPARE(line.size(), 82);
        QStringList expected;
        for (int k = 0; k < 16; ++k)
            expected << item(bytes[static_cast<std::size_t>(next++)]) + u',';
        QCOMPARE(line, QStringLiteral("  ") + expected.join(QString()));
    }
    // One to sixteen items remain unless the list was empty; their line has neither the indent nor
    // a closing comma.
    QStringList rest;
    while (next < items)
        rest << item(bytes[static_cast<std::size_t>(next++)]);
    QCOMPARE(lines[1 + indented], rest.join(u','));
    if (items == 10800) {
        // 10799 / 16 = 674 indented lines and three others make 677. The line before the brace
        // holds a whole sixteen items but no last comma: 16 × 5 - 1 = 79.
        QCOMPARE(lines.size(), 677);
        QCOMPARE(lines[675].size(), 79);
    }
}

// Three items under a count of 10800: the number in the brackets comes from the argument, not from
// counting the list. An empty name leaves the bare prefix g.
void TestFormatContents::countIsWrittenAsGiven()
{
    const QString text = formatContents(QStringLiteral("0x01,0x02,0x03"), QString(), 10800);
    QCOMPARE(text, QStringLiteral("unsigned char g[10800] = {\n0x01,0x02,0x03\n};"));
}

// The space after each comma keeps the next "0x" from following directly, so no run grows past one
// item and text already laid out isn't broken a second time.
void TestFormatContents::textWithSpacesPassesUnchanged()
{
    // The sample layout: a comma and a space between items, lines of sixteen.
    QString sample;
    // Lines one to three end in a comma and a line feed, the fourth in neither, giving 4 × 16 = 64
    // items.
    for (int line = 0; line < 4; ++line)
        sample
            += QStringLiteral("  ") + items(16, QStringLiteral(", ")) + (line < 3 ? QStringLiteral(",\n") : QString());
    QCOMPARE(breakLines(sample), sample);
    QCOMPARE(formatContents(sample, QStringLiteral("Image1"), 64),
        QStringLiteral("unsigned char gImage1[64] = {\n") + sample + QStringLiteral("\n};"));
}

void TestFormatContents::lineBreakingMatchesTheRule_data()
{
    QTest::addColumn<QString>("text");
    // Without a last comma the breaks come one item later than the multiples: none for 16, one for
    // 17, two for 48 and three for 49.
    for (int n : {15, 16, 17, 31, 32, 33, 48, 49})
        QTest::addRow("%d items", n) << items(n);
    // The final comma completes the second run, so this text ends in a line feed.
    QTest::newRow("trailing comma") << items(32) + u',';
    QTest::newRow("upper-case X is not an item")
        << items(16).replace(QStringLiteral("0x"), QStringLiteral("0X")) + u',';
    // After "0x" and two characters comes a third digit where the comma should be, so nothing
    // matches.
    QTest::newRow("items of three digits") << QStringLiteral("0x123,").repeated(40);
    // The comma is taken as the second character, and then the next item's 0 stands where a comma
    // is needed.
    QTest::newRow("items of one digit") << QStringLiteral("0x1,").repeated(40);
    // The first twenty pieces are no items, as a line feed can't be one of the two characters. The
    // run begins with the real items after them.
    QTest::newRow("line feed inside an item") << QStringLiteral("0x0\n,").repeated(20) + items(20);
    QTest::newRow("0x runs without commas") << QStringLiteral("0xAB").repeated(50);
    // A run needs no boundary before it: the two spaces go in between "abc" and the first item.
    QTest::newRow("glued to text before") << QStringLiteral("abc") + items(40);
    QTest::newRow("glued to text after") << items(16) + QStringLiteral(",tail");
    // The x ends the count at ten, and it starts again from zero: of the thirty items that follow,
    // the first sixteen make a run.
    QTest::newRow("run interrupted") << items(10) + QStringLiteral(",x") + items(30);
    // A space or even a comma may be either of the two characters, so all 34 pieces are items: two
    // runs and two left over.
    QTest::newRow("odd characters in items")
        << QStringLiteral("0x ,,").repeated(17) + QStringLiteral("0x,,,").repeated(17);
    // Each piece is one item whose two characters are "0x". A scan that started from the inner
    // "0x" would find no comma in place and miss the run.
    QTest::newRow("overlapping candidates") << QStringLiteral("0x0x,").repeated(40);
    QTest::newRow("empty") << QString();
    // Fifteen commas only; the sixteenth item ends the text and nothing changes.
    QTest::newRow("nearly a run at the end") << QStringLiteral("0xFF,").repeated(15) + QStringLiteral("0xFF");
    // The first seventeen pieces hold two characters each and are items; the last seventeen hold
    // one and are not. Counting UTF-16 units would reverse that, since one such character is two
    // units, and counting bytes would accept neither.
    QTest::newRow("characters beyond the BMP") << QString::fromUtf8("0x\xF0\x9F\x98\x80\xF0\x9F\x98\x81,").repeated(17)
            + QString::fromUtf8("0x\xF0\x9F\x98\x80,").repeated(17);
}

void TestFormatContents::lineBreakingMatchesTheRule()
{
    QFETCH(QString, text);
    QCOMPARE(breakLines(text), breakLinesByRegex(text));
}

// Compares the two implementations on inputs nobody chose, to reach combinations the named rows
// leave out.
void TestFormatContents::lineBreakingMatchesTheRuleOnRandomText()
{
    // Texts built from pieces that form, nearly form or break items.
    const QStringList pieces = {
        QStringLiteral("0xFF,"),
        QStringLiteral("0x0F,"),
        QStringLiteral("0x"),
        QStringLiteral(","),
        QStringLiteral("\n"),
        QStringLiteral(" "),
        QStringLiteral("0"),
        QStringLiteral("x"),
        QStringLiteral("0X1A,"),
        QStringLiteral("0x1,"),
        QStringLiteral("0x\n1,"),
        QStringLiteral("A"),
        // Characters beyond the BMP are one character but two UTF-16 units.
        QString::fromUtf8("0x\xF0\x9F\x98\x80,"),
        QString::fromUtf8("0x\xF0\x9F\x98\x80"
                          "A,"),
        QString::fromUtf8("\xF0\x9F\x98\x80"),
    };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20261216);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // From 0 to 199 pieces; the empty text is among the possible ones.
        const int length = static_cast<int>(random.bounded(200));
        // Evenly picked pieces almost never line up sixteen items in a row, so odd rounds mainly
        // test near misses and even rounds supply the real runs.
        const bool mostlyItems = round % 2 == 0;
        for (int i = 0; i < length; ++i) {
            // In even rounds 19 picks of 20 are plain items: sixteen in a row come up with a
            // chance of about 0.95 to the 16th, or 0.44, at a given place. The twentieth pick may
            // be any piece, an item included.
            const bool item = mostlyItems && random.bounded(20) != 0;
            text += item ? pieces[0] : pieces[static_cast<int>(random.bounded(static_cast<quint32>(pieces.size())))];
        }
        QCOMPARE(breakLines(text), breakLinesByRegex(text));
    }
}

// The block ends in a line feed, unlike the text of FormatContents, which stops at the brace.
void TestFormatContents::partialBlock()
{
    PartialImage partial{3, 5, {0xA5}};
    QCOMPARE(PartialBlock(partial, "0xA5", "Image_4"),
        std::string("unsigned char gPartial_Image_4[1] = {\n0xA5\n};\n"
                    "uint16_t Image_4_Partial_width = 3;\n"
                    "uint16_t Image_4_Partial_height = 5;\n"
                    "uint16_t Image_4_Partial_length = 1;\n"));
}

// With another name the array follows it, but the three size variables keep Image_4. The last
// check makes sure that the given name appears in none of them.
void TestFormatContents::partialIdentifiersKeepTheirPrefix()
{
    PartialImage partial{16, 1, {0x01, 0x02}};
    const QString block = ToQString(PartialBlock(partial, "0x01,0x02", "Image_7"));
    QVERIFY(block.startsWith(u"unsigned char gPartial_Image_7[2] = {\n"));
    QVERIFY(block.contains(u"\nuint16_t Image_4_Partial_width = 16;\n"));
    QVERIFY(!block.contains(u"Image_7_Partial"));
}

namespace {

// A conversion with made-up byte lists, short enough to write out by hand.
NamedConversion conversion(const std::string& name, const std::string& frameList, bool partial)
{
    NamedConversion c{name, {}};
    // Whatever a new result holds is dropped, so that the frame has the listed bytes alone.
    c.result.frame.bytes.clear();
    // Each turn finds the next "0x", reads the two hexadecimal digits behind it and steps over the
    // prefix: "0x01" gives the digits 01 and the byte 1. The list must be well formed, as
    // std::stoi throws where it finds no digit.
    for (std::size_t at = 0; (at = frameList.find("0x", at)) != std::string::npos; at += 2)
        c.result.frame.bytes.push_back(static_cast<std::uint8_t>(std::stoi(frameList.substr(at + 2, 2), nullptr, 16)));
    if (partial)
        c.result.partial = PartialImage{3, 5, {0xA5}};
    return c;
}

} // namespace

// The arrays are declared with 10800 elements although each frame here holds one byte: the length
// is not the number of bytes listed.
void TestFormatContents::framesFile_data()
{
    QTest::addColumn<QStringList>("pictures"); // name, and "partial" or "full"
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("constant");
    QTest::addColumn<QString>("text");
    QTest::newRow("one picture: the code area's text") << QStringList{"logo", "partial"} << false << false
                                                       << "unsigned char glogo[10800] = {\n0x01\n};\n"
                                                          "unsigned char gPartial_logo[1] = {\n0xA5\n};\n"
                                                          "uint16_t Image_4_Partial_width = 3;\n"
                                                          "uint16_t Image_4_Partial_height = 5;\n"
                                                          "uint16_t Image_4_Partial_length = 1;\n";
    // A header includes <stdint.h> even when there is no partial image and so no uint16_t in it.
    QTest::newRow("one full picture as a header") << QStringList{"logo", "full"} << true << false
                                                  << "#pragma once\n\n#include <stdint.h>\n\n"
                                                     "unsigned char glogo[10800] = {\n0x01\n};\n";
    QTest::newRow("two pictures, const, as a header: sizes named after each")
        << QStringList{"logo", "partial", "photo", "partial"} << true << true
        << "#pragma once\n\n#include <stdint.h>\n\n"
           "const unsigned char glogo[10800] = {\n0x01\n};\n"
           "const unsigned char gPartial_logo[1] = {\n0xA5\n};\n"
           "const uint16_t logo_Partial_width = 3;\n"
           "const uint16_t logo_Partial_height = 5;\n"
           "const uint16_t logo_Partial_length = 1;\n"
           "\n"
           "const unsigned char gphoto[10800] = {\n0x01\n};\n"
           "const unsigned char gPartial_photo[1] = {\n0xA5\n};\n"
           "const uint16_t photo_Partial_width = 3;\n"
           "const uint16_t photo_Partial_height = 5;\n"
           "const uint16_t photo_Partial_length = 1;\n";
    // Only b has a partial image, yet its sizes carry its own name: the number of pictures decides
    // this, not the number of partial images. The last picture has no blank line after it.
    QTest::newRow("full, then partial, then full: one blank line between")
        << QStringList{"a", "full", "b", "partial", "c", "full"} << false << false
        << "unsigned char ga[10800] = {\n0x01\n};\n"
           "\n"
           "unsigned char gb[10800] = {\n0x01\n};\n"
           "unsigned char gPartial_b[1] = {\n0xA5\n};\n"
           "uint16_t b_Partial_width = 3;\n"
           "uint16_t b_Partial_height = 5;\n"
           "uint16_t b_Partial_length = 1;\n"
           "\n"
           "unsigned char gc[10800] = {\n0x01\n};\n";
}

void TestFormatContents::framesFile()
{
    QFETCH(QStringList, pictures);
    QFETCH(bool, header);
    QFETCH(bool, constant);
    std::vector<NamedConversion> conversions;
    // Takes the entries in pairs, a name and its kind; a name left without a kind would be passed
    // over.
    for (qsizetype i = 0; i + 1 < pictures.size(); i += 2)
        conversions.push_back(conversion(pictures[i].toStdString(), "0x01", pictures[i + 1] == u"partial"));
    QTEST(ToQString(FramesFileText(conversions, {.header = header, .constant = constant})), "text");
}

void TestFormatContents::framesFilePlacement_data()
{
    QTest::addColumn<FramesFileOptions>("options");
    QTest::addColumn<QString>("text");
    // The three size lines of a lone picture under its default names. Rows that need them const
    // change a copy, as replace() works in place.
    const QString sizes = QStringLiteral("uint16_t Image_4_Partial_width = 3;\n"
                                         "uint16_t Image_4_Partial_height = 5;\n"
                                         "uint16_t Image_4_Partial_length = 1;\n");
    // With this option even a single picture's sizes are named after it, as happens by itself when
    // there are several.
    QTest::newRow("picture sizes") << FramesFileOptions{.pictureSizes = true}
                                   << "unsigned char glogo[10800] = {\n0x01\n};\n"
                                      "unsigned char gPartial_logo[1] = {\n0xA5\n};\n"
                                      "uint16_t logo_Partial_width = 3;\n"
                                      "uint16_t logo_Partial_height = 5;\n"
                                      "uint16_t logo_Partial_length = 1;\n";
    QTest::newRow("uint8_t brings <stdint.h>") << FramesFileOptions{.type = "uint8_t"}
                                               << "#include <stdint.h>\n\n"
                                                  "uint8_t glogo[10800] = {\n0x01\n};\n"
                                                  "uint8_t gPartial_logo[1] = {\n0xA5\n};\n"
            + sizes;
    // const appears without being asked for, since avr-gcc rejects PROGMEM on data that can be
    // written. The sizes become const too, but stay out of PROGMEM.
    QTest::newRow("PROGMEM makes everything const") << FramesFileOptions{.progmem = true}
                                                    << "#include <avr/pgmspace.h>\n\n"
                                                       "const unsigned char glogo[10800] PROGMEM = {\n0x01\n};\n"
                                                       "const unsigned char gPartial_logo[1] PROGMEM = {\n0xA5\n};\n"
            + QString(sizes).replace(QStringLiteral("uint16_t"), QStringLiteral("const uint16_t"));
    // The alignment is a separate attribute behind PROGMEM, and <stdint.h> comes before the AVR
    // header.
    QTest::newRow("PROGMEM aligned, in a header")
        << FramesFileOptions{.header = true, .progmem = true, .align = 2}
        << "#pragma once\n\n#include <stdint.h>\n#include <avr/pgmspace.h>\n\n"
           "const unsigned char glogo[10800] PROGMEM __attribute__((aligned(2))) = {\n0x01\n};\n"
           "const unsigned char gPartial_logo[1] PROGMEM __attribute__((aligned(2))) = {\n0xA5\n};\n"
            + QString(sizes).replace(QStringLiteral("uint16_t"), QStringLiteral("const uint16_t"));
    QTest::newRow("section") << FramesFileOptions{.constant = true, .section = ".frames"}
                             << "const unsigned char glogo[10800] __attribute__((section(\".frames\"))) = {\n"
                                "0x01\n};\n"
                                "const unsigned char gPartial_logo[1] __attribute__((section(\".frames\"))) = {\n"
                                "0xA5\n};\n"
            + QString(sizes).replace(QStringLiteral("uint16_t"), QStringLiteral("const uint16_t"));
    // Section and alignment share one attribute list, section first. Neither makes the arrays
    // const; the row before had to ask for it.
    QTest::newRow("section and alignment, uint8_t")
        << FramesFileOptions{.type = "uint8_t", .section = ".ext_flash", .align = 32}
        << "#include <stdint.h>\n\n"
           "uint8_t glogo[10800] __attribute__((section(\".ext_flash\"), aligned(32))) = {\n0x01\n};\n"
           "uint8_t gPartial_logo[1] __attribute__((section(\".ext_flash\"), aligned(32))) = {\n0xA5\n};\n"
            + sizes;
}

void TestFormatContents::framesFilePlacement()
{
    QFETCH(FramesFileOptions, options);
    // A partial image is included so that every row shows the attributes on both arrays.
    const std::vector<NamedConversion> conversions{conversion("logo", "0x01", true)};
    QTEST(ToQString(FramesFileText(conversions, options)), "text");
}

void TestFormatContents::declarationsAndDefinitions_data()
{
    QTest::addColumn<FramesFileOptions>("options");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("source");
    // The header sizes its arrays by macros with the name in upper case, the source by plain
    // numbers. The source includes the header first: in C++ a const array has internal linkage
    // unless an extern declaration comes before it.
    QTest::newRow("const") << FramesFileOptions{.constant = true}
                           << "#pragma once\n\n#include <stdint.h>\n\n"
                              "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n"
                              "#define LOGO_LENGTH 10800\n"
                              "#define LOGO_PARTIAL_WIDTH 3\n"
                              "#define LOGO_PARTIAL_HEIGHT 5\n"
                              "#define LOGO_PARTIAL_LENGTH 1\n"
                              "extern const unsigned char glogo[LOGO_LENGTH];\n"
                              "extern const unsigned char gPartial_logo[LOGO_PARTIAL_LENGTH];\n"
                              "extern const uint16_t logo_Partial_width;\n"
                              "extern const uint16_t logo_Partial_height;\n"
                              "extern const uint16_t logo_Partial_length;\n\n"
                              "#define SPLASH_2_LENGTH 10800\n"
                              "extern const unsigned char gSplash_2[SPLASH_2_LENGTH];\n\n"
                              "#ifdef __cplusplus\n}\n#endif\n"
                           << "#include \"frames.h\"\n\n"
                              "const unsigned char glogo[10800] = {\n0x01\n};\n"
                              "const unsigned char gPartial_logo[1] = {\n0xA5\n};\n"
                              "const uint16_t logo_Partial_width = 3;\n"
                              "const uint16_t logo_Partial_height = 5;\n"
                              "const uint16_t logo_Partial_length = 1;\n\n"
                              "const unsigned char gSplash_2[10800] = {\n0x02\n};\n";
    // PROGMEM is repeated on the extern declarations. Its include stands in the header, outside
    // the extern "C" block, and reaches the source through it.
    QTest::newRow("uint8_t in PROGMEM: const implied")
        << FramesFileOptions{.type = "uint8_t", .progmem = true}
        << "#pragma once\n\n#include <stdint.h>\n#include <avr/pgmspace.h>\n\n"
           "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n"
           "#define LOGO_LENGTH 10800\n"
           "#define LOGO_PARTIAL_WIDTH 3\n"
           "#define LOGO_PARTIAL_HEIGHT 5\n"
           "#define LOGO_PARTIAL_LENGTH 1\n"
           "extern const uint8_t glogo[LOGO_LENGTH] PROGMEM;\n"
           "extern const uint8_t gPartial_logo[LOGO_PARTIAL_LENGTH] PROGMEM;\n"
           "extern const uint16_t logo_Partial_width;\n"
           "extern const uint16_t logo_Partial_height;\n"
           "extern const uint16_t logo_Partial_length;\n\n"
           "#define SPLASH_2_LENGTH 10800\n"
           "extern const uint8_t gSplash_2[SPLASH_2_LENGTH] PROGMEM;\n\n"
           "#ifdef __cplusplus\n}\n#endif\n"
        << "#include \"frames.h\"\n\n"
           "const uint8_t glogo[10800] PROGMEM = {\n0x01\n};\n"
           "const uint8_t gPartial_logo[1] PROGMEM = {\n0xA5\n};\n"
           "const uint16_t logo_Partial_width = 3;\n"
           "const uint16_t logo_Partial_height = 5;\n"
           "const uint16_t logo_Partial_length = 1;\n\n"
           "const uint8_t gSplash_2[10800] PROGMEM = {\n0x02\n};\n";
}

void TestFormatContents::declarationsAndDefinitions()
{
    QFETCH(FramesFileOptions, options);
    // The second picture has no partial image and a different byte, so lines that went to the
    // wrong picture would show.
    const std::vector<NamedConversion> conversions{
        conversion("logo", "0x01", true), conversion("Splash_2", "0x02", false)};
    QTEST(ToQString(FramesDeclarationsText(conversions, options)), "header");
    QTEST(ToQString(FramesDefinitionsText(conversions, options, "frames.h")), "source");
}

void TestFormatContents::declaredIdentifiers_data()
{
    QTest::addColumn<bool>("ownSizes");
    QTest::addColumn<bool>("declarations");
    QTest::addColumn<QStringList>("identifiers");
    QTest::newRow("alone") << false << false
                           << QStringList{"glogo", "gPartial_logo", "Image_4_Partial_width", "Image_4_Partial_height",
                                  "Image_4_Partial_length"};
    QTest::newRow("own sizes") << true << false
                               << QStringList{"glogo", "gPartial_logo", "logo_Partial_width", "logo_Partial_height",
                                      "logo_Partial_length"};
    // The macros of the header are added behind the variables; the comparison covers the order as
    // well.
    QTest::newRow("declarations") << true << true
                                  << QStringList{"glogo", "gPartial_logo", "logo_Partial_width", "logo_Partial_height",
                                         "logo_Partial_length", "LOGO_LENGTH", "LOGO_PARTIAL_WIDTH",
                                         "LOGO_PARTIAL_HEIGHT", "LOGO_PARTIAL_LENGTH"};
}

void TestFormatContents::declaredIdentifiers()
{
    QFETCH(bool, ownSizes);
    QFETCH(bool, declarations);
    QStringList identifiers;
    // The function isn't told whether the picture has a partial image, so the names for one are in
    // the list either way.
    for (const std::string& identifier : DeclaredIdentifiers("logo", ownSizes, declarations))
        identifiers << ToQString(identifier);
    QTEST(identifiers, "identifiers");
}

// No application object is made, so tests added here can't rely on an event loop.
QTEST_APPLESS_MAIN(TestFormatContents)
#include "tst_format_contents.moc"

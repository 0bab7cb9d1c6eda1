#include "core_printing.h"
#include "qt_bridge.h"
#include "text/text.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace monoslate;

namespace {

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

QString formatContents(const QString& byteList, const QString& name, qint64 count)
{
    return ToQString(FormatContents(ToUtf8(byteList), ToUtf8(name), count));
}

MonoFrame frameWith(int index, std::uint8_t value)
{
    MonoFrame frame;
    frame.bytes[static_cast<std::size_t>(index)] = value;
    return frame;
}

} // namespace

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
};

void TestFrameText::acceptedForms_data()
{
    QTest::addColumn<QString>("text");
    const MonoFrame f = patternFrame();
    const QString list = byteList(f);
    QTest::newRow("byte list") << list;
    QTest::newRow("declaration") << formatContents(list, QStringLiteral("Image_4"), 10800);
    QTest::newRow("declaration with no name") << formatContents(list, QStringLiteral(""), 10800);
    QTest::newRow("sample layout") << ToQString(SampleLayout(f.bytes));
    QTest::newRow("sample layout as a declaration")
        << formatContents(ToQString(SampleLayout(f.bytes)), QStringLiteral("Image1"), 10800);
    QTest::newRow("upper-case X") << QString(list).replace(QStringLiteral("0x"), QStringLiteral("0X"));
    QTest::newRow("lower-case digits") << list.toLower();
    QTest::newRow("no prefix") << QString(list).remove(QStringLiteral("0x"));
    QTest::newRow("white space anywhere") << QString(list)
                                                 .replace(QStringLiteral(","), QStringLiteral(" ,\r\n\t"))
                                                 .replace(QStringLiteral("0x"), QStringLiteral("0 x"));
}

void TestFrameText::acceptedForms()
{
    QFETCH(QString, text);
    const ParsedFrame parsed = parseFrame(text);
    QCOMPARE(parsed.tokenCount, 10800);
    QVERIFY(parsed.frame);
    QCOMPARE(*parsed.frame, patternFrame());
}

void TestFrameText::wrongCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    const QString list = byteList(patternFrame());
    QTest::newRow("trailing comma") << list + u',' << 10801;
    QTest::newRow("one item missing") << list.left(list.lastIndexOf(u',')) << 10799;
    QTest::newRow("declaration and partial block")
        << formatContents(list, QStringLiteral("Image_4"), 10800) + QStringLiteral("\n")
            + formatContents(
                ToQString(ByteList(std::vector<std::uint8_t>(2700, 0x55))), QStringLiteral("Partial_Image_4"), 2700)
            + QStringLiteral("\nuint16_t Image_4_Partial_width = 180;\n")
        << 13499;
    QTest::newRow("no commas") << QStringLiteral("0xFF 0x00") << 1;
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
    QTest::newRow("bare list with a trailing comma") << list + u',' << 10801 << false;
    QTest::newRow("declaration") << declaration << 10800 << true;
    QTest::newRow("declaration and partial block") << declaration + u'\n' + partialBlock << 10800 << true;
    QTest::newRow("in a header") << QStringLiteral("#pragma once\n#include <stdint.h>\n\nconst ") + declaration + u'\n'
                                 << 10800 << true;
    QTest::newRow("C's comma after the last item")
        << QStringLiteral("unsigned char g[] = { ") + list + QStringLiteral(", \n};") << 10800 << true;
    QTest::newRow("C's comma, then no-break and ideographic spaces")
        << QStringLiteral("unsigned char g[] = { ") + list + QStringLiteral(",\u00A0\u3000};") << 10800 << true;
    QTest::newRow("no closing brace") << QStringLiteral("x = {") + list << 10800 << true;
    QTest::newRow("an item short") << formatContents(list.left(list.lastIndexOf(u',')), QStringLiteral("x"), 10800)
                                   << 10799 << true;
    QTest::newRow("two commas before the brace") << QStringLiteral("{") + list + QStringLiteral(",,}") << 10801 << true;
}

void TestFrameText::codeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QTEST(HoldsDeclaration(ToUtf8(text)), "declaration");
    const ParsedFrame parsed = parseCode(text);
    QCOMPARE(parsed.tokenCount, count);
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
    QRandomGenerator random(11);
    static const QRegularExpression prefix(QStringLiteral("0[xX]"));
    for (int round = 0; round < 25; ++round) {
        QStringList tokens;
        for (int t = 0; t < kFrameBytes; ++t) {
            QString token;
            for (int n = int(random.bounded(5)); n > 0; --n)
                token += pieces[int(random.bounded(pieces.size()))];
            tokens << token;
        }
        const QString text = tokens.join(u',');
        QString cleaned = text;
        cleaned.removeIf([](QChar c) { return c.isSpace(); });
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
            const int expected = int(digits.right(2).toUInt(nullptr, 16));
            if (parsed.frame->bytes[std::size_t(i)] != expected)
                QFAIL(qPrintable(QStringLiteral("token %1 '%2'").arg(i).arg(tokens[i])));
        }
    }
}

void TestFrameText::messages()
{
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
    QTest::newRow("declaration head") << "unsigned char gImage_4[10800] = {0x3C" << 0x3C;
    QTest::newRow("declaration tail") << "0x5A\n};" << 0x5A;
    QTest::newRow("both prefixes removed") << "0x0x12" << 0x12;
    QTest::newRow("prefix after a zero") << "00x5" << 0x05;
    QTest::newRow("zero split by a space from its x") << "0 x9" << 0x09;
    QTest::newRow("trailing zero") << "0xA0" << 0xA0;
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
    const ParsedFrame parsed = parseFrame(token + zeros + u',' + token);
    QVERIFY(parsed.frame);
    QCOMPARE(int(parsed.frame->bytes.front()), value);
    QCOMPARE(int(parsed.frame->bytes.back()), value);
    QCOMPARE(int(parsed.frame->bytes[1]), 0);
}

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
    QTest::newRow("three hex digits") << "0x1FF"
                                      << "line 4: 0x1FF is not a hex byte; read as 0xFF";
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
    const std::optional<SuspiciousToken> odd = FirstSuspiciousToken(ToUtf8(declaration));
    QCOMPARE(odd ? ToQString(SuspiciousTokenLine(*odd)) : QString(), line);
    // The same as a bare list: one line less.
    const std::optional<SuspiciousToken> bare = FirstSuspiciousToken(ToUtf8(body));
    QCOMPARE(bare.has_value(), !line.isEmpty());
    if (bare)
        QCOMPARE(bare->line, 3);
}

QTEST_APPLESS_MAIN(TestFrameText)
#include "tst_frame_text.moc"

// The colour scorer's arithmetic: sRGB levels to CIELAB, and CIEDE2000.
#include "colour_difference.h"
#include "linear_blur.h"

#include <QTest>

using namespace monoslate;

// Lets a QVariant hold a Lab, which is how QtTest keeps the cells of a table. The Lab columns
// below and the QFETCH calls that read them back depend on it. It names the type in full because
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(monoslate::Lab)

class TestColourDifference : public QObject {
    Q_OBJECT
private slots:
    void ciede2000_data();
    void ciede2000();
    void labFromLevels_data();
    void labFromLevels();
};

void TestColourDifference::ciede2000_data()
{
    // The cells of each row are streamed in the order in which the columns are added here, and
    // QFETCH finds them by these names, so a renamed or moved column has to change in both
    // functions.
    QTest::addColumn<Lab>("first");
    QTest::addColumn<Lab>("second");
    QTest::addColumn<double>("difference");
    // Every pair of Table 1 of Sharma, Wu and Dalal, "The CIEDE2000
    // color-difference formula: implementation notes, supplementary test
    // data, and mathematical observations" (2005), with its differences to
    // four places. Pairs 9 to 15 straddle the branches of the mean hue: a
    // change in the fourth place of b* moves the mean by 180 degrees.
    QTest::newRow("pair 1: blue, hues apart near 270")
        << Lab{50.0, 2.6772, -79.7751} << Lab{50.0, 0.0, -82.7485} << 2.0425;
    QTest::newRow("pair 2") << Lab{50.0, 3.1571, -77.2803} << Lab{50.0, 0.0, -82.7485} << 2.8615;
    QTest::newRow("pair 3") << Lab{50.0, 2.8361, -74.02} << Lab{50.0, 0.0, -82.7485} << 3.4412;
    QTest::newRow("pair 4") << Lab{50.0, -1.3802, -84.2814} << Lab{50.0, 0.0, -82.7485} << 1.0000;
    QTest::newRow("pair 5") << Lab{50.0, -1.1848, -84.8006} << Lab{50.0, 0.0, -82.7485} << 1.0000;
    QTest::newRow("pair 6") << Lab{50.0, -0.9009, -85.5211} << Lab{50.0, 0.0, -82.7485} << 1.0000;
    // A neutral has no hue, since a* and b* are both 0, so this pair and the next must come out
    // right with one hue undefined.
    QTest::newRow("pair 7: a neutral against a colour") << Lab{50.0, 0.0, 0.0} << Lab{50.0, -1.0, 2.0} << 2.3669;
    QTest::newRow("pair 8: the same, swapped") << Lab{50.0, -1.0, 2.0} << Lab{50.0, 0.0, 0.0} << 2.3669;
    // With a* stretched by about half for such greyish colours, the hues are near 359.985 and
    // 179.986 degrees. They lie just under 180 apart, so the mean is their plain average, about
    // 269.985.
    QTest::newRow("pair 9: hues 180 apart: mean 270") << Lab{50.0, 2.49, -0.001} << Lab{50.0, -2.49, 0.0009} << 7.1792;
    // Here the two hues lie exactly opposite each other. The expected value is pair 9's, so a
    // difference of 180 degrees belongs to the branch without wrapping.
    QTest::newRow("pair 10") << Lab{50.0, 2.49, -0.001} << Lab{50.0, -2.49, 0.001} << 7.1792;
    // The second hue is now near 179.983 degrees, just over 180 away from the first, so the mean
    // wraps round to about 89.98 and the difference jumps from 7.1792 to 7.2195.
    QTest::newRow("pair 11: hues 180 apart: mean 90") << Lab{50.0, 2.49, -0.001} << Lab{50.0, -2.49, 0.0011} << 7.2195;
    QTest::newRow("pair 12") << Lab{50.0, 2.49, -0.001} << Lab{50.0, -2.49, 0.0012} << 7.2195;
    QTest::newRow("pair 13: hues 180 apart: mean 180") << Lab{50.0, -0.001, 2.49} << Lab{50.0, 0.0009, -2.49} << 4.8045;
    QTest::newRow("pair 14") << Lab{50.0, -0.001, 2.49} << Lab{50.0, 0.001, -2.49} << 4.8045;
    QTest::newRow("pair 15: hues 180 apart: mean 0") << Lab{50.0, -0.001, 2.49} << Lab{50.0, 0.0011, -2.49} << 4.7461;
    // The hues are 0 and 270 degrees. The short way between them crosses 0, so the hue difference
    // has to be taken as 90 and not as 270.
    QTest::newRow("pair 16: hues 90 apart across 0") << Lab{50.0, 2.5, 0.0} << Lab{50.0, 0.0, -2.5} << 4.3065;
    QTest::newRow("pair 17: large differences") << Lab{50.0, 2.5, 0.0} << Lab{73.0, 25.0, -18.0} << 27.1492;
    QTest::newRow("pair 18") << Lab{50.0, 2.5, 0.0} << Lab{61.0, -5.0, 29.0} << 22.8977;
    QTest::newRow("pair 19") << Lab{50.0, 2.5, 0.0} << Lab{56.0, -27.0, -3.0} << 31.9030;
    QTest::newRow("pair 20") << Lab{50.0, 2.5, 0.0} << Lab{58.0, 24.0, 15.0} << 19.4535;
    QTest::newRow("pair 21: a difference of 1 around a* axis")
        << Lab{50.0, 2.5, 0.0} << Lab{50.0, 3.1736, 0.5854} << 1.0000;
    QTest::newRow("pair 22") << Lab{50.0, 2.5, 0.0} << Lab{50.0, 3.2972, 0.0} << 1.0000;
    QTest::newRow("pair 23") << Lab{50.0, 2.5, 0.0} << Lab{50.0, 1.8634, 0.5757} << 1.0000;
    QTest::newRow("pair 24") << Lab{50.0, 2.5, 0.0} << Lab{50.0, 3.2592, 0.335} << 1.0000;
    QTest::newRow("pair 25: photo-like colours")
        << Lab{60.2574, -34.0099, 36.2677} << Lab{60.4626, -34.1751, 39.4387} << 1.2644;
    QTest::newRow("pair 26") << Lab{63.0109, -31.0961, -5.8663} << Lab{62.8187, -29.7946, -4.0864} << 1.2630;
    QTest::newRow("pair 27") << Lab{61.2901, 3.7196, -5.3901} << Lab{61.4292, 2.248, -4.962} << 1.8731;
    QTest::newRow("pair 28") << Lab{35.0831, -44.1164, 3.7933} << Lab{35.0232, -40.0716, 1.5901} << 1.8645;
    QTest::newRow("pair 29") << Lab{22.7233, 20.0904, -46.694} << Lab{23.0331, 14.973, -42.5619} << 2.0373;
    QTest::newRow("pair 30") << Lab{36.4612, 47.858, 18.3852} << Lab{36.2715, 50.5065, 21.2231} << 1.4146;
    QTest::newRow("pair 31") << Lab{90.8027, -2.0831, 1.441} << Lab{91.1528, -1.6435, 0.0447} << 1.4441;
    QTest::newRow("pair 32") << Lab{90.9257, -0.5406, -0.9208} << Lab{88.6381, -0.8985, -0.7239} << 1.5381;
    QTest::newRow("pair 33: near black") << Lab{6.7747, -0.2908, -2.4247} << Lab{5.8714, -0.0985, -2.2286} << 0.6377;
    QTest::newRow("pair 34") << Lab{2.0776, 0.0795, -1.135} << Lab{0.9033, -0.0636, -0.5514} << 0.9082;
}

void TestColourDifference::ciede2000()
{
    QFETCH(Lab, first);
    QFETCH(Lab, second);
    QFETCH(double, difference);
    // To the table's four places, in either order.
    for (const double got : {Ciede2000(first, second), Ciede2000(second, first)})
        QVERIFY2(std::abs(got - difference) <= 0.00005, qPrintable(QString::number(got, 'f', 6)));
    // QCOMPARE compares doubles relative to their size, so against 0.0 nothing but an exact zero
    // passes: a colour must not differ from itself even by rounding.
    QCOMPARE(Ciede2000(first, first), 0.0);
}

void TestColourDifference::labFromLevels_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<Lab>("lab");
    // From scikit-image 0.19's rgb2lab (D65, 2 degree observer). Its
    // coefficients from sRGB to XYZ differ from the standard's four-digit
    // ones in the fourth place and its white is not their sum, which moves
    // a* and b* by up to about 0.015.
    QTest::newRow("white") << 255 << 255 << 255 << Lab{100.0000, -0.0025, 0.0047};
    QTest::newRow("black") << 0 << 0 << 0 << Lab{0.0, 0.0, 0.0};
    // The reference values of a neutral are not quite 0 in a* and b*, for the reason given above.
    // The tolerance in labFromLevels absorbs that.
    QTest::newRow("mid grey") << 128 << 128 << 128 << Lab{53.5850, -0.0015, 0.0028};
    QTest::newRow("red") << 255 << 0 << 0 << Lab{53.2406, 80.0923, 67.2028};
    QTest::newRow("green") << 0 << 255 << 0 << Lab{87.7351, -86.1830, 83.1797};
    QTest::newRow("blue") << 0 << 0 << 255 << Lab{32.2957, 79.1856, -107.8573};
    QTest::newRow("the default red accent") << 200 << 30 << 30 << Lab{43.2202, 63.0402, 45.2203};
    QTest::newRow("the default yellow accent") << 230 << 200 << 0 << Lab{80.8137, -5.0065, 81.7315};
    QTest::newRow("a dark blue") << 20 << 90 << 160 << Lab{37.8382, 6.2177, -43.7023};
    // At such low levels sRGB is a plain division: 3 / 255 / 12.92 is about 0.00091. The three
    // levels give a luminance of about 0.00065, and on the straight part of the lightness curve
    // 903.3 times that is 0.587.
    QTest::newRow("a near black, on the curve's straight part") << 3 << 2 << 1 << Lab{0.5869, 0.1224, 0.4706};
}

void TestColourDifference::labFromLevels()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(Lab, lab);
    const Lab got = LabFromLinear(ToLinear(red), ToLinear(green), ToLinear(blue));
    // All three results go into one text, so a failure on one axis shows the other two as well.
    const QString text = QString("%1 %2 %3").arg(got.l).arg(got.a).arg(got.b);
    // The limit of 0.02 sits just above the 0.015 by which the reference's own coefficients move
    // a* and b*. A tighter limit would fail on that difference and not on the code under test.
    QVERIFY2(std::abs(got.l - lab.l) < 0.02, qPrintable(text));
    QVERIFY2(std::abs(got.a - lab.a) < 0.02, qPrintable(text));
    QVERIFY2(std::abs(got.b - lab.b) < 0.02, qPrintable(text));
}

// No application object is made, since the tests are arithmetic and need neither an event loop nor
// a display.
QTEST_APPLESS_MAIN(TestColourDifference)
#include "tst_colour_difference.moc"

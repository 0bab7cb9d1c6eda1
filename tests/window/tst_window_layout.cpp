/*
 * Checks the window's geometry, starting values, focus order, colours, menus and edit commands
 * against literal tables. A new window is built for each test and each row but not opened, so some
 * tests see it as constructed and the others call open() first, which brings three images into the
 * library. The helpers in the unnamed namespace turn controls into lists, names and drawn
 * rectangles that can be compared. Tests of fonts and themes change the application's setting and
 * then build a second window, because the one from init() was made under the old setting.
 */
#include "animation/animation_strip.h"
#include "canvas/canvas.h"
#include "library/library.h"
#include "main_menu_bar.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QTextCursor>

#include <cmath>

using namespace monoslate;

namespace {

// Keeps the rows in order, so a list comparison also catches a moved row. That matters because
// choices are made by index.
QStringList rowsOf(const QComboBox* box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

// Meant for radio groups only: the result of Buttons() is used without a check, while for other
// controls it can be null, as drawn() allows for.
QStringList captionsOf(const QWidget* radioGroup)
{
    QStringList captions;
    for (QAbstractButton* b : Window1::Buttons(radioGroup)->buttons())
        captions << b->text();
    return captions;
}

// The control's name, or its radio group's for a radio button.
QString controlName(const QWidget* w)
{
    // No focus at all becomes a readable entry in the list of names, so the comparison fails with
    // text instead of a crash.
    if (!w)
        return QStringLiteral("(none)");
    // Any button except a check box answers with its parent's name, push buttons included. The tab
    // test meets no push button, because the two on the content area are disabled there.
    if (qobject_cast<const QAbstractButton*>(w) && w->parentWidget() && !qobject_cast<const QCheckBox*>(w))
        return w->parentWidget()->objectName();
    return w->objectName();
}

// What each control draws: a label its text, a radio group its buttons,
// any other control its whole rectangle.
QRect drawn(QWidget* c)
{
    // Label rectangles may overlap where their texts don't: Label1 runs from 392 to 443, but
    // imageSelector begins at 441. So only the text counts, at the left edge and centred in
    // height. The canvas is a QLabel too, but fills its whole rectangle and is left out.
    if (auto* label = qobject_cast<QLabel*>(c); label && c->objectName() != u"Canvas1") {
        const QRect text = label->fontMetrics().boundingRect(label->text());
        return QRect(c->x(), c->y() + (c->height() - text.height()) / 2, text.width(), text.height());
    }
    // The groups' rectangles overlap other controls as well: rbColour reaches down to 154, and
    // Label6 begins at 148. Only the buttons are counted.
    if (auto* group = Window1::Buttons(c)) {
        QRect buttons;
        // Button positions are relative to their group, so they are moved by the group's position
        // to be comparable with the other controls. Uniting with an empty rectangle gives the
        // first button's own.
        for (QAbstractButton* b : group->buttons())
            buttons |= b->geometry().translated(c->pos());
        return buttons;
    }
    return c->geometry();
}

// The controls on the window's content area that show: an animation's
// strip hides for any other picture.
QList<QWidget*> shownControls(Window1& w)
{
    // Direct children only, otherwise the inner parts of combo boxes and lists would count as
    // controls overlapping their owners.
    QList<QWidget*> controls = w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // isHidden() is true only for what was hidden on purpose. Testing isVisible() would drop every
    // control as long as the window itself isn't shown.
    controls.removeIf([](QWidget* c) { return c->isHidden(); });
    return controls;
}

// Compares each pair once, by what the controls draw, and stops at the first overlap. The warning
// names the pair, since the caller's check reports only true or false.
bool noneOverlaps(Window1& w)
{
    const QList<QWidget*> controls = shownControls(w);
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            if (drawn(controls[i]).intersects(drawn(controls[j]))) {
                qWarning(
                    "%s overlaps %s", qPrintable(controls[i]->objectName()), qPrintable(controls[j]->objectName()));
                return false;
            }
        }
    }
    return true;
}

} // namespace

// init() here doesn't open the window. A test that needs sizes settled by showing, the focus or
// the three images has to call open() itself.
class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void init() { m_w = std::make_unique<WindowFixture>(); }
    void cleanup() { m_w.reset(); }

    void stateRightAfterConstruction();
    void controlsInCreationOrder();
    void controlValues();
    void resizingTheWindow_data();
    void resizingTheWindow();
    void minimumSize();
    void tabMovesTheFocusInCreationOrder();
    void clickingTheCanvasNeverFocusesIt();
    void noControlOverlapsAnother_data();
    void noControlOverlapsAnother();
    void everyTextFitsInLargerFonts_data();
    void everyTextFitsInLargerFonts();
    void theControlsStayForEveryPanel_data();
    void theControlsStayForEveryPanel();
    void readableInLightAndDarkThemes_data();
    void readableInLightAndDarkThemes();
    void menuBar_data();
    void menuBar();
    void menusAreSharedAndInOrder();
    void editItemsFollowTheFocusedTextControl();
    void editCommandsActOnTheCodeArea();
    void editMenuFromTheKeyboardActsOnTheFocusedText();

private:
    std::unique_ptr<WindowFixture> m_w;
};

// Never calls open(), so the image list and the library are still empty. The values checked are
// those the constructor leaves.
void TestWindowLayout::stateRightAfterConstruction()
{
    Window1& w = m_w->window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Monoslate"));
    // The three images are added on opening, not by the constructor.
    QCOMPARE(w.imageSelector()->count(), 0);
    QCOMPARE(w.lb1()->count(), 0);
    QVERIFY(w.taData()->toPlainText().isEmpty());
    QCOMPARE(w.fontSizeSelector()->currentText(), QStringLiteral("12"));
    QCOMPARE(w.fontSelector()->currentText(), QStringLiteral("Courier"));
    QCOMPARE(Window1::SelectedIndex(w.rbColour()), 0);
    QCOMPARE(Window1::SelectedIndex(w.rbBGColour()), 0);
    QCOMPARE(w.SliderBW()->value(), 96);
    QCOMPARE(w.SliderZoom()->value(), 100);
    QVERIFY(!w.cbCenter()->isChecked());
    QVERIFY(w.Canvas1()->picture().isNull());
    // Setting the initial values ran no handler: the state is as constructed.
    QCOMPARE(w.library().images().size(), 0);
    QVERIFY(!w.session().picture());
    QCOMPARE(w.library().lastIndex(), 0);
    QVERIFY(m_w->messages.isEmpty());
}

// The table fixes order, names, classes and designed positions at once. A control that is added,
// moved or created in another order has to be changed here too.
void TestWindowLayout::controlsInCreationOrder()
{
    Window1& w = m_w->window();
    struct Row {
        QWidget* control;
        const char* name;
        const char* kind;
        QRect geometry;
    };
    // One row per control in the order of creation, which is also the order findChildren()
    // returns. Rectangles are x, y, width and height within the content area.
    const Row rows[] = {
        {w.Canvas1(), "Canvas1", "monoslate::Canvas", {20, 20, 360, 240}},
        {w.taData(), "taData", "monoslate::CodeArea", {20, 330, 832, 244}},
        {w.lbCall(), "lbCall", "QLabel", {20, 581, 724, 24}},
        {static_cast<QWidget*>(w.pbCopyCall()), "pbCopyCall", "QPushButton", {752, 580, 100, 26}},
        {w.imageSelector(), "imageSelector", "QComboBox", {441, 274, 91, 20}},
        {w.lb1(), "lb1", "QListWidget", {392, 20, 309, 210}},
        {w.SliderBW(), "SliderBW", "QSlider", {639, 274, 99, 30}},
        {w.Label1(), "Label1", "QLabel", {392, 272, 51, 20}},
        {w.Label2(), "Label2", "QLabel", {539, 274, 100, 20}},
        {w.cbCenter(), "cbCenter", "QCheckBox", {783, 276, 67, 20}},
        {w.Label3(), "Label3", "QLabel", {720, 20, 67, 20}},
        {w.fontSizeSelector(), "fontSizeSelector", "QComboBox", {799, 20, 53, 20}},
        {w.Label4(), "Label4", "QLabel", {720, 52, 39, 20}},
        {w.fontSelector(), "fontSelector", "QComboBox", {764, 52, 88, 20}},
        {w.rbColour(), "rbColour", "QWidget", {720, 109, 132, 45}},
        {w.Label5(), "Label5", "QLabel", {720, 77, 132, 20}},
        {w.rbBGColour(), "rbBGColour", "QWidget", {720, 180, 132, 45}},
        {w.Label6(), "Label6", "QLabel", {720, 148, 132, 20}},
        {w.SliderZoom(), "SliderZoom", "QSlider", {441, 238, 94, 30}},
        {w.Label7(), "Label7", "QLabel", {392, 242, 51, 20}},
        {w.Label8(), "Label8", "QLabel", {20, 264, 40, 20}},
        {w.ditherSelector(), "ditherSelector", "QComboBox", {60, 264, 148, 20}},
        {w.cbSerpentine(), "cbSerpentine", "QCheckBox", {214, 264, 94, 20}},
        {w.cbInvert(), "cbInvert", "QCheckBox", {312, 264, 68, 20}},
        {w.Label9(), "Label9", "QLabel", {20, 285, 66, 20}},
        // The tone sliders a row each, a pixel for every step.
        {w.SliderBrightness(), "SliderBrightness", "QSlider", {86, 285, 258, 20}},
        {w.Label10(), "Label10", "QLabel", {20, 306, 66, 20}},
        {w.SliderContrast(), "SliderContrast", "QSlider", {86, 306, 258, 20}},
        {w.Label11(), "Label11", "QLabel", {580, 242, 52, 20}},
        {w.gammaSelector(), "gammaSelector", "QComboBox", {632, 242, 104, 20}},
        {static_cast<QWidget*>(w.pbAutoThreshold()), "pbAutoThreshold", "QPushButton", {744, 240, 108, 26}},
        {w.SliderBWValue(), "SliderBWValue", "QLabel", {740, 274, 32, 30}},
        {w.SliderZoomValue(), "SliderZoomValue", "QLabel", {537, 238, 36, 30}},
        {w.SliderBrightnessValue(), "SliderBrightnessValue", "QLabel", {346, 285, 34, 20}},
        {w.SliderContrastValue(), "SliderContrastValue", "QLabel", {346, 306, 34, 20}},
    };
    QList<QWidget*> children = w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Last, hidden until an animated picture comes: its strip.
    QCOMPARE(children.size(), std::size(rows) + 1);
    // Takes the strip off the end, so the remaining children match the rows index by index. The
    // count was compared first, which keeps children[i] within range below.
    QCOMPARE(children.takeLast(), static_cast<QWidget*>(w.animationStrip()));
    QVERIFY(w.animationStrip()->isHidden());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        QCOMPARE(children[i], row.control);
        QCOMPARE(row.control->objectName(), QString::fromLatin1(row.name));
        // className() gives the exact class, so a plain QLabel in place of the canvas would fail
        // here. QCOMPARE compares the text of C strings, not their addresses.
        QCOMPARE(row.control->metaObject()->className(), row.kind);
        // The window hasn't been opened, so these are the positions given on construction, before
        // any resize.
        QCOMPARE(row.control->geometry(), row.geometry);
        // Auto Threshold waits for a picture, Copy Call for a target's call.
        QCOMPARE(row.control->isEnabled(),
            row.control != static_cast<QWidget*>(w.pbAutoThreshold())
                && row.control != static_cast<QWidget*>(w.pbCopyCall()));
        // Every control a person works has a tooltip; labels need none.
        QCOMPARE(row.control->toolTip().isEmpty(), row.kind == QByteArray("QLabel") && row.control != w.Canvas1());
    }
}

void TestWindowLayout::controlValues()
{
    Window1& w = m_w->window();
    QCOMPARE(w.Label1()->text(), QStringLiteral("Image:"));
    QCOMPARE(w.Label2()->text(), QStringLiteral("B/W Threshold:"));
    QCOMPARE(w.Label3()->text(), QStringLiteral("Text Size:"));
    QCOMPARE(w.Label4()->text(), QStringLiteral("Font:"));
    QCOMPARE(w.Label5()->text(), QStringLiteral("Font colour:"));
    QCOMPARE(w.Label6()->text(), QStringLiteral("Background colour:"));
    QCOMPARE(w.Label7()->text(), QStringLiteral("Zoom"));
    QCOMPARE(w.Label8()->text(), QStringLiteral("Dither"));
    QCOMPARE(w.Label9()->text(), QStringLiteral("Brightness"));
    QCOMPARE(w.Label10()->text(), QStringLiteral("Contrast"));
    QCOMPARE(w.Label11()->text(), QStringLiteral("Gamma"));
    QCOMPARE(w.pbAutoThreshold()->text(), QStringLiteral("Auto Threshold"));
    // The order is part of the check: other code may choose a method by its row, as the index 0
    // for "None (threshold)" below does.
    QCOMPARE(rowsOf(w.ditherSelector()),
        (QStringList{"None (threshold)", "Floyd–Steinberg", "Atkinson", "Jarvis–Judice–Ninke", "Stucki", "Burkes",
            "Sierra", "Sierra Lite", "Bayer 2 × 2", "Bayer 4 × 4", "Bayer 8 × 8", "Blue noise", "Binary search"}));
    QCOMPARE(w.ditherSelector()->currentIndex(), 0);
    QCOMPARE(rowsOf(w.gammaSelector()), (QStringList{"Perceptual", "Linear light", "sRGB levels"}));
    QCOMPARE(w.gammaSelector()->currentIndex(), 0);
    QCOMPARE(w.cbSerpentine()->text(), QStringLiteral("Serpentine"));
    QVERIFY(w.cbSerpentine()->isChecked());
    QCOMPARE(w.cbInvert()->text(), QStringLiteral("Invert"));
    QVERIFY(!w.cbInvert()->isChecked());
    // Only the two headings above the radio groups are bold. Label1 stands for the ordinary
    // labels.
    QVERIFY(w.Label5()->font().bold() && w.Label6()->font().bold() && !w.Label1()->font().bold());
    QCOMPARE(w.cbCenter()->text(), QStringLiteral("center"));
    QCOMPARE(rowsOf(w.fontSizeSelector()), (QStringList{"9", "12", "14", "18", "24", "36"}));
    QCOMPARE(rowsOf(w.fontSelector()), (QStringList{"Monaco", "Courier", "Times"}));
    QCOMPARE(captionsOf(w.rbColour()), (QStringList{"Black", "White"}));
    QCOMPARE(captionsOf(w.rbBGColour()), (QStringList{"Black", "White"}));

    // The ranges fix how many values a slider has, which the font test relies on when it asks for
    // a least length: -100 to 100 are 201 values.
    struct Slider {
        QSlider* slider;
        int min, max, single, page;
    };
    for (const Slider& s : {Slider{w.SliderBW(), 32, 192, 1, 20}, Slider{w.SliderZoom(), 20, 200, 10, 20},
             Slider{w.SliderBrightness(), -100, 100, 1, 10}, Slider{w.SliderContrast(), -100, 100, 1, 10}}) {
        QCOMPARE(s.slider->orientation(), Qt::Horizontal);
        QCOMPARE(s.slider->minimum(), s.min);
        QCOMPARE(s.slider->maximum(), s.max);
        QCOMPARE(s.slider->singleStep(), s.single);
        QCOMPARE(s.slider->pageStep(), s.page);
        QCOMPARE(s.slider->tickPosition(), QSlider::NoTicks);
        // With tracking the value changes while the handle is being dragged, not only when it is
        // let go.
        QVERIFY(s.slider->hasTracking());
    }
    // Without this Tab would type a tab character into the code, and the focus could not leave the
    // area by that key.
    QVERIFY(w.taData()->tabChangesFocus());
    QCOMPARE(w.taData()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // family() answers with the name that was asked for, whether or not it is installed. The
    // QFontInfo check below looks at the font really used, which has to be of fixed width.
    QCOMPARE(w.taData()->font().family(), QStringLiteral("Monaco"));
    QCOMPARE(w.taData()->font().pointSize(), 12);
    QVERIFY(QFontInfo(w.taData()->font()).fixedPitch());
    QCOMPARE(w.lb1()->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(w.Canvas1()->focusPolicy(), Qt::TabFocus); // for its zoom keys, never by a click
    QVERIFY(w.Canvas1()->acceptDrops());
}

void TestWindowLayout::resizingTheWindow_data()
{
    // The two columns are how much the window grows in width and in height. The heights are even,
    // so halving them loses nothing.
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("h");
    // Growth of nothing also shows that a resize to the same size leaves every control in place.
    QTest::newRow("as opened") << 0 << 0;
    QTest::newRow("wider by 12") << 12 << 0;
    QTest::newRow("wider by 20") << 20 << 0;
    QTest::newRow("taller by 100") << 0 << 100;
    QTest::newRow("both") << 300 << 250;
}

// Records the rectangles at the opening size, resizes once and works out from the growth where
// each control has to be.
void TestWindowLayout::resizingTheWindow()
{
    QFETCH(int, d);
    QFETCH(int, h);
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    QList<QRect> before;
    // The hidden animation strip is left out, so it isn't held to the rule for ordinary controls.
    const QList<QWidget*> controls = shownControls(w);
    for (QWidget* c : controls)
        before << c->geometry();
    w.resize(w.width() + d, w.height() + h);
    if (d == 0 && h == 0)
        QCOMPARE(w.centralWidget()->size(), QSize(872, 626));
    // A shown window may get its new size only after some events, so the check is repeated until
    // the layout has followed.
    QTRY_COMPARE(w.centralWidget()->size(), QSize(872 + d, 626 + h));
    // The canvas takes all of the width and half of the height the window
    // grew by; the rows under it follow its bottom, everything beside it
    // moves right; the code area takes the other half of the height.
    const QList<QWidget*> underTheCanvas{
        w.Label8(), w.ditherSelector(), w.cbSerpentine(), w.cbInvert(), w.Label9(), w.Label10()};
    // The tone sliders run across the canvas, their values at its edge.
    const QList<QWidget*> toneSliders{w.SliderBrightness(), w.SliderContrast()};
    const QList<QWidget*> toneValues{w.SliderBrightnessValue(), w.SliderContrastValue()};
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        // Worked through for the row "both", 300 wider and 250 taller: the canvas grows from 360 ×
        // 240 to 660 × 365. The code area's top moves down 125 and its bottom 250, so 832 × 244
        // becomes 1132 × 369. adjust() adds to the left, top, right and bottom edges, translate()
        // moves without resizing.
        QRect expected = before[i];
        if (c == w.Canvas1())
            expected.setSize(expected.size() + QSize(d, h / 2));
        else if (underTheCanvas.contains(c))
            expected.translate(0, h / 2);
        else if (toneSliders.contains(c))
            expected.adjust(0, h / 2, d, h / 2);
        else if (toneValues.contains(c))
            expected.translate(d, h / 2);
        else if (c == w.taData())
            expected.adjust(0, h / 2, d, h);
        // The call's row keeps to the bottom, its button to the right edge.
        else if (c == w.lbCall())
            expected.adjust(0, h, d, h);
        else if (c == static_cast<QWidget*>(w.pbCopyCall()))
            expected.translate(d, h);
        else
            expected.translate(d, 0);
        // Runs for each shown control, so one without a branch of its own has to follow the last
        // rule and move right by the full width gained.
        QCOMPARE(c->geometry(), expected);
    }
    // The log and the sliders keep their gaps to the right-hand column and
    // the centring box.
    QCOMPARE(w.Label3()->x() - w.lb1()->geometry().right(), 20);
    QCOMPARE(w.SliderBWValue()->x() - w.SliderBW()->geometry().right(), 3);
    // With the designed numbers this is 783 - (740 + 32 - 1) = 12.
    QCOMPARE(w.cbCenter()->x() - w.SliderBWValue()->geometry().right(), 12);
    QCOMPARE(w.SliderZoomValue()->x() - w.SliderZoom()->geometry().right(), 3);
    QCOMPARE(w.Label11()->x() - w.SliderZoomValue()->geometry().right(), 8);
}

void TestWindowLayout::noControlOverlapsAnother_data()
{
    QTest::addColumn<QSize>("window");
    // A default QSize is invalid, with a width of -1, so the test skips the resize and looks at
    // the window as it opened.
    QTest::newRow("as opened") << QSize();
    QTest::newRow("1400 x 900") << QSize(1400, 900);
    // The height 0 is a mark for "the least", which only the built window knows. The test fills it
    // in before resizing.
    QTest::newRow("3000 wide, the least height") << QSize(3000, 0);
}

void TestWindowLayout::noControlOverlapsAnother()
{
    QFETCH(QSize, window);
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    if (window.width() > 0) {
        if (window.height() == 0)
            window.setHeight(w.minimumSize().height());
        w.resize(window);
        // Waits for the new size, because overlaps measured before the layout has followed would
        // say nothing.
        QTRY_COMPARE(w.size(), window);
    }
    QVERIFY(noneOverlaps(w));
}

void TestWindowLayout::theControlsStayForEveryPanel_data()
{
    QTest::addColumn<QSize>("panel");
    // Panels smaller and larger than the 360 × 240 canvas, one whose sides aren't multiples of 8,
    // and a tiny one.
    for (const QSize size : {QSize(128, 32), QSize(128, 64), QSize(250, 122), QSize(400, 300), QSize(800, 480),
             QSize(1304, 984), QSize(8, 8)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// Chooses each panel through the dialog for other sizes and compares all controls with their
// opening positions, then does the same after going back and resizing.
void TestWindowLayout::theControlsStayForEveryPanel()
{
    QFETCH(QSize, panel);
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    QList<QRect> designed;
    // Includes the hidden strip, unlike the other layout tests, so its rectangle must not move
    // either.
    const QList<QWidget*> controls = w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls)
        designed << c->geometry();
    // Has to be set before the row is chosen, since choosing it asks for a size and the fixture
    // answers with this one.
    m_w->panelSize = panel;
    w.panelSelector()->setCurrentIndex(w.panelSelector()->count() - 1); // Other size…
    // The canvas zooms or scrolls the panel in its own room: every control
    // stays where it was designed to stand.
    QTest::qWait(20);
    // Checked after a short wait, so that a layout change that comes late would be seen too.
    QCOMPARE(w.Canvas1()->size(), QSize(360, 240));
    QCOMPARE(w.centralWidget()->size(), QSize(872, 626));
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), designed[i]);
    // Back to the default panel, at the least size and then the designed.
    w.panelSelector()->setCurrentIndex(0);
    // Going to the least size and back shows that the layout works from the window's size and
    // doesn't add up small shifts.
    w.resize(w.minimumSize());
    w.resize(w.width(), w.height());
    QTRY_COMPARE(w.centralWidget()->size(), QSize(872, 504));
    // 504 + 122 = 626, the designed height. All rectangles have to be the designed ones again, to
    // the pixel.
    w.resize(w.width(), w.height() + 122);
    QTRY_COMPARE(w.centralWidget()->size(), QSize(872, 626));
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), designed[i]);
}

void TestWindowLayout::everyTextFitsInLargerFonts_data()
{
    // The desktop's own font (as the GTK platform theme gives it: 11
    // points) and that font at 125 % text scaling.
    QTest::addColumn<QFont>("font");
    QTest::newRow("DejaVu Sans 11") << QFont(QStringLiteral("DejaVu Sans"), 11);
    // 125 % of 11 points is 13.75, rounded to 14.
    QTest::newRow("DejaVu Sans 11 at 125 %") << QFont(QStringLiteral("DejaVu Sans"), 14);
    QTest::newRow("DejaVu Sans 16") << QFont(QStringLiteral("DejaVu Sans"), 16);
    // The weight stays as it is, whatever the variable is called. Only the letter spacing is
    // raised to 120 %, which makes texts wider but not taller.
    QFont bold(QStringLiteral("DejaVu Sans"), 11);
    bold.setLetterSpacing(QFont::PercentageSpacing, 120);
    QTest::newRow("widely spaced") << bold;
}

// Builds the window under a larger application font and checks that texts fit, that nothing
// overlaps and that the window can't be made too small for it.
void TestWindowLayout::everyTextFitsInLargerFonts()
{
    QFETCH(QFont, font);
    const QFont usual = QApplication::font();
    QApplication::setFont(font);
    // Restores the font on every way out, a failed check included. Otherwise the later tests would
    // measure their windows in the wrong font.
    const auto restore = qScopeGuard([&] { QApplication::setFont(usual); });
    // The window from init() was laid out in the usual font, so a new one is built now that the
    // larger font is set.
    m_w = std::make_unique<WindowFixture>();
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    const QList<QWidget*> controls = w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls) {
        // Labels, check boxes and radio buttons hold their whole text.
        const bool text = (qobject_cast<QLabel*>(c) && c != w.Canvas1()) || qobject_cast<QAbstractButton*>(c);
        // The value labels are left out because their text changes with the slider. Fitting the
        // present text would prove little, so the widest one, "+100", is measured further down.
        if (text && !c->objectName().endsWith(u"Value")) {
            QVERIFY2(c->width() >= c->sizeHint().width() && c->height() >= c->fontMetrics().height(),
                qPrintable(QStringLiteral("%1 is %2 × %3, its text needs %4 × %5")
                               .arg(c->objectName())
                               .arg(c->width())
                               .arg(c->height())
                               .arg(c->sizeHint().width())
                               .arg(c->fontMetrics().height())));
        }
        // A button's geometry is relative to its group, so its bottom is compared with the group's
        // height and not with a position in the window.
        if (auto* group = Window1::Buttons(c)) {
            for (QAbstractButton* b : group->buttons())
                QVERIFY2(b->width() >= b->sizeHint().width() && b->geometry().bottom() < c->height(),
                    qPrintable(c->objectName()));
        }
        // Within the window.
        QVERIFY2(QRect(QPoint(), w.centralWidget()->size()).contains(c->geometry()), qPrintable(c->objectName()));
    }
    // "+100" has a sign and three digits, so it is the longest text a tone slider can show.
    QVERIFY(w.SliderBrightnessValue()->width()
        >= w.SliderBrightnessValue()->fontMetrics().horizontalAdvance(QStringLiteral("+100")));
    // Every slider keeps a pixel of length for every two steps: 100 for the
    // tone sliders' 201 values, 80 for the threshold's 161, 90 for the zoom's 181.
    for (const auto& [slider, least] :
        {std::pair{w.SliderBrightness(), 100}, {w.SliderContrast(), 100}, {w.SliderBW(), 80}, {w.SliderZoom(), 90}})
        QVERIFY2(slider->width() >= least,
            qPrintable(QStringLiteral("%1 is %2 long").arg(slider->objectName()).arg(slider->width())));
    QVERIFY(noneOverlaps(w));
    // The code area keeps a usable height, and the canvas its size.
    QVERIFY(w.taData()->height() >= 122);
    // Larger texts must not be paid for by the canvas, which keeps its designed size while the
    // window grows around it.
    QCOMPARE(w.Canvas1()->size(), QSize(360, 240));
    // Shrinking the window cannot undo it.
    w.resize(400, 200);
    // The content area's least width depends on the font here, so it is asked for instead of being
    // compared with a fixed number.
    QTRY_VERIFY(w.centralWidget()->width() >= w.centralWidget()->minimumWidth());
    QVERIFY(noneOverlaps(w));
}

// Asks for far less than the window allows and checks where it stops.
void TestWindowLayout::minimumSize()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.resize(400, 200);
    // 504 is 122 less than the designed 626, and the code area gives up all of it: 244 - 122 =
    // 122. Growing is different, as the canvas then shares the height.
    QTRY_COMPARE(w.centralWidget()->size(), QSize(872, 504));
    QCOMPARE(w.taData()->height(), 122);
    QCOMPARE(w.centralWidget()->maximumSize(), QSize(32000, 32000));
}

// Presses Tab once around the window and writes down where the focus lands each time. A new
// control that takes the focus has to be added to the list and to the number of steps.
void TestWindowLayout::tabMovesTheFocusInCreationOrder()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    // Qt reports a focus widget only for an active window, so the test can't begin before that.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The code area is the first control to take the focus: the window
    // opens ready for a paste.
    QTRY_COMPARE(QApplication::focusWidget(), w.taData());
    QStringList order;
    // 31 steps are the 31 names listed below: a full circle that ends on the code area it started
    // from.
    for (int i = 0; i < 31; ++i) {
        // Each key goes to the control that has the focus at that moment, so one that swallows Tab
        // would show up as a repeated name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << controlName(QApplication::focusWidget());
    }
    // Auto Threshold is still disabled: no picture yet.
    QCOMPARE(order,
        (QStringList{"imageSelector", "lb1", "SliderBW", "cbCenter", "fontSizeSelector", "fontSelector", "rbColour",
            "rbBGColour", "SliderZoom", "ditherSelector", "cbSerpentine", "cbInvert", "SliderBrightness",
            "SliderContrast", "gammaSelector", "panelSelector", "cbOled", "layoutSelector", "depthSelector",
            "coloursSelector", "targetSelector", "rotateSelector", "cbFlipHorizontal", "cbFlipVertical", "cbConst",
            "typeSelector", "cbProgmem", "cbHeader", "cbPictureSizes", "Canvas1", "taData"}));
    // Starting from the code area, Tab must have moved the focus and typed nothing.
    QVERIFY(!w.taData()->toPlainText().contains(u'\t'));
}

// The canvas can be reached by Tab for its keys, but a click must leave the focus elsewhere, since
// clicking there is how notes are placed.
void TestWindowLayout::clickingTheCanvasNeverFocusesIt()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.Canvas1(), Qt::LeftButton, {}, QPoint(300, 200));
    QVERIFY(QApplication::focusWidget() != w.Canvas1());
}

void TestWindowLayout::readableInLightAndDarkThemes_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    // Window colour and text colour of the two themes. Black on EFEFEF has a contrast of about 18
    // to 1.
    QTest::newRow("light") << QColor(0xEFEFEF) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x353535) << QColor(0xF0F0F0);
}

// Sets a palette for the whole application, builds a window under it and measures the contrast its
// labels really get.
void TestWindowLayout::readableInLightAndDarkThemes()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    const QPalette original = QApplication::palette();
    QPalette theme = original;
    // Both groups are set, so the window is judged the same whether or not it is the active one.
    // The test never activates it.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        theme.setColor(group, QPalette::Window, window);
        theme.setColor(group, QPalette::WindowText, text);
    }
    QApplication::setPalette(theme);
    // Built after the palette is set, so that anything the window derives from the theme on
    // construction is derived from this one.
    m_w = std::make_unique<WindowFixture>();
    Window1& w = m_w->window();
    // WCAG's contrast ratio of two colours' relative luminances.
    auto luminance = [](QColor c) {
        // Undoes the sRGB curve for one channel between 0 and 1: a straight line for very dark
        // values, a power above them. The weights below then add the three channels up to a
        // luminance from 0 to 1.
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // Gives from 1 for equal colours to 21 for black on white, which is 1.05 / 0.05. Taking the
    // larger luminance first makes the order of the arguments irrelevant.
    auto contrast = [&](QColor a, QColor b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        // The code area is black on white in every theme.
        QCOMPARE(w.taData()->palette().color(group, QPalette::Text), QColor(Qt::black));
        QCOMPARE(w.taData()->palette().color(group, QPalette::Base), QColor(Qt::white));
        for (QLabel* label : {w.Label1(), w.Label2(), w.Label3(), w.Label4(), w.Label5(), w.Label6(), w.Label7(),
                 w.Label8(), w.Label9(), w.Label10(), w.Label11(), w.SliderBWValue(), w.SliderZoomValue()}) {
            const QPalette p = label->palette();
            // 4.5 to 1 is the least contrast WCAG's level AA asks for in text of normal size.
            QVERIFY2(contrast(p.color(group, QPalette::WindowText), p.color(group, QPalette::Window)) >= 4.5,
                qPrintable(label->objectName()));
        }
    }
    // The window goes before the old palette returns, so it doesn't see the change. cleanup()
    // resets the pointer again, which does nothing when it is already empty.
    m_w.reset();
    QApplication::setPalette(original);
}

// The row's name, the object name and the key in the test's map are the same word, so a new item
// needs a row here and an entry there.
void TestWindowLayout::menuBar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // "Cmd" is the platform's command key: Ctrl here, Cmd on macOS.
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("FileOpen") << "FileOpen"
                              << "&Open…" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("FileSaveCodeAs") << "FileSaveCodeAs"
                                    << "&Save Code As…" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("FileExportPng") << "FileExportPng"
                                   << "&Export PNG…" << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("FileQuit") << "FileQuit"
                              << "&Quit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("EditUndo") << "EditUndo"
                              << "&Undo" << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("EditCut") << "EditCut"
                             << "Cu&t" << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("EditCopy") << "EditCopy"
                              << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("EditPaste") << "EditPaste"
                               << "&Paste" << QKeySequence(Qt::CTRL | Qt::Key_V);
    // An empty key sequence means that the item must have no shortcut, not that any will do.
    QTest::newRow("EditClear") << "EditClear"
                               << "&Delete" << QKeySequence();
    QTest::newRow("EditSelectAll") << "EditSelectAll"
                                   << "Select &All" << QKeySequence(Qt::CTRL | Qt::Key_A);
    // The mnemonic is the o, because C already belongs to Copy in the same menu. The keyboard test
    // below presses C and needs it to mean Copy alone.
    QTest::newRow("EditCopyCode") << "EditCopyCode"
                                  << "Copy C&ode" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    QTest::newRow("EditPastePicture") << "EditPastePicture"
                                      << "Paste P&icture" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    QTest::newRow("ViewZoomIn") << "ViewZoomIn"
                                << "Zoom &In" << QKeySequence(Qt::CTRL | Qt::Key_Plus);
    QTest::newRow("ViewZoomOut") << "ViewZoomOut"
                                 << "Zoom &Out" << QKeySequence(Qt::CTRL | Qt::Key_Minus);
    QTest::newRow("ViewActualSize") << "ViewActualSize"
                                    << "&Actual Size" << QKeySequence(Qt::CTRL | Qt::Key_0);
    QTest::newRow("ViewFit") << "ViewFit"
                             << "&Fit" << QKeySequence(Qt::CTRL | Qt::Key_9);
    QTest::newRow("ViewPixelGrid") << "ViewPixelGrid"
                                   << "Pixel &Grid" << QKeySequence();
    QTest::newRow("HelpKeyboardShortcuts") << "HelpKeyboardShortcuts"
                                           << "&Keyboard Shortcuts" << QKeySequence();
    QTest::newRow("HelpAbout") << "HelpAbout"
                               << "&About Monoslate" << QKeySequence();
}

void TestWindowLayout::menuBar()
{
    QFETCH(QString, name);
    const Window1& w = m_w->window();
    const MenuItems& m = w.menuItems();
    // The items come partly from the MenuItems structure and partly from the window's own
    // accessors. The map hides that difference from the checks.
    const QMap<QString, QAction*> items = {{"FileOpen", m.FileOpen}, {"FileSaveCodeAs", m.FileSaveCodeAs},
        {"FileExportPng", m.FileExportPng}, {"FileQuit", w.FileQuit()}, {"EditUndo", w.EditUndo()},
        {"EditCut", w.EditCut()}, {"EditCopy", w.EditCopy()}, {"EditPaste", w.EditPaste()},
        {"EditClear", w.EditClear()}, {"EditSelectAll", w.EditSelectAll()}, {"EditCopyCode", m.EditCopyCode},
        {"EditPastePicture", m.EditPastePicture}, {"ViewZoomIn", m.ViewZoomIn}, {"ViewZoomOut", m.ViewZoomOut},
        {"ViewActualSize", m.ViewActualSize}, {"ViewFit", m.ViewFit}, {"ViewPixelGrid", m.ViewPixelGrid},
        {"HelpKeyboardShortcuts", m.HelpKeyboardShortcuts}, {"HelpAbout", m.HelpAbout}};
    // value() gives a null pointer for a name that isn't in the map, and the check stops the row
    // before it is used.
    QAction* item = items.value(name);
    QVERIFY(item);
    QCOMPARE(item->objectName(), name);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(item->text(), "caption");
    QTEST(item->shortcut(), "shortcut");
    QVERIFY(item->isVisible());
}

void TestWindowLayout::menusAreSharedAndInOrder()
{
    Window1& w = m_w->window();
    // The cast gives both sides the same type, which QCOMPARE needs. It is the pointer that is
    // compared: the window must use the shared bar itself and not one like it.
    QCOMPARE(w.menuBar(), static_cast<QMenuBar*>(MainMenuBar::shared()));
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->menu()->objectName() + u'=' + a->text();
    QCOMPARE(menus, (QStringList{"FileMenu=&File", "EditMenu=&Edit", "ViewMenu=&View", "HelpMenu=&Help"}));
    const MenuItems& m = w.menuItems();
    QCOMPARE(w.HelpMenu()->actions(), (QList<QAction*>{m.HelpKeyboardShortcuts, m.HelpAbout}));
    QCOMPARE(m.ViewMenu->actions(),
        (QList<QAction*>{m.ViewZoomIn, m.ViewZoomOut, m.ViewActualSize, m.ViewFit, m.ViewSeparator1, m.ViewPixelGrid}));
    QCOMPARE(w.FileMenu()->actions(),
        (QList<QAction*>{m.FileOpen, m.FileSaveCodeAs, m.FileExportPng, m.FileSeparator1, w.FileQuit()}));
    // The order with its separators, by pointer. Redo is checked only here, as the table of
    // captions and shortcuts has no row for it.
    QCOMPARE(w.EditMenu()->actions(),
        (QList<QAction*>{w.EditUndo(), w.EditRedo(), w.EditSeparator1(), w.EditCut(), w.EditCopy(), w.EditPaste(),
            w.EditClear(), w.EditSeparator2(), w.EditSelectAll(), m.EditFind, m.EditSeparator3, m.EditCopyCode,
            m.EditPastePicture, m.EditStampText, m.EditRemoveImage, m.EditRenameImage}));
    QVERIFY(w.EditSeparator1()->isSeparator() && w.EditSeparator2()->isSeparator() && m.EditSeparator3->isSeparator()
        && m.FileSeparator1->isSeparator());
}

// Follows the items through three states: a focused text without a selection, the same text
// selected, and the focus on a control without text.
void TestWindowLayout::editItemsFollowTheFocusedTextControl()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Puts a declaration into the code area, so that there is something to select.
    w.imageSelector()->setCurrentIndex(0);
    w.taData()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.taData());
    // Nothing is selected yet, so there is nothing to copy, cut or delete, while Select All needs
    // only text.
    QVERIFY(!w.EditCopy()->isEnabled() && !w.EditCut()->isEnabled() && !w.EditClear()->isEnabled());
    QVERIFY(w.EditSelectAll()->isEnabled());
    w.EditSelectAll()->trigger();
    QVERIFY(w.taData()->textCursor().hasSelection());
    QVERIFY(w.EditCopy()->isEnabled() && w.EditCut()->isEnabled() && w.EditClear()->isEnabled());
    // A slider has no text to edit, so all the items must be off, even though the code area still
    // has its selection.
    w.SliderBW()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.SliderBW());
    for (QAction* a : {w.EditUndo(), w.EditCut(), w.EditCopy(), w.EditPaste(), w.EditClear(), w.EditSelectAll()})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
}

// Takes one declaration through copy, cut, paste and delete. The order matters, since each step
// works on the selection or clipboard the one before it left.
void TestWindowLayout::editCommandsActOnTheCodeArea()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.imageSelector()->setCurrentIndex(1);
    // Kept from before the first command, as the text that copying and pasting must both give
    // back.
    const QString declaration = w.taData()->toPlainText();
    w.taData()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.taData());

    w.EditSelectAll()->trigger();
    w.EditCopy()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), declaration);
    w.EditCut()->trigger();
    QVERIFY(w.taData()->toPlainText().isEmpty()); // empty text is left alone
    // Paste depends on the clipboard, so it must be on although the code area is now empty.
    QVERIFY(w.EditPaste()->isEnabled());
    w.EditPaste()->trigger();
    // The pasted declaration is previewed and kept as it is, never nested
    // in another one.
    QCOMPARE(w.taData()->toPlainText(), declaration);
    // Pasting leaves no selection to rely on, so everything is selected again before Delete.
    w.EditSelectAll()->trigger();
    w.EditClear()->trigger();
    QVERIFY(w.taData()->toPlainText().isEmpty());
    QVERIFY(m_w->messages.isEmpty());
    // Neither cutting, pasting nor deleting the code may add an image to the library or take one
    // away.
    QCOMPARE(w.library().images().names(), (QStringList{"Image1", "Image2", "Image3"}));
}

void TestWindowLayout::editMenuFromTheKeyboardActsOnTheFocusedText()
{
    // Alt+E gives the menu bar the focus; the Edit items must keep acting on
    // the text control that had it.
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.imageSelector()->setCurrentIndex(0);
    w.taData()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.taData());
    // Selects the characters from 0 to 13, which are "unsigned char": 8 letters, a space and 4
    // letters.
    w.taData()->setTextCursor({0, 13});
    // Emptied first, so the text found at the end can only come from this copy.
    QApplication::clipboard()->clear();

    // Opens the menu by its mnemonic, the E in "&Edit", as a person at the keyboard would.
    QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(w.EditMenu()->isVisible());
    // The menu is open now, and the items must still be set by the code area's selection.
    QVERIFY(w.EditCopy()->isEnabled());
    QVERIFY(w.EditSelectAll()->isEnabled());
    // The key goes to the open menu, not to the window, because that is what takes the keyboard
    // while it shows.
    QTest::keyClick(w.EditMenu(), Qt::Key_C); // the item's mnemonic
    QTRY_VERIFY(!w.EditMenu()->isVisible());
    // Only the selected part is copied, so the selection has survived the trip through the menu.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("unsigned char"));
}

// These tests need a QApplication for its fonts, palette, focus and clipboard, and this macro's
// main() creates it before the test object is run.
QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"

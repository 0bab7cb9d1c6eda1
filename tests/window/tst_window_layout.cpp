#include "anchoring.h"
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
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

using namespace monoslate;

namespace {

QStringList rowsOf(const QComboBox* box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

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
    if (!w)
        return QStringLiteral("(none)");
    if (qobject_cast<const QAbstractButton*>(w) && w->parentWidget() && !qobject_cast<const QCheckBox*>(w))
        return w->parentWidget()->objectName();
    return w->objectName();
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void init() { m_w = std::make_unique<WindowFixture>(); }
    void cleanup() { m_w.reset(); }

    void stateRightAfterConstruction();
    void controlsInCreationOrder();
    void controlValues();
    void anchoringRule_data();
    void anchoringRule();
    void resizingTheWindow_data();
    void resizingTheWindow();
    void minimumSize();
    void tabMovesTheFocusInCreationOrder();
    void clickingTheCanvasNeverFocusesIt();
    void fixedColours();
    void menuBar_data();
    void menuBar();
    void menusAreSharedAndInOrder();
    void editItemsFollowTheFocusedTextControl();
    void editCommandsActOnTheCodeArea();

private:
    std::unique_ptr<WindowFixture> m_w;
};

void TestWindowLayout::stateRightAfterConstruction()
{
    Window1& w = m_w->window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Monoslate"));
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
    QVERIFY(w.canvasPicture().isNull());
    // Setting the initial values ran no handler: the state is as constructed.
    QCOMPARE(w.state().Images.size(), 0);
    QVERIFY(w.state().RefreshTaData);
    QVERIFY(!w.state().LastPicture);
    QVERIFY(!w.state().IsDrop);
    QCOMPARE(w.state().LastIndex, 0);
    QVERIFY(m_w->messages.isEmpty());
}

void TestWindowLayout::controlsInCreationOrder()
{
    Window1& w = m_w->window();
    struct Row {
        QWidget* control;
        const char* name;
        const char* kind;
        QRect geometry;
    };
    const Row rows[] = {
        {w.Canvas1(), "Canvas1", "QLabel", {20, 20, 360, 240}},
        {w.taData(), "taData", "QPlainTextEdit", {20, 306, 832, 300}},
        {w.imageSelector(), "imageSelector", "QComboBox", {441, 274, 91, 20}},
        {w.lb1(), "lb1", "QListWidget", {392, 20, 309, 210}},
        {w.SliderBW(), "SliderBW", "QSlider", {639, 274, 133, 30}},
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
        {w.SliderZoom(), "SliderZoom", "QSlider", {441, 238, 133, 30}},
        {w.Label7(), "Label7", "QLabel", {392, 242, 51, 20}},
    };
    const QList<QWidget*> children = w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), 18);
    for (int i = 0; i < 18; ++i) {
        const Row& row = rows[i];
        QCOMPARE(children[i], row.control);
        QCOMPARE(row.control->objectName(), QString::fromLatin1(row.name));
        QCOMPARE(row.control->metaObject()->className(), row.kind);
        QCOMPARE(row.control->geometry(), row.geometry);
        QVERIFY(row.control->isEnabled());
        QVERIFY(row.control->toolTip().isEmpty());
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
    QVERIFY(w.Label5()->font().bold() && w.Label6()->font().bold() && !w.Label1()->font().bold());
    QCOMPARE(w.cbCenter()->text(), QStringLiteral("center"));
    QCOMPARE(rowsOf(w.fontSizeSelector()), (QStringList{"9", "12", "14", "18", "24", "36"}));
    QCOMPARE(rowsOf(w.fontSelector()), (QStringList{"Monaco", "Courier", "Times"}));
    QCOMPARE(captionsOf(w.rbColour()), (QStringList{"Black", "White"}));
    QCOMPARE(captionsOf(w.rbBGColour()), (QStringList{"Black", "White"}));

    struct Slider {
        QSlider* slider;
        int min, max, single, page;
    };
    for (const Slider& s : {Slider{w.SliderBW(), 32, 192, 1, 20}, Slider{w.SliderZoom(), 20, 200, 10, 20}}) {
        QCOMPARE(s.slider->orientation(), Qt::Horizontal);
        QCOMPARE(s.slider->minimum(), s.min);
        QCOMPARE(s.slider->maximum(), s.max);
        QCOMPARE(s.slider->singleStep(), s.single);
        QCOMPARE(s.slider->pageStep(), s.page);
        QCOMPARE(s.slider->tickPosition(), QSlider::NoTicks);
        QVERIFY(s.slider->hasTracking());
    }
    QVERIFY(w.taData()->tabChangesFocus());
    QCOMPARE(w.taData()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w.taData()->font().family(), QStringLiteral("Monaco"));
    QCOMPARE(w.taData()->font().pointSize(), 12);
    QVERIFY(QFontInfo(w.taData()->font()).fixedPitch());
    QCOMPARE(w.lb1()->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(w.Canvas1()->focusPolicy(), Qt::NoFocus);
    QVERIFY(w.Canvas1()->acceptDrops());
}

void TestWindowLayout::anchoringRule_data()
{
    QTest::addColumn<int>("edges");
    QTest::addColumn<QRect>("expected");
    const int lt = Qt::LeftEdge | Qt::TopEdge;
    QTest::newRow("left, top: stays") << lt << QRect(10, 20, 30, 40);
    QTest::newRow("left, top, right: stretches") << (lt | Qt::RightEdge) << QRect(10, 20, 30 + 50, 40);
    QTest::newRow("all four: stretches both ways") << (lt | Qt::RightEdge | Qt::BottomEdge) << QRect(10, 20, 80, 40 + 7);
    QTest::newRow("right, bottom: moves") << int(Qt::RightEdge | Qt::BottomEdge) << QRect(60, 27, 30, 40);
}

void TestWindowLayout::anchoringRule()
{
    QFETCH(int, edges);
    const Anchoring a{QRect(10, 20, 30, 40), Qt::Edges(edges)};
    QTEST(AnchoredGeometry(a, QSize(100, 100), QSize(150, 107)), "expected");
}

void TestWindowLayout::resizingTheWindow_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("h");
    QTest::newRow("as opened") << 0 << 0;
    QTest::newRow("wider by 12") << 12 << 0;
    QTest::newRow("wider by 20") << 20 << 0;
    QTest::newRow("taller by 100") << 0 << 100;
    QTest::newRow("both") << 300 << 250;
}

void TestWindowLayout::resizingTheWindow()
{
    QFETCH(int, d);
    QFETCH(int, h);
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    QList<QRect> before;
    const QList<QWidget*> controls = w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls)
        before << c->geometry();
    w.resize(w.width() + d, w.height() + h);
    if (d == 0 && h == 0)
        QCOMPARE(w.centralWidget()->size(), QSize(872, 626));
    QTRY_COMPARE(w.centralWidget()->size(), QSize(872 + d, 626 + h));
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        QRect expected = before[i];
        if (c == w.lb1() || c == w.SliderBW() || c == w.SliderZoom() || c == w.taData())
            expected.setWidth(expected.width() + d);
        if (c == w.taData())
            expected.setHeight(expected.height() + h);
        QCOMPARE(c->geometry(), expected);
    }
    // From d = 20 on lb1 runs under the right-hand column; from 12 on the
    // threshold slider runs under the centring box.
    QCOMPARE(w.lb1()->geometry().right() >= w.Label3()->x(), d >= 20);
    QCOMPARE(w.SliderBW()->geometry().right() >= w.cbCenter()->x(), d >= 12);
}

void TestWindowLayout::minimumSize()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.resize(400, 200);
    QTRY_COMPARE(w.centralWidget()->size(), QSize(872, 480));
    QCOMPARE(w.taData()->height(), 154);
    QCOMPARE(w.centralWidget()->maximumSize(), QSize(32000, 32000));
}

void TestWindowLayout::tabMovesTheFocusInCreationOrder()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.taData()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.taData());
    QStringList order;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << controlName(QApplication::focusWidget());
    }
    QCOMPARE(order, (QStringList{"imageSelector", "lb1", "SliderBW", "cbCenter", "fontSizeSelector", "fontSelector",
                                 "rbColour", "rbBGColour", "SliderZoom", "taData"}));
    QVERIFY(!w.taData()->toPlainText().contains(u'\t'));
}

void TestWindowLayout::clickingTheCanvasNeverFocusesIt()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.Canvas1(), Qt::LeftButton, {}, QPoint(300, 200));
    QVERIFY(QApplication::focusWidget() != w.Canvas1());
}

void TestWindowLayout::fixedColours()
{
    Window1& w = m_w->window();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(w.taData()->palette().color(group, QPalette::Text), QColor(Qt::black));
        QCOMPARE(w.taData()->palette().color(group, QPalette::Base), QColor(Qt::white));
        for (QLabel* label : {w.Label1(), w.Label5(), w.Label7()})
            QCOMPARE(label->palette().color(group, QPalette::WindowText), QColor(Qt::black));
    }
}

void TestWindowLayout::menuBar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // "Cmd" is the platform's command key: Ctrl here, Cmd on macOS.
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("FileQuit") << "FileQuit" << "&Quit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("EditUndo") << "EditUndo" << "&Undo" << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("EditCut") << "EditCut" << "Cu&t" << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("EditCopy") << "EditCopy" << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("EditPaste") << "EditPaste" << "&Paste" << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("EditClear") << "EditClear" << "&Delete" << QKeySequence();
    QTest::newRow("EditSelectAll") << "EditSelectAll" << "Select &All" << QKeySequence(Qt::CTRL | Qt::Key_A);
}

void TestWindowLayout::menuBar()
{
    QFETCH(QString, name);
    const Window1& w = m_w->window();
    const QMap<QString, QAction*> items = {
        {"FileQuit", w.FileQuit()}, {"EditUndo", w.EditUndo()}, {"EditCut", w.EditCut()}, {"EditCopy", w.EditCopy()},
        {"EditPaste", w.EditPaste()}, {"EditClear", w.EditClear()}, {"EditSelectAll", w.EditSelectAll()}};
    QAction* item = items.value(name);
    QVERIFY(item);
    QCOMPARE(item->objectName(), name);
    QTEST(item->text(), "caption");
    QTEST(item->shortcut(), "shortcut");
    QVERIFY(item->isVisible());
}

void TestWindowLayout::menusAreSharedAndInOrder()
{
    Window1& w = m_w->window();
    QCOMPARE(w.menuBar(), static_cast<QMenuBar*>(MainMenuBar::shared()));
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->menu()->objectName() + u'=' + a->text();
    QCOMPARE(menus, (QStringList{"FileMenu=&File", "EditMenu=&Edit", "HelpMenu=&Help"}));
    QVERIFY(w.HelpMenu()->actions().isEmpty());
    QCOMPARE(w.FileMenu()->actions(), QList<QAction*>{w.FileQuit()});
    QCOMPARE(w.EditMenu()->actions(), (QList<QAction*>{w.EditUndo(), w.EditSeparator1(), w.EditCut(), w.EditCopy(),
                                                       w.EditPaste(), w.EditClear(), w.EditSeparator2(), w.EditSelectAll()}));
    QVERIFY(w.EditSeparator1()->isSeparator() && w.EditSeparator2()->isSeparator());
}

void TestWindowLayout::editItemsFollowTheFocusedTextControl()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.imageSelector()->setCurrentIndex(0);
    w.taData()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.taData());
    QVERIFY(!w.EditCopy()->isEnabled() && !w.EditCut()->isEnabled() && !w.EditClear()->isEnabled());
    QVERIFY(w.EditSelectAll()->isEnabled());
    w.EditSelectAll()->trigger();
    QVERIFY(w.taData()->textCursor().hasSelection());
    QVERIFY(w.EditCopy()->isEnabled() && w.EditCut()->isEnabled() && w.EditClear()->isEnabled());
    w.SliderBW()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.SliderBW());
    for (QAction* a : {w.EditUndo(), w.EditCut(), w.EditCopy(), w.EditPaste(), w.EditClear(), w.EditSelectAll()})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
}

void TestWindowLayout::editCommandsActOnTheCodeArea()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.imageSelector()->setCurrentIndex(1);
    const QString declaration = w.taData()->toPlainText();
    w.taData()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.taData());

    w.EditSelectAll()->trigger();
    w.EditCopy()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), declaration);
    w.EditCut()->trigger();
    QVERIFY(w.taData()->toPlainText().isEmpty()); // empty text is left alone
    QVERIFY(w.EditPaste()->isEnabled());
    w.EditPaste()->trigger();
    // The pasted declaration is parsed and wrapped in a second declaration.
    QCOMPARE(w.taData()->toPlainText(), w.FormatContents(declaration, QStringLiteral("Image2"), 10800));
    w.EditSelectAll()->trigger();
    w.EditClear()->trigger();
    QVERIFY(w.taData()->toPlainText().isEmpty());
    QVERIFY(m_w->messages.isEmpty());
    QCOMPARE(w.state().Images.names(), (QStringList{"Image1", "Image2", "Image3"}));
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"

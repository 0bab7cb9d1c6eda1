// The window as a screen reader finds it: every control in the accessibility
// tree has a name, its label, never its current value.
#include "test_pictures.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace monoslate;

namespace {

// The roles a person acts on, or reads as the window's content.
bool isControl(QAccessible::Role role)
{
    // A role missing from this list is not checked for a name, though collect() still looks at its
    // children. A new kind of control needs a case here.
    switch (role) {
    case QAccessible::Slider:
    case QAccessible::ComboBox:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PushButton:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Graphic: return true;
    default: return false;
    }
}

// What the control holds now, as a screen reader would read it out: a
// slider's value, a popup's choice, a text's text.
QString valueOf(QAccessibleInterface* control)
{
    // The value interface is asked first, which covers sliders. A control with neither a value nor
    // a text to read gives an empty string, which the naming test takes as nothing to compare.
    if (QAccessibleValueInterface* value = control->valueInterface())
        return value->currentValue().toString();
    const QAccessible::Role role = control->role();
    if (role == QAccessible::ComboBox || role == QAccessible::EditableText)
        return control->text(QAccessible::Value);
    return {};
}

// Holds copies of the strings and no pointer into the tree, so the list does not depend on the
// interfaces living on.
struct Control {
    QString objectName;
    QString name;
    QString value;
};

void collect(QAccessibleInterface* parent, QList<Control>& found)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        // Skipping a hidden child skips everything below it too, so controls on a hidden part of
        // the window are not expected to have names.
        if (!child || child->state().invisible)
            continue;
        if (isControl(child->role())) {
            const QObject* object = child->object();
            // Not every accessible item has a QObject behind it; its object name then stays empty,
            // and only the failure message is poorer for it.
            found << Control{object ? object->objectName() : QString(), child->text(QAccessible::Name), valueOf(child)};
        }
        // The walk goes on below a control as well, since one control can contain others.
        collect(child, found);
    }
}

} // namespace

// Qt Test calls init() and cleanup() around each table row, so each row sees a new window, and a
// picture dropped in one cannot affect the next. Only the temporary folder is shared.
class TestWindowAccess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noControlIsUnnamedOrNamedByItsValue_data();
    void noControlIsUnnamedOrNamedByItsValue();
    void controlsAreNamedByTheirLabels_data();
    void controlsAreNamedByTheirLabels();

private:
    std::unique_ptr<WindowFixture> m_w;
    QTemporaryDir m_dir;
};

void TestWindowAccess::init()
{
    m_w = std::make_unique<WindowFixture>();
    QVERIFY(m_w->open());
}

void TestWindowAccess::cleanup()
{
    // Destroys the window here, while the application object still exists.
    m_w.reset();
}

void TestWindowAccess::noControlIsUnnamedOrNamedByItsValue_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("empty window") << false;
    // The canvas shows a frame (a picture, no longer text).
    QTest::newRow("a frame shown") << true;
}

void TestWindowAccess::noControlIsUnnamedOrNamedByItsValue()
{
    QFETCH(bool, picture);
    if (picture) {
        const QString file = m_dir.filePath(QStringLiteral("photo.png"));
        // The picture is a real file because the drop below passes only its URL, as a file manager
        // does.
        QVERIFY(testpictures::WriteFile(file, testpictures::Encode(testpictures::Noise({400, 300}, 3), "PNG")));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QVERIFY(m_w->drop(data));
        QVERIFY(m_w->settle());
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&m_w->window());
    QVERIFY(window);
    QList<Control> found;
    collect(window, found);
    // The sliders, popups, buttons, code area, log and canvas at least.
    QVERIFY2(found.size() >= 25, qPrintable(QString::number(found.size())));
    for (const Control& c : std::as_const(found)) {
        // A name made only of spaces counts as none.
        QVERIFY2(!c.name.trimmed().isEmpty(), qPrintable(QStringLiteral("%1 has no name").arg(c.objectName)));
        // For example, a popup showing "Image1" passes with the name "Image" and fails with the
        // name "Image1". An empty value is left out, as there is nothing to confuse with the name.
        QVERIFY2(c.value.isEmpty() || c.name != c.value,
            qPrintable(QStringLiteral("%1 is named by its value \"%2\"").arg(c.objectName, c.value)));
    }
}

void TestWindowAccess::controlsAreNamedByTheirLabels_data()
{
    // Either an object name, or a group's object name, a slash and the index of a button in it, as
    // in "rbColour/1".
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::newRow("threshold") << "SliderBW"
                               << "Threshold";
    QTest::newRow("zoom") << "SliderZoom"
                          << "Zoom";
    QTest::newRow("brightness") << "SliderBrightness"
                                << "Brightness";
    QTest::newRow("contrast") << "SliderContrast"
                              << "Contrast";
    QTest::newRow("dither") << "ditherSelector"
                            << "Dither";
    QTest::newRow("gamma") << "gammaSelector"
                           << "Gamma";
    QTest::newRow("image") << "imageSelector"
                           << "Image";
    QTest::newRow("panel") << "panelSelector"
                           << "Panel";
    QTest::newRow("layout") << "layoutSelector"
                            << "Layout";
    QTest::newRow("target") << "targetSelector"
                            << "Target";
    QTest::newRow("canvas") << "Canvas1"
                            << "Frame preview";
    QTest::newRow("code area") << "taData"
                               << "Frame code";
    QTest::newRow("log") << "lb1"
                         << "Conversion log";
    // A radio button says its group first.
    QTest::newRow("font colour") << "rbColour/1"
                                 << "Font colour: White";
    QTest::newRow("background colour") << "rbBGColour/0"
                                       << "Background colour: Black";
}

void TestWindowAccess::controlsAreNamedByTheirLabels()
{
    QFETCH(QString, objectName);
    // "rbColour/1" gives two parts, the group and the index; a name without a slash gives one, and
    // the widget found is itself the control.
    const QStringList path = objectName.split(u'/');
    QWidget* control = m_w->window().findChild<QWidget*>(path[0]);
    QVERIFY(control);
    if (path.size() > 1)
        control = control->findChildren<QAbstractButton*>().value(path[1].toInt());
    QVERIFY(control);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
    QVERIFY(access);
    QTEST(access->text(QAccessible::Name), "name");
}

QTEST_MAIN(TestWindowAccess)
#include "tst_window_access.moc"

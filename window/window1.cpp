#include "window1.h"

#include "main_menu_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace monoslate {

namespace {

// The content area below the menu bar, as designed.
constexpr QSize kDesignArea(872, 626);
constexpr QSize kMinimumArea(872, 480);
constexpr QSize kMaximumArea(32000, 32000);

constexpr Qt::Edges kLeftTop = Qt::LeftEdge | Qt::TopEdge;
constexpr Qt::Edges kLeftTopRight = kLeftTop | Qt::RightEdge;
constexpr Qt::Edges kAllEdges = kLeftTopRight | Qt::BottomEdge;

void setTextColours(QWidget* w, QColor text, std::optional<QColor> base = std::nullopt)
{
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        if (base)
            p.setColor(group, QPalette::Base, *base);
    }
    w->setPalette(p);
}

QLabel* makeLabel(const QString& caption, bool bold = false)
{
    auto* label = new QLabel(caption);
    setTextColours(label, Qt::black);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QWidget* makeRadioGroup(const QStringList& captions)
{
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* buttons = new QButtonGroup(group);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i]);
        layout->addWidget(button);
        buttons->addButton(button, i);
    }
    buttons->button(0)->setChecked(true);
    return group;
}

QSlider* makeSlider(int min, int max, int value, int step, int page)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(min, max);
    slider->setValue(value);
    slider->setSingleStep(step);
    slider->setPageStep(page);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setTracking(true); // report values while the thumb is dragged
    return slider;
}

QComboBox* makePopup(const QStringList& rows, int selected)
{
    auto* popup = new QComboBox;
    popup->addItems(rows);
    popup->setCurrentIndex(selected);
    return popup;
}

} // namespace

Window1::Window1(MainMenuBar* menuBar, WindowSeams seams) : m_seams(std::move(seams))
{
    Layout(menuBar);
    CreateControls();
}

void Window1::Layout(MainMenuBar* menuBar)
{
    setWindowTitle(QStringLiteral("Monoslate"));
    setMenuBar(menuBar);
    auto* content = new QWidget;
    content->setMinimumSize(kMinimumArea);
    content->setMaximumSize(kMaximumArea);
    content->resize(kDesignArea); // until the window's layout first runs
    content->installEventFilter(this);
    setCentralWidget(content);
    resize(kDesignArea.width(), kDesignArea.height() + menuBar->sizeHint().height());
}

void Window1::CreateControls()
{
    _CreateControls0();
    applyAnchoring();
}

template <typename Control>
Control* Window1::addControl(Control* control, const char* name, QRect design, Qt::Edges edges)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setParent(centralWidget());
    control->setGeometry(design);
    m_anchored.emplace_back(control, Anchoring{design, edges});
    return control;
}

void Window1::_CreateControls0()
{
    // Each control gets its design-time values before its handlers are
    // attached, so setting them calls no handler.
    m_Canvas1 = addControl(new QLabel, "Canvas1", {20, 20, 360, 240}, kLeftTop);
    m_Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Canvas1->setFocusPolicy(Qt::NoFocus);
    m_Canvas1->installEventFilter(this);
    Canvas1_Opening();

    m_taData = addControl(new QPlainTextEdit, "taData", {20, 306, 832, 300}, kAllEdges);
    setTextColours(m_taData, Qt::black, QColor(Qt::white));
    {
        // The selection hides while the code area has no focus.
        QPalette p = m_taData->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        m_taData->setPalette(p);
    }
    QFont code(QStringLiteral("Monaco"), 12);
    code.setFamilies({QStringLiteral("Monaco"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    code.setStyleHint(QFont::Monospace);
    m_taData->setFont(code);
    m_taData->setTabChangesFocus(true);
    m_taData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_taData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_taData->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_taData->setWordWrapMode(QTextOption::WordWrap);
    connect(m_taData, &QPlainTextEdit::textChanged, this, &Window1::taData_TextChanged);

    m_imageSelector = addControl(new QComboBox, "imageSelector", {441, 274, 91, 20}, kLeftTop);
    connect(m_imageSelector, &QComboBox::currentIndexChanged, this, &Window1::imageSelector_SelectionChanged);

    m_lb1 = addControl(new QListWidget, "lb1", {392, 20, 309, 210}, kLeftTopRight);
    m_lb1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lb1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lb1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lb1->setDragDropMode(QAbstractItemView::NoDragDrop);

    m_SliderBW = addControl(makeSlider(32, 192, 96, 1, 20), "SliderBW", {639, 274, 133, 30}, kLeftTopRight);
    connect(m_SliderBW, &QSlider::valueChanged, this, &Window1::SliderBW_ValueChanged);

    m_Label1 = addControl(makeLabel(QStringLiteral("Image:")), "Label1", {392, 272, 51, 20}, kLeftTop);
    m_Label2 = addControl(makeLabel(QStringLiteral("B/W Threshold:")), "Label2", {539, 274, 100, 20}, kLeftTop);

    m_cbCenter = addControl(new QCheckBox(QStringLiteral("center")), "cbCenter", {783, 276, 67, 20}, kLeftTop);
    connect(m_cbCenter, &QCheckBox::toggled, this, &Window1::cbCenter_ValueChanged);

    m_Label3 = addControl(makeLabel(QStringLiteral("Text Size:")), "Label3", {720, 20, 67, 20}, kLeftTop);
    m_fontSizeSelector = addControl(makePopup({"9", "12", "14", "18", "24", "36"}, 1), "fontSizeSelector",
                                    {799, 20, 53, 20}, kLeftTop);
    connect(m_fontSizeSelector, &QComboBox::currentIndexChanged, this, &Window1::fontSizeSelector_SelectionChanged);

    m_Label4 = addControl(makeLabel(QStringLiteral("Font:")), "Label4", {720, 52, 39, 20}, kLeftTop);
    m_fontSelector = addControl(makePopup({"Monaco", "Courier", "Times"}, 1), "fontSelector", {764, 52, 88, 20}, kLeftTop);
    connect(m_fontSelector, &QComboBox::currentIndexChanged, this, &Window1::fontSelector_SelectionChanged);

    m_rbColour = addControl(makeRadioGroup({"Black", "White"}), "rbColour", {720, 109, 132, 45}, kLeftTop);
    m_Label5 = addControl(makeLabel(QStringLiteral("Font colour:"), true), "Label5", {720, 77, 132, 20}, kLeftTop);

    m_rbBGColour = addControl(makeRadioGroup({"Black", "White"}), "rbBGColour", {720, 180, 132, 45}, kLeftTop);
    connect(Buttons(m_rbBGColour), &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            rbBGColour_SelectionChanged(id);
    });
    m_Label6 = addControl(makeLabel(QStringLiteral("Background colour:"), true), "Label6", {720, 148, 132, 20}, kLeftTop);

    m_SliderZoom = addControl(makeSlider(20, 200, 100, 10, 20), "SliderZoom", {441, 238, 133, 30}, kLeftTopRight);
    connect(m_SliderZoom, &QSlider::valueChanged, this, &Window1::SliderZoom_ValueChanged);

    m_Label7 = addControl(makeLabel(QStringLiteral("Zoom")), "Label7", {392, 242, 51, 20}, kLeftTop);
}

void Window1::applyAnchoring()
{
    const QSize area = centralWidget()->size();
    for (const auto& [control, anchoring] : m_anchored)
        control->setGeometry(AnchoredGeometry(anchoring, kDesignArea, area));
}

QMenu* Window1::HelpMenu() const { return static_cast<MainMenuBar*>(menuBar())->menu(QStringLiteral("HelpMenu")); }
QMenu* Window1::EditMenu() const { return static_cast<MainMenuBar*>(menuBar())->menu(QStringLiteral("EditMenu")); }
QAction* Window1::EditSelectAll() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditSelectAll")); }
QAction* Window1::EditSeparator2() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditSeparator2")); }
QAction* Window1::EditClear() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditClear")); }
QAction* Window1::EditPaste() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditPaste")); }
QAction* Window1::EditCopy() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditCopy")); }
QAction* Window1::EditCut() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditCut")); }
QAction* Window1::EditSeparator1() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditSeparator1")); }
QAction* Window1::EditUndo() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("EditUndo")); }
QMenu* Window1::FileMenu() const { return static_cast<MainMenuBar*>(menuBar())->menu(QStringLiteral("FileMenu")); }
QAction* Window1::FileQuit() const { return static_cast<MainMenuBar*>(menuBar())->item(QStringLiteral("FileQuit")); }

int Window1::SelectedIndex(const QWidget* radioGroup)
{
    return Buttons(radioGroup)->checkedId();
}

QButtonGroup* Window1::Buttons(const QWidget* radioGroup)
{
    return radioGroup->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

void Window1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Opening();
    }
}

bool Window1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        applyAnchoring();
        return false;
    }
    if (watched == m_Canvas1)
        return canvasEvent(event);
    return QMainWindow::eventFilter(watched, event);
}

void Window1::setCanvasPicture(const QImage& picture)
{
    m_canvasPicture = picture;
    m_Canvas1->setPixmap(QPixmap::fromImage(picture));
}

void Window1::writeCodeArea(const QString& text)
{
    m_state.RefreshTaData = false;
    setCodeText(text);
    m_state.RefreshTaData = true;
}

void Window1::setCodeText(const QString& text)
{
    // Qt lays out a line that has no break opportunity in quadratic time
    // when it may wrap at word boundaries, and repaints it slowly when it may
    // not wrap at all. Text with a very long line (a bare byte list, pasted
    // garbage) is therefore wrapped anywhere; other text at word boundaries.
    constexpr qsizetype kLongLine = 1000;
    bool longLine = false;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = QStringView(text).indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (end - start > kLongLine) {
            longLine = true;
            break;
        }
        start = end + 1;
    }
    const QTextOption::WrapMode mode = longLine ? QTextOption::WrapAnywhere : QTextOption::WordWrap;
    if (m_taData->wordWrapMode() != mode) {
        // Emptied first, so the old text is not laid out again in the new mode.
        const QSignalBlocker quiet(m_taData);
        m_taData->clear();
        m_taData->setWordWrapMode(mode);
    }
    m_taData->setPlainText(text);
}

} // namespace monoslate

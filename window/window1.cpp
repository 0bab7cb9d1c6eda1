#include "window1.h"

#include "code_area.h"
#include "control_layout.h"
#include "drop_kinds.h"
#include "image_rows.h"
#include "qt_bridge.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QWindow>

namespace monoslate {

namespace {

constexpr QSize kMaximumArea(32000, 32000);
constexpr const char* kWidestText = "widestText";

// The code area is black on white in light and dark themes alike.
void setBlackOnWhite(QWidget* w)
{
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, Qt::black);
        p.setColor(group, QPalette::Base, Qt::white);
    }
    w->setPalette(p);
}

// Labels take the theme's text colour: fixed black would vanish on a dark
// window.
QLabel* makeLabel(const QString& caption, bool bold = false)
{
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// A slider's value: right-aligned, so its digits stay by the slider's end.
// `widest` is its widest text, which its place must hold.
QLabel* makeValueLabel(const QString& widest)
{
    QLabel* label = makeLabel(QString());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setProperty(kWidestText, widest);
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

Window1::Window1(QMenuBar* menuBar, const MenuItems& items, FileType accepted, WindowSeams seams)
    : m_items(items), m_accepted(std::move(accepted)), m_seams(std::move(seams)),
      m_exportMark(QByteArray::number(QCoreApplication::applicationPid()) + '-'
          + QByteArray::number(QRandomGenerator::global()->generate64(), 16))
{
    Layout(menuBar);
    CreateControls();
    resize(kDesignArea.width(),
        kDesignArea.height() + menuBar->sizeHint().height() + statusBar()->sizeHint().height()
            + m_panelSelector->parentWidget()->sizeHint().height()
            + m_depthSelector->parentWidget()->sizeHint().height());
}

void Window1::Layout(QMenuBar* menuBar)
{
    setWindowTitle(QStringLiteral("Monoslate"));
    setMenuBar(menuBar);
    auto* content = new QWidget;
    content->setMinimumSize(kMinimumArea); // and more where the text needs it
    content->setMaximumSize(kMaximumArea);
    content->resize(kDesignArea); // until the window's layout first runs
    content->installEventFilter(this);
    // Picture files dropped anywhere in the window convert as on the canvas.
    content->setAcceptDrops(true);
    setCentralWidget(content);
    statusBar()->setSizeGripEnabled(false);
    // A message longer than the window is cut at its edge; it shows whole
    // as the status line's tooltip.
    connect(statusBar(), &QStatusBar::messageChanged, statusBar(), &QWidget::setToolTip);
}

void Window1::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    layOutControls();
}

template <typename Control>
Control* Window1::addControl(Control* control, const char* name, QRect design)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setParent(centralWidget());
    control->setGeometry(design);
    m_designed.emplace_back(control, design);
    return control;
}

void Window1::_CreateControls0()
{
    // Each control gets its design-time values before its handlers are
    // attached, so setting them calls no handler.
    m_Canvas1 = addControl(new QLabel, "Canvas1", {20, 20, 360, 240});
    m_Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Canvas1->setFocusPolicy(Qt::NoFocus);
    m_Canvas1->installEventFilter(this);
    Canvas1_Opening();

    m_taData = addControl(new CodeArea, "taData", {20, 306, 832, 300});
    m_taData->setDiversion({[this](const QMimeData& item) {
                                if (isOwnExport(item))
                                    return CodeArea::Fate::Refuse;
                                return dropKindFor(item, false) == DropKind::File ? CodeArea::Fate::Take
                                                                                  : CodeArea::Fate::Insert;
                            },
        [this](const QMimeData& item) { dropPictureFiles(item); }});
    setBlackOnWhite(m_taData);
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
    connect(m_taData, &QPlainTextEdit::textChanged, this, &Window1::taData_TextChanged);

    m_imageSelector = addControl(new QComboBox, "imageSelector", {441, 274, 91, 20});
    FitImageRows(m_imageSelector);
    connect(m_imageSelector, &QComboBox::currentIndexChanged, this, &Window1::imageSelector_SelectionChanged);

    m_lb1 = addControl(new QListWidget, "lb1", {392, 20, 309, 210});
    m_lb1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lb1->setUniformItemSizes(true); // one line a row: a changed row is drawn again alone
    m_lb1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lb1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lb1->setDragDropMode(QAbstractItemView::NoDragDrop);

    m_SliderBW = addControl(makeSlider(32, 192, 96, 1, 20), "SliderBW", {639, 274, 99, 30});
    connect(m_SliderBW, &QSlider::valueChanged, this, &Window1::SliderBW_ValueChanged);

    m_Label1 = addControl(makeLabel(QStringLiteral("Image:")), "Label1", {392, 272, 51, 20});
    m_Label2 = addControl(makeLabel(QStringLiteral("B/W Threshold:")), "Label2", {539, 274, 100, 20});

    m_cbCenter = addControl(new QCheckBox(QStringLiteral("center")), "cbCenter", {783, 276, 67, 20});
    connect(m_cbCenter, &QCheckBox::toggled, this, &Window1::cbCenter_ValueChanged);

    m_Label3 = addControl(makeLabel(QStringLiteral("Text Size:")), "Label3", {720, 20, 67, 20});
    m_fontSizeSelector
        = addControl(makePopup({"9", "12", "14", "18", "24", "36"}, 1), "fontSizeSelector", {799, 20, 53, 20});
    connect(m_fontSizeSelector, &QComboBox::currentIndexChanged, this, &Window1::fontSizeSelector_SelectionChanged);

    m_Label4 = addControl(makeLabel(QStringLiteral("Font:")), "Label4", {720, 52, 39, 20});
    m_fontSelector = addControl(makePopup({"Monaco", "Courier", "Times"}, 1), "fontSelector", {764, 52, 88, 20});
    connect(m_fontSelector, &QComboBox::currentIndexChanged, this, &Window1::fontSelector_SelectionChanged);

    m_rbColour = addControl(makeRadioGroup({"Black", "White"}), "rbColour", {720, 109, 132, 45});
    m_Label5 = addControl(makeLabel(QStringLiteral("Font colour:"), true), "Label5", {720, 77, 132, 20});

    m_rbBGColour = addControl(makeRadioGroup({"Black", "White"}), "rbBGColour", {720, 180, 132, 45});
    connect(Buttons(m_rbBGColour), &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            rbBGColour_SelectionChanged(id);
    });
    m_Label6 = addControl(makeLabel(QStringLiteral("Background colour:"), true), "Label6", {720, 148, 132, 20});

    m_SliderZoom = addControl(makeSlider(20, 200, 100, 10, 20), "SliderZoom", {441, 238, 94, 30});
    connect(m_SliderZoom, &QSlider::valueChanged, this, &Window1::SliderZoom_ValueChanged);

    m_Label7 = addControl(makeLabel(QStringLiteral("Zoom")), "Label7", {392, 242, 51, 20});

    // Dithering and tone: two rows under the canvas, and the gamma and the
    // automatic threshold in the free row above the threshold slider.
    m_Label8 = addControl(makeLabel(QStringLiteral("Dither")), "Label8", {20, 264, 40, 20});
    m_ditherSelector = addControl(new QComboBox, "ditherSelector", {60, 264, 148, 20});
    for (const Dither d : kValues<Dither>)
        m_ditherSelector->addItem(ToQString(LabelOf(d)), int(d));
    connect(m_ditherSelector, &QComboBox::currentIndexChanged, this, &Window1::ditherSelector_SelectionChanged);

    m_cbSerpentine = addControl(new QCheckBox(QStringLiteral("Serpentine")), "cbSerpentine", {214, 264, 94, 20});
    m_cbSerpentine->setChecked(ConversionSettings().serpentine);
    connect(m_cbSerpentine, &QCheckBox::toggled, this, &Window1::cbSerpentine_ValueChanged);

    m_cbInvert = addControl(new QCheckBox(QStringLiteral("Invert")), "cbInvert", {312, 264, 68, 20});
    connect(m_cbInvert, &QCheckBox::toggled, this, &Window1::cbInvert_ValueChanged);

    m_Label9 = addControl(makeLabel(QStringLiteral("Brightness")), "Label9", {20, 285, 66, 20});
    m_SliderBrightness = addControl(makeSlider(kMinTone, kMaxTone, 0, 1, 10), "SliderBrightness", {86, 285, 74, 20});
    connect(m_SliderBrightness, &QSlider::valueChanged, this, &Window1::SliderBrightness_ValueChanged);

    m_Label10 = addControl(makeLabel(QStringLiteral("Contrast")), "Label10", {204, 285, 56, 20});
    m_SliderContrast = addControl(makeSlider(kMinTone, kMaxTone, 0, 1, 10), "SliderContrast", {260, 285, 84, 20});
    connect(m_SliderContrast, &QSlider::valueChanged, this, &Window1::SliderContrast_ValueChanged);

    m_Label11 = addControl(makeLabel(QStringLiteral("Gamma")), "Label11", {580, 242, 52, 20});
    m_gammaSelector = addControl(new QComboBox, "gammaSelector", {632, 242, 104, 20});
    for (const Gamma g : kValues<Gamma>)
        m_gammaSelector->addItem(ToQString(LabelOf(g)), int(g));
    connect(m_gammaSelector, &QComboBox::currentIndexChanged, this, &Window1::gammaSelector_SelectionChanged);

    m_pbAutoThreshold
        = addControl(new QPushButton(QStringLiteral("Auto Threshold")), "pbAutoThreshold", {744, 240, 108, 26});
    m_pbAutoThreshold->setEnabled(false); // until a picture arrives
    connect(m_pbAutoThreshold, &QPushButton::clicked, this, &Window1::pbAutoThreshold_Action);

    // Each slider's value, beside it; those of the stretching sliders move
    // with the right edge.
    m_SliderBWValue = addControl(makeValueLabel(QStringLiteral("192")), "SliderBWValue", {740, 274, 32, 30});
    m_SliderZoomValue = addControl(makeValueLabel(QStringLiteral("200%")), "SliderZoomValue", {537, 238, 36, 30});
    m_SliderBrightnessValue
        = addControl(makeValueLabel(QStringLiteral("+100")), "SliderBrightnessValue", {162, 285, 34, 20});
    m_SliderContrastValue
        = addControl(makeValueLabel(QStringLiteral("+100")), "SliderContrastValue", {346, 285, 34, 20});
    showSliderValues();
    for (QSlider* slider : {m_SliderBW, m_SliderZoom, m_SliderBrightness, m_SliderContrast})
        connect(slider, &QSlider::valueChanged, this, &Window1::showSliderValues);

    setToolTips();
    connectMenuItems();

    // An option moves only when the user means it: the mouse wheel turns a
    // slider or popup only once it has the focus, so scrolling past one
    // changes nothing.
    for (QWidget* option :
        std::initializer_list<QWidget*>{m_SliderBW, m_SliderZoom, m_ditherSelector, m_SliderBrightness,
            m_SliderContrast, m_gammaSelector, m_imageSelector, m_fontSizeSelector, m_fontSelector}) {
        option->setFocusPolicy(Qt::StrongFocus);
        option->installEventFilter(this);
    }

    // Esc stops the reading of pictures, wherever the focus is.
    m_cancelReading = new QAction(this);
    m_cancelReading->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancelReading->setShortcutContext(Qt::WindowShortcut);
    m_cancelReading->setEnabled(false);
    addAction(m_cancelReading);
    connect(m_cancelReading, &QAction::triggered, this, &Window1::cancelReading);
}

void Window1::showSliderValues()
{
    auto signedText = [](int v) { return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v); };
    m_SliderBWValue->setText(QString::number(m_SliderBW->value()));
    m_SliderZoomValue->setText(QStringLiteral("%1%").arg(m_SliderZoom->value()));
    m_SliderBrightnessValue->setText(signedText(m_SliderBrightness->value()));
    m_SliderContrastValue->setText(signedText(m_SliderContrast->value()));
}

void Window1::setToolTips()
{
    const std::pair<QWidget*, const char*> tips[] = {
        {m_Canvas1,
            "The frame as the display will show it. Drop a JPEG or PNG here to convert it, drop text to "
            "stamp it on the frame, click to place a note, or drag the frame out as a PNG."},
        {m_taData, "The frame as C code. Paste or type a frame's bytes here to see it on the canvas."},
        {m_imageSelector, "The images of this session: the samples and every converted picture."},
        {m_lb1, "How the last picture was converted."},
        {m_SliderBW,
            "Black-and-white threshold: a pixel whose grey is above it becomes white. When dithering, "
            "higher is darker and 96 keeps the picture's tones."},
        {m_cbCenter, "Centre the picture on the frame."},
        {m_fontSizeSelector, "The size of text dropped on the canvas."},
        {m_fontSelector, "The font of text dropped on the canvas."},
        {m_rbColour, "The colour of text dropped on the canvas."},
        {m_rbBGColour, "The colour around the picture when it does not fill the frame."},
        {m_SliderZoom, "Zoom: 100% fits the picture to the frame."},
        {m_ditherSelector,
            "How grey becomes black and white: a threshold alone, error diffusion, an ordered "
            "pattern, or direct binary search, which looks best on photos and takes longest."},
        {m_cbSerpentine, "Error diffusion runs every other row from right to left, which avoids diagonal streaks."},
        {m_cbInvert, "Swap black and white, for displays whose controller takes 1 as black."},
        {m_SliderBrightness, "Brightness, -100 to +100."},
        {m_SliderContrast, "Contrast, -100 to +100."},
        {m_gammaSelector,
            "How a grey becomes a share of white dots when dithering. Perceptual suits most photos; "
            "Linear light is physically exact but loses dark detail; sRGB levels makes mid-tones lighter."},
        {m_pbAutoThreshold, "Set the threshold that best parts the picture's dark and light tones (Otsu's method)."},
    };
    for (const auto& [control, tip] : tips)
        control->setToolTip(QString::fromUtf8(tip));
}

void Window1::connectMenuItems()
{
    connect(m_items.FileOpen, &QAction::triggered, this, &Window1::FileOpen_Action);
    connect(m_items.FileSaveCodeAs, &QAction::triggered, this, &Window1::FileSaveCodeAs_Action);
    connect(m_items.FileExportPng, &QAction::triggered, this, &Window1::FileExportPng_Action);
    connect(m_items.EditCopyCode, &QAction::triggered, this, &Window1::EditCopyCode_Action);
    connect(m_items.EditPastePicture, &QAction::triggered, this, &Window1::EditPastePicture_Action);
    connect(m_items.EditStampText, &QAction::triggered, this, &Window1::EditStampText_Action);
    connect(m_items.HelpKeyboardShortcuts, &QAction::triggered, this, &Window1::HelpKeyboardShortcuts_Action);
    connect(m_items.HelpAbout, &QAction::triggered, this, &Window1::HelpAbout_Action);
    connect(m_taData, &QPlainTextEdit::textChanged, this, &Window1::updateFileItems);
    updateFileItems();
}

void Window1::updateFileItems()
{
    const bool hasCode = !m_taData->document()->isEmpty();
    m_items.FileSaveCodeAs->setEnabled(hasCode);
    m_items.EditCopyCode->setEnabled(hasCode);
    m_items.FileExportPng->setEnabled(!m_canvasPicture.isNull());
}

// What a control's text needs in the font in use: a label, check box,
// radio button or button its whole text; a slider's value its widest; a
// popup of fixed rows its widest row, and any popup its text's height.
QSize Window1::textNeed(const QWidget* control) const
{
    if (control == m_Canvas1)
        return {};
    const QFontMetrics metrics = control->fontMetrics();
    if (const QVariant widest = control->property(kWidestText); widest.isValid())
        return {metrics.horizontalAdvance(widest.toString()), metrics.height()};
    if (auto* popup = qobject_cast<const QComboBox*>(control)) {
        if (popup != m_imageSelector)
            return {popup->sizeHint().width(), metrics.height() + 4};
        // The image popup's rows grow as pictures come; it holds a name of
        // two digits, as designed.
        QStyleOptionComboBox option;
        option.initFrom(popup);
        const QSize text(metrics.horizontalAdvance(QStringLiteral("Image_88")), metrics.height());
        return {
            popup->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, popup).width(), metrics.height() + 4};
    }
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control) || Buttons(control))
        return control->sizeHint();
    return {};
}

void Window1::layOutControls()
{
    QHash<QString, ControlSpot> spots;
    for (const auto& [control, design] : m_designed)
        spots.insert(control->objectName(), {design, textNeed(control)});
    const ControlLayout layout = LayOutControls(spots, canvasSize(), centralWidget()->size());
    centralWidget()->setMinimumSize(layout.minimumArea);
    for (const auto& [control, design] : m_designed)
        control->setGeometry(layout.rects.value(control->objectName(), design));
    // The canvas's frame is drawn round where the canvas is now.
    centralWidget()->update();
}

void Window1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Another font or style: the text may need more room, or less.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOutControls();
}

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
        // Moved to a screen of another scale, the preview is drawn for it.
        connect(windowHandle(), &QWindow::screenChanged, this, &Window1::showCanvasPicture);
        Event_Opening();
    }
}

bool Window1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Canvas1)
        return canvasEvent(event);
    switch (event->type()) {
    case QEvent::Wheel:
        // Only the option controls are watched for it.
        if (auto* control = qobject_cast<QWidget*>(watched); control && !control->hasFocus()) {
            event->ignore();
            return true;
        }
        return false;
    case QEvent::Resize:
        if (watched == centralWidget())
            layOutControls();
        return false;
    case QEvent::Paint:
        if (watched == centralWidget())
            paintCanvasFrame();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // The rest of the window, and the note fields on it, take picture
        // files; a note field takes text itself.
        auto* drop = static_cast<QDropEvent*>(event);
        if (watched == centralWidget() || isOwnExport(*drop->mimeData())
            || dropKindFor(*drop->mimeData(), false) == DropKind::File)
            return dragEvent(drop, false);
        return false;
    }
    default: return QMainWindow::eventFilter(watched, event);
    }
}

void Window1::setCanvasPicture(const QImage& picture)
{
    const bool first = m_canvasPicture.isNull();
    m_canvasPicture = picture;
    // A picture covers the canvas whole, so the window needs no painting
    // beneath it; the empty canvas shows the window through it.
    m_Canvas1->setAttribute(Qt::WA_OpaquePaintEvent, !picture.isNull());
    if (picture.isNull()) {
        m_Canvas1->clear();
        Canvas1_Opening(); // the hint again
        centralWidget()->update();
        updateFileItems();
        return;
    }
    showCanvasPicture();
    if (first) {
        m_Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        centralWidget()->update(); // the frame's line turns solid
        updateFileItems();
    }
}

// A line just outside the canvas: dashed round the empty drop area, solid
// round a frame.
void Window1::paintCanvasFrame()
{
    QPainter painter(centralWidget());
    QPen pen(palette().color(QPalette::Mid));
    pen.setStyle(m_canvasPicture.isNull() ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.drawRect(m_Canvas1->geometry().adjusted(-1, -1, 0, 0));
}

void Window1::showCanvasPicture()
{
    if (m_canvasPicture.isNull())
        return;
    // One frame pixel is drawn as n × n device pixels (canvasScale): scaled
    // here without smoothing, the pixmap is drawn one to one, never blurred
    // into grey, at any screen scale.
    const int scale = canvasScale();
    QPixmap pixmap = QPixmap::fromImage(scale == 1
            ? m_canvasPicture
            : m_canvasPicture.scaled(m_canvasPicture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(m_Canvas1->devicePixelRatioF());
    m_Canvas1->setPixmap(pixmap);
}

void Window1::writeCodeArea(const QString& text)
{
    const QScopedValueRollback quiet(m_state.RefreshTaData, false);
    // A slider's steps write the lines in view; the rest follow when it rests.
    m_taData->setCode(text, m_sliderStep ? CodeArea::Pace::Live : CodeArea::Pace::Now);
}

} // namespace monoslate

// The panel: its size and bitmap layout, the canvas that shows it, and how
// the picture is turned before it is placed.
#include "window1.h"

#include "control_layout.h"
#include "dither/dither.h"
#include "image_rows.h"
#include "panel_choices.h"
#include "qt_bridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

namespace monoslate {

namespace {

// The row of the "Other size…" item, always the last.
int otherSizeRow(const QComboBox* popup)
{
    return popup->count() - 1;
}

} // namespace

void Window1::_CreateControls1()
{
    auto* bar = new QToolBar(QStringLiteral("Panel"), this);
    bar->setObjectName(QStringLiteral("PanelBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, bar);

    m_Label12 = new QLabel(QStringLiteral("Panel "));
    m_Label12->setObjectName(QStringLiteral("Label12"));
    bar->addWidget(m_Label12);
    m_panelSelector = new QComboBox;
    m_panelSelector->setObjectName(QStringLiteral("panelSelector"));
    for (const PanelChoice& choice : PanelChoices())
        m_panelSelector->addItem(PanelLabel(choice.size, choice.description), choice.size);
    m_panelSelector->addItem(QStringLiteral("Other size…"));
    m_panelSelector->setCurrentIndex(0);
    bar->addWidget(m_panelSelector);
    connect(m_panelSelector, &QComboBox::currentIndexChanged, this, &Window1::panelSelector_SelectionChanged);

    m_layoutSelector = new QComboBox;
    m_layoutSelector->setObjectName(QStringLiteral("layoutSelector"));
    for (const auto& [layout, name, label] : kNames<BitmapLayout>)
        m_layoutSelector->addItem(ToQString(label.empty() ? name : label), ToQString(name));
    bar->addWidget(m_layoutSelector);
    connect(m_layoutSelector, &QComboBox::currentIndexChanged, this, &Window1::layoutSelector_SelectionChanged);

    // The frame's depth and colours, on a line of their own below.
    auto* frameBar = new QToolBar(QStringLiteral("Frame"), this);
    frameBar->setObjectName(QStringLiteral("FrameBar"));
    frameBar->setMovable(false);
    frameBar->setFloatable(false);
    frameBar->toggleViewAction()->setEnabled(false);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, frameBar);
    m_Label14 = new QLabel(QStringLiteral("Depth "));
    m_Label14->setObjectName(QStringLiteral("Label14"));
    frameBar->addWidget(m_Label14);
    m_depthSelector = new QComboBox;
    m_depthSelector->setObjectName(QStringLiteral("depthSelector"));
    for (const DepthChoice& choice : DepthChoices())
        m_depthSelector->addItem(choice.label, QPoint(choice.depth, choice.planes));
    frameBar->addWidget(m_depthSelector);
    connect(m_depthSelector, &QComboBox::currentIndexChanged, this, &Window1::depthSelector_SelectionChanged);
    m_Label15 = new QLabel(QStringLiteral(" Colours "));
    m_Label15->setObjectName(QStringLiteral("Label15"));
    frameBar->addWidget(m_Label15);
    m_coloursSelector = new QComboBox;
    m_coloursSelector->setObjectName(QStringLiteral("coloursSelector"));
    for (const Colours colours : kValues<Colours>)
        m_coloursSelector->addItem(ToQString(LabelOf(colours)), int(colours));
    frameBar->addWidget(m_coloursSelector);
    connect(m_coloursSelector, &QComboBox::currentIndexChanged, this, &Window1::coloursSelector_SelectionChanged);

    bar->addSeparator();
    m_Label13 = new QLabel(QStringLiteral("Rotate "));
    m_Label13->setObjectName(QStringLiteral("Label13"));
    bar->addWidget(m_Label13);
    m_rotateSelector = new QComboBox;
    m_rotateSelector->setObjectName(QStringLiteral("rotateSelector"));
    for (int degrees : {0, 90, 180, 270})
        m_rotateSelector->addItem(QStringLiteral("%1°").arg(degrees), degrees);
    bar->addWidget(m_rotateSelector);
    connect(m_rotateSelector, &QComboBox::currentIndexChanged, this, &Window1::rotateSelector_SelectionChanged);
    m_cbFlipHorizontal = new QCheckBox(QStringLiteral("Flip horizontally"));
    m_cbFlipHorizontal->setObjectName(QStringLiteral("cbFlipHorizontal"));
    bar->addWidget(m_cbFlipHorizontal);
    connect(m_cbFlipHorizontal, &QCheckBox::toggled, this, &Window1::cbFlipHorizontal_ValueChanged);
    m_cbFlipVertical = new QCheckBox(QStringLiteral("Flip vertically"));
    m_cbFlipVertical->setObjectName(QStringLiteral("cbFlipVertical"));
    bar->addWidget(m_cbFlipVertical);
    connect(m_cbFlipVertical, &QCheckBox::toggled, this, &Window1::cbFlipVertical_ValueChanged);

    const std::pair<QWidget*, const char*> tips[] = {
        {m_panelSelector, "The panel's size in pixels. The canvas shows it one pixel for one."},
        {m_layoutSelector,
            "How the frame's pixels are laid out in its bytes: Monoslate's default, gfx for Adafruit GFX and "
            "GxEPD2 drawBitmap, xbm for u8g2 drawXBM, pages for SSD1306 and SH1106 memory."},
        {m_depthSelector,
            "Bits a pixel: one for black and white, two for four greys, packed or as two bit planes (\"_low\"). "
            "With red or yellow a frame is one bit a pixel in two planes."},
        {m_coloursSelector,
            "The panel's inks: black and white, or black, white and red or yellow, written as two planes (the "
            "accent's named \"_red\" or \"_yellow\")."},
        {m_rotateSelector, "Turn the picture clockwise before it is placed."},
        {m_cbFlipHorizontal, "Mirror the picture left to right, after any turn."},
        {m_cbFlipVertical, "Mirror the picture top to bottom, after any turn."},
    };
    for (const auto& [control, tip] : tips)
        control->setToolTip(QString::fromUtf8(tip));
    for (QWidget* option : std::initializer_list<QWidget*>{
             m_panelSelector, m_layoutSelector, m_depthSelector, m_coloursSelector, m_rotateSelector}) {
        option->setFocusPolicy(Qt::StrongFocus);
        option->installEventFilter(this);
    }
}

QSize Window1::canvasSize() const
{
    const int scale = canvasScale();
    const qreal ratio = m_Canvas1 ? m_Canvas1->devicePixelRatioF() : devicePixelRatioF();
    return QSize(qCeil(m_format.panel.width * scale / ratio), qCeil(m_format.panel.height * scale / ratio));
}

// One panel pixel is drawn as n × n device pixels, n the whole scale nearest
// the screen's (at least one), so it is sharp at any scale.
int Window1::canvasScale() const
{
    const qreal ratio = m_Canvas1 ? m_Canvas1->devicePixelRatioF() : devicePixelRatioF();
    return std::max(1, int(std::lround(ratio)));
}

QPoint Window1::panelPoint(QPoint canvasPoint) const
{
    const qreal factor = (m_Canvas1 ? m_Canvas1->devicePixelRatioF() : 1.0) / canvasScale();
    return QPoint(int(canvasPoint.x() * factor), int(canvasPoint.y() * factor));
}

void Window1::panelSelector_SelectionChanged(int row)
{
    if (row == otherSizeRow(m_panelSelector)) {
        const QSize current(m_format.panel.width, m_format.panel.height);
        const std::optional<QSize> size = m_seams.askForPanelSize(this, current);
        const QSignalBlocker quiet(m_panelSelector);
        if (!size) {
            m_panelSelector->setCurrentIndex(m_panelSelector->findData(current));
            return;
        }
        int found = m_panelSelector->findData(*size);
        if (found < 0) {
            m_panelSelector->insertItem(otherSizeRow(m_panelSelector), PanelLabel(*size), *size);
            found = otherSizeRow(m_panelSelector) - 1;
        }
        m_panelSelector->setCurrentIndex(found);
    }
    panelChanged();
}

void Window1::layoutSelector_SelectionChanged(int)
{
    panelChanged();
}

void Window1::depthSelector_SelectionChanged(int)
{
    panelChanged();
}

void Window1::coloursSelector_SelectionChanged(int)
{
    panelChanged();
}

void Window1::rotateSelector_SelectionChanged(int)
{
    reconvertLastPicture();
}

void Window1::cbFlipHorizontal_ValueChanged()
{
    reconvertLastPicture();
}

void Window1::cbFlipVertical_ValueChanged()
{
    reconvertLastPicture();
}

void Window1::panelChanged()
{
    const QSize size = m_panelSelector->currentData().toSize();
    m_format.panel = {size.width(), size.height()};
    m_format.layout = Named<BitmapLayout>(ToUtf8(m_layoutSelector->currentData().toString())).value_or(kDefaultLayout);
    m_format.colours = static_cast<Colours>(m_coloursSelector->currentData().toInt());
    const QString note = followColours();
    const QPoint depth = m_depthSelector->currentData().toPoint();
    const bool accent = m_format.colours != Colours::BlackWhite;
    // An accent is one bit a pixel in two planes.
    m_format.depth = depth.x();
    m_format.planes = accent ? 2 : depth.y();
    // A window no larger than the last panel needed follows the new one's
    // size, smaller as well as larger, and never below the size it opens at.
    const bool atMinimum = centralWidget()->size() == centralWidget()->minimumSize();
    layOutControls();
    if (atMinimum && !isMaximized() && !isFullScreen()) {
        layout()->activate(); // the window's own minimum follows first
        resize(QMainWindow::size() - centralWidget()->size() + centralWidget()->minimumSize().expandedTo(kDesignArea));
    }
    updateSampleRows();
    if (m_state.LastPicture) {
        reconvertLastPicture();
    } else {
        // Nothing to convert: the code is read for the new panel, or the
        // canvas is left empty.
        const QString code = m_taData->toPlainText();
        if (code.trimmed().isEmpty() || !Code2Image(QStringView(code).trimmed(), CountReport::StatusLine))
            setCanvasPicture({});
    }
    // A mode that changed with the colours says so, before what converted.
    if (!note.isEmpty()) {
        const QString status = statusBar()->currentMessage();
        showStatus(status.isEmpty() ? note : note + QStringLiteral(". ") + status);
    }
}

// The panel and layout of a converted image shown, quietly: nothing converts.
void Window1::showPanel(const FrameFormat& format)
{
    const QSignalBlocker quietPanel(m_panelSelector);
    const QSignalBlocker quietLayout(m_layoutSelector);
    const QSize size(format.panel.width, format.panel.height);
    int row = m_panelSelector->findData(size);
    if (row < 0) {
        m_panelSelector->insertItem(otherSizeRow(m_panelSelector), PanelLabel(size), size);
        row = otherSizeRow(m_panelSelector) - 1;
    }
    m_panelSelector->setCurrentIndex(row);
    m_layoutSelector->setCurrentIndex(std::max(0, m_layoutSelector->findData(ToQString(NameOf(format.layout)))));
    {
        const QSignalBlocker quietColours(m_coloursSelector);
        m_coloursSelector->setCurrentIndex(std::max(0, m_coloursSelector->findData(int(format.colours))));
    }
    followColours();
    if (format.colours == Colours::BlackWhite) {
        const QSignalBlocker quietDepth(m_depthSelector);
        m_depthSelector->setCurrentIndex(std::max(0, m_depthSelector->findData(QPoint(format.depth, format.planes))));
    }
    if (format != m_format) {
        m_format = format;
        layOutControls();
        updateSampleRows();
    }
}

// With an accent the depth is one bit in two planes, and direct binary
// search, which makes black and white or greys, cannot be chosen: a frame
// that used it takes the mode the search starts from.
QString Window1::followColours()
{
    const bool accent = m_coloursSelector->currentData().toInt() != int(Colours::BlackWhite);
    // The depth shown is the one in force: one bit (in two planes) with an
    // accent; the depth chosen before comes back with black and white.
    if (accent == m_depthSelector->isEnabled()) {
        const QSignalBlocker quiet(m_depthSelector);
        if (accent)
            m_depthBeforeAccent = m_depthSelector->currentIndex();
        m_depthSelector->setCurrentIndex(accent ? 0 : m_depthBeforeAccent);
    }
    m_depthSelector->setEnabled(!accent);
    auto* modes = qobject_cast<QStandardItemModel*>(m_ditherSelector->model());
    if (QStandardItem* search
        = modes ? modes->item(m_ditherSelector->findData(int(Dither::DirectBinarySearch))) : nullptr)
        search->setEnabled(!accent);
    if (!accent || m_ditherSelector->currentData().toInt() != int(Dither::DirectBinarySearch))
        return {};
    const QSignalBlocker quiet(m_ditherSelector);
    m_ditherSelector->setCurrentIndex(m_ditherSelector->findData(int(kDbsStart)));
    return QStringLiteral("Direct binary search makes black and white or four greys: %1 dithers the accent")
        .arg(ToQString(LabelOf(kDbsStart)));
}

// The sample cards are frames of the default panel: for another they cannot
// be chosen.
void Window1::updateSampleRows()
{
    auto* rows = qobject_cast<QStandardItemModel*>(m_imageSelector->model());
    if (!rows)
        return;
    const bool usable = m_format == FrameFormat{};
    for (int row = 0; row < rows->rowCount(); ++row) {
        QStandardItem* item = rows->item(row);
        if (item && item->data(kImageLabelRole).toString().isEmpty()) {
            item->setEnabled(usable);
            item->setToolTip(usable ? QString() : QStringLiteral("The samples are frames of the 360 × 240 panel"));
        }
    }
}

} // namespace monoslate

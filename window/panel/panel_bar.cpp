#include "panel/panel_bar.h"

#include "panel/panel_choices.h"
#include "qt_bridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QToolBar>

namespace monoslate {

namespace {

QToolBar* makeBar(const QString& title, const char* name, QMainWindow* window)
{
    auto* bar = new QToolBar(title, window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setEnabled(false);
    return bar;
}

template <typename Control>
Control* named(Control* control, const char* name, QToolBar* bar)
{
    control->setObjectName(QString::fromLatin1(name));
    bar->addWidget(control);
    return control;
}

} // namespace

PanelBar::PanelBar(QMainWindow* window, WindowSeams& seams) : QObject(window), m_window(window), m_seams(seams)
{
    panelBar = makeBar(QStringLiteral("Panel"), "PanelBar", window);
    window->addToolBar(Qt::TopToolBarArea, panelBar);
    Label12 = named(new QLabel(QStringLiteral("Panel ")), "Label12", panelBar);
    panelSelector = named(new QComboBox, "panelSelector", panelBar);
    for (const PanelChoice& choice : PanelChoices())
        panelSelector->addItem(PanelLabel(choice.size, choice.description), choice.size);
    panelSelector->addItem(QStringLiteral("Other size…"));
    panelSelector->setCurrentIndex(0);
    layoutSelector = named(new QComboBox, "layoutSelector", panelBar);
    for (const auto& [layout, name, label] : kNames<BitmapLayout>)
        layoutSelector->addItem(ToQString(label.empty() ? name : label), ToQString(name));

    // The frame's depth and colours, on a line of their own below.
    frameBar = makeBar(QStringLiteral("Frame"), "FrameBar", window);
    window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, frameBar);
    Label14 = named(new QLabel(QStringLiteral("Depth ")), "Label14", frameBar);
    depthSelector = named(new QComboBox, "depthSelector", frameBar);
    for (const DepthChoice& choice : DepthChoices())
        depthSelector->addItem(choice.label, QPoint(choice.depth, choice.planes));
    Label15 = named(new QLabel(QStringLiteral(" Colours ")), "Label15", frameBar);
    coloursSelector = named(new QComboBox, "coloursSelector", frameBar);
    for (const Colours colours : kValues<Colours>)
        coloursSelector->addItem(ToQString(LabelOf(colours)), int(colours));

    panelBar->addSeparator();
    Label13 = named(new QLabel(QStringLiteral("Rotate ")), "Label13", panelBar);
    rotateSelector = named(new QComboBox, "rotateSelector", panelBar);
    for (const int degrees : kRotations)
        rotateSelector->addItem(QStringLiteral("%1°").arg(degrees), degrees);
    cbFlipHorizontal = named(new QCheckBox(QStringLiteral("Flip horizontally")), "cbFlipHorizontal", panelBar);
    cbFlipVertical = named(new QCheckBox(QStringLiteral("Flip vertically")), "cbFlipVertical", panelBar);

    const std::pair<QWidget*, const char*> tips[] = {
        {panelSelector, "The panel's size in pixels. The canvas shows it one pixel for one."},
        {layoutSelector,
            "How the frame's pixels are laid out in its bytes: Monoslate's default, gfx for Adafruit GFX and "
            "GxEPD2 drawBitmap, xbm for u8g2 drawXBM, pages for SSD1306 and SH1106 memory."},
        {depthSelector,
            "Bits a pixel: one for black and white, two for four greys, packed or as two bit planes (\"_low\"). "
            "With red or yellow a frame is one bit a pixel in two planes."},
        {coloursSelector,
            "The panel's inks: black and white, or black, white and red or yellow, written as two planes (the "
            "accent's named \"_red\" or \"_yellow\")."},
        {rotateSelector, "Turn the picture clockwise before it is placed."},
        {cbFlipHorizontal, "Mirror the picture left to right, after any turn."},
        {cbFlipVertical, "Mirror the picture top to bottom, after any turn."},
    };
    for (const auto& [control, tip] : tips)
        control->setToolTip(QString::fromUtf8(tip));
}

Turn PanelBar::turn() const
{
    return {rotateSelector->currentData().toInt(), cbFlipHorizontal->isChecked(), cbFlipVertical->isChecked()};
}

// The row of the "Other size…" item, always the last.
int PanelBar::otherSizeRow() const
{
    return panelSelector->count() - 1;
}

// The row of a panel size, added before "Other size…" when it is new.
int PanelBar::rowOf(QSize size)
{
    const int row = panelSelector->findData(size);
    if (row >= 0)
        return row;
    panelSelector->insertItem(otherSizeRow(), PanelLabel(size), size);
    return otherSizeRow() - 1;
}

bool PanelBar::takePanelChoice(int row)
{
    if (row != otherSizeRow())
        return true;
    const QSize current(m_format.panel.width, m_format.panel.height);
    const std::optional<QSize> size = m_seams.askForPanelSize(m_window, current);
    const QSignalBlocker quiet(panelSelector);
    if (!size) {
        panelSelector->setCurrentIndex(panelSelector->findData(current));
        return false;
    }
    panelSelector->setCurrentIndex(rowOf(*size));
    return true;
}

bool PanelBar::hasAccent() const
{
    return coloursSelector->currentData().toInt() != int(Colours::BlackWhite);
}

void PanelBar::takeFormat()
{
    const QSize size = panelSelector->currentData().toSize();
    m_format.panel = {size.width(), size.height()};
    m_format.layout = Named<BitmapLayout>(ToUtf8(layoutSelector->currentData().toString())).value_or(kDefaultLayout);
    m_format.colours = static_cast<Colours>(coloursSelector->currentData().toInt());
    followColours();
    const QPoint depth = depthSelector->currentData().toPoint();
    // An accent is one bit a pixel in two planes.
    m_format.depth = depth.x();
    m_format.planes = hasAccent() ? 2 : depth.y();
}

bool PanelBar::show(const FrameFormat& format, const Turn& turn)
{
    {
        const QSignalBlocker quietPanel(panelSelector);
        const QSignalBlocker quietLayout(layoutSelector);
        const QSignalBlocker quietColours(coloursSelector);
        panelSelector->setCurrentIndex(rowOf(QSize(format.panel.width, format.panel.height)));
        layoutSelector->setCurrentIndex(std::max(0, layoutSelector->findData(ToQString(NameOf(format.layout)))));
        coloursSelector->setCurrentIndex(std::max(0, coloursSelector->findData(int(format.colours))));
    }
    followColours();
    if (format.colours == Colours::BlackWhite) {
        const QSignalBlocker quietDepth(depthSelector);
        depthSelector->setCurrentIndex(std::max(0, depthSelector->findData(QPoint(format.depth, format.planes))));
    }
    {
        const QSignalBlocker quietRotation(rotateSelector);
        const QSignalBlocker quietMirror(cbFlipHorizontal);
        const QSignalBlocker quietFlip(cbFlipVertical);
        rotateSelector->setCurrentIndex(rotateSelector->findData(turn.rotation));
        cbFlipHorizontal->setChecked(turn.mirror);
        cbFlipVertical->setChecked(turn.flip);
    }
    if (format == m_format)
        return false;
    m_format = format;
    return true;
}

// The depth shown is the one in force: one bit (in two planes) with an
// accent; the depth chosen before comes back with black and white.
void PanelBar::followColours()
{
    const bool accent = hasAccent();
    if (accent == depthSelector->isEnabled()) {
        const QSignalBlocker quiet(depthSelector);
        if (accent)
            m_depthBeforeAccent = depthSelector->currentIndex();
        depthSelector->setCurrentIndex(accent ? 0 : m_depthBeforeAccent);
    }
    depthSelector->setEnabled(!accent);
}

} // namespace monoslate

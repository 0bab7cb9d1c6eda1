/*
 * Builds two bars of popups and boxes and turns what they show into a frame format and a target.
 * takeFormat gathers a form from the items' data, has FormatForTarget accept or refuse it, and
 * only on success replaces m_format and m_target. The other way, show and showQuietly set the
 * controls from given values with their signals blocked, so nothing takes that for the user's
 * choice. After a pick in the Panel popup takePanelChoice has to come before takeFormat, as the
 * "Other size…" item holds no size to read.
 */
#include "panel/panel_bar.h"

#include "panel/panel_choices.h"
#include "qt_bridge.h"
#include "values/panel_presets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolBar>

namespace monoslate {

namespace {

// The object name is also what QMainWindow's saved state knows a bar by, so each bar needs its
// own.
QToolBar* makeBar(const QString& title, const char* name, QMainWindow* window)
{
    auto* bar = new QToolBar(title, window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    // The window's context menu lists this action: disabled, it cannot be used there to hide the
    // bar.
    bar->toggleViewAction()->setEnabled(false);
    return bar;
}

// Controls are made without a parent: addWidget gives them to the bar, which deletes them with
// itself. The pointer comes back with its own type, so that the constructor can name, place and
// keep a control in one step.
template <typename Control>
Control* named(Control* control, const char* name, QToolBar* bar)
{
    control->setObjectName(QString::fromLatin1(name));
    bar->addWidget(control);
    return control;
}

} // namespace

// Filling the popups takes no format: m_format and m_target keep their initial values until
// takeFormat or show runs.
PanelBar::PanelBar(QMainWindow* window, WindowSeams& seams) : QObject(window), m_window(window), m_seams(seams)
{
    panelBar = makeBar(QStringLiteral("Panel"), "PanelBar", window);
    window->addToolBar(Qt::TopToolBarArea, panelBar);
    Label12 = named(new QLabel(QStringLiteral("Panel ")), "Label12", panelBar);
    panelSelector = named(new QComboBox, "panelSelector", panelBar);
    // The size goes in as the item's data, by which takeFormat reads it and rowOf finds it; the
    // label is only for the eye.
    for (const PanelChoice& choice : PanelChoices())
        panelSelector->addItem(PanelLabel(choice.size, choice.description), choice.size);
    // Added last and without data: otherSizeRow counts on the place.
    panelSelector->addItem(QStringLiteral("Other size…"));
    panelSelector->setCurrentIndex(0);
    cbOled = named(new QCheckBox(QStringLiteral("OLED")), "cbOled", panelBar);
    layoutSelector = named(new QComboBox, "layoutSelector", panelBar);
    // The data is the layout's name, not its number: takeFormat looks it up again with Named.
    for (const auto& [layout, name, label] : kNames<BitmapLayout>)
        layoutSelector->addItem(ToQString(label.empty() ? name : label), ToQString(name));

    // The frame's depth and colours, on a line of their own below.
    frameBar = makeBar(QStringLiteral("Frame"), "FrameBar", window);
    // Without the break the second bar could share the first one's line.
    window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, frameBar);
    Label14 = named(new QLabel(QStringLiteral("Depth ")), "Label14", frameBar);
    depthSelector = named(new QComboBox, "depthSelector", frameBar);
    // Depth and planes travel as one QPoint, x the depth and y the planes: "2 bits in 2 planes" is
    // (2, 2).
    for (const DepthChoice& choice : DepthChoices())
        depthSelector->addItem(choice.label, QPoint(choice.depth, choice.planes));
    Label15 = named(new QLabel(QStringLiteral(" Colours ")), "Label15", frameBar);
    coloursSelector = named(new QComboBox, "coloursSelector", frameBar);
    for (const Colours colours : kValues<Colours>)
        coloursSelector->addItem(ToQString(LabelOf(colours)), int(colours));
    Label16 = named(new QLabel(QStringLiteral(" Target ")), "Label16", frameBar);
    targetSelector = named(new QComboBox, "targetSelector", frameBar);
    for (const auto& [target, name, label] : kNames<Target>)
        targetSelector->addItem(ToQString(name), int(target));

    // Back to the first bar: the turn's controls stand after the layout, though they are made
    // after the frame's.
    panelBar->addSeparator();
    Label13 = named(new QLabel(QStringLiteral("Rotate ")), "Label13", panelBar);
    rotateSelector = named(new QComboBox, "rotateSelector", panelBar);
    for (const int degrees : kRotations)
        rotateSelector->addItem(QStringLiteral("%1°").arg(degrees), degrees);
    cbFlipHorizontal = named(new QCheckBox(QStringLiteral("Flip horizontally")), "cbFlipHorizontal", panelBar);
    cbFlipVertical = named(new QCheckBox(QStringLiteral("Flip vertically")), "cbFlipVertical", panelBar);

    const std::pair<QWidget*, const char*> tips[] = {
        {panelSelector,
            "The panel's size in pixels. The canvas shows it at the largest whole zoom that fits (View menu)."},
        {layoutSelector,
            "How the frame's pixels are laid out in its bytes: Monoslate's default, gfx for Adafruit GFX and "
            "GxEPD2 drawBitmap, xbm for u8g2 drawXBM, pages for SSD1306 and SH1106 memory."},
        {depthSelector,
            "Bits a pixel: one for black and white, two for four greys, packed or as two bit planes (\"_low\"). "
            "With red or yellow a frame is one bit a pixel in two planes."},
        {coloursSelector,
            "The panel's inks: black and white, or black, white and red or yellow, written as two planes (the "
            "accent's named \"_red\" or \"_yellow\")."},
        {targetSelector,
            "The library call the frame is for: it sets the layout, which bit is white and which the accent, and "
            "the language of the code, and the call that draws it shows under the code. monoslate is Monoslate's "
            "own arrays, laid out as the Layout popup says."},
        {cbOled,
            "The panel shines (OLED): a target's set bits are light. Unchecked, it reflects (e-paper): set bits are "
            "ink."},
        {rotateSelector, "Turn the picture clockwise before it is placed."},
        {cbFlipHorizontal, "Mirror the picture left to right, after any turn."},
        {cbFlipVertical, "Mirror the picture top to bottom, after any turn."},
    };
    for (const auto& [control, tip] : tips)
        control->setToolTip(QString::fromUtf8(tip));

    // What a screen reader calls each popup: its label, never its value.
    const std::pair<QWidget*, const char*> names[] = {
        {panelSelector, "Panel"},
        {layoutSelector, "Layout"},
        {depthSelector, "Depth"},
        {coloursSelector, "Colours"},
        {targetSelector, "Target"},
        {rotateSelector, "Rotate"},
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(QString::fromUtf8(name));
}

// Read from the controls at each call, so it is what they show now, while format() stays at what
// was last taken.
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
    // Found by value, so a size typed twice, or one a preset already has, gets no second row.
    const int row = panelSelector->findData(size);
    if (row >= 0)
        return row;
    // The new item takes the last row and pushes "Other size…" down: with 10 items it goes in at
    // row 9, the count becomes 11, and the row returned is 10 - 1 = 9. Callers block the popup's
    // signals first, since the insertion can move the current row.
    panelSelector->insertItem(otherSizeRow(), PanelLabel(size), size);
    return otherSizeRow() - 1;
}

bool PanelBar::takePanelChoice(int row)
{
    if (row != otherSizeRow())
        return true;
    // The popup already stands on "Other size…", so the size in force has to come from m_format.
    const QSize current(m_format.panel.width, m_format.panel.height);
    const std::optional<QSize> size = m_seams.askForPanelSize(m_window, current);
    const QSignalBlocker quiet(panelSelector);
    if (!size) {
        // Cancelled: the popup leaves "Other size…" for the size in force, so that takeFormat
        // finds a size there.
        panelSelector->setCurrentIndex(panelSelector->findData(current));
        return false;
    }
    panelSelector->setCurrentIndex(rowOf(*size));
    return true;
}

// The target's controls: the layout popup is the target's to set, and a
// library that drives one kind of display decides the OLED box.
void PanelBar::followTarget()
{
    // Empty when the target drives either kind of display, which leaves the box to the user.
    const std::optional<Display> only = OnlyDisplayOf(m_target.target);
    cbOled->setEnabled(!only);
    layoutSelector->setEnabled(m_target.target == Target::Monoslate);
    // The targets whose call cannot draw the frame's form are there to see,
    // not to choose: the arrow keys pass them, and their tip says why.
    auto* rows = qobject_cast<QStandardItemModel*>(targetSelector->model());
    // A popup's model is a QStandardItemModel unless it was given another; with another the cast
    // is null and no row is touched.
    for (int row = 0; rows && row < targetSelector->count(); ++row) {
        const auto target = static_cast<Target>(targetSelector->itemData(row).toInt());
        // Each target is tried on m_format with the one display it drives or, failing that, the
        // display in force. Only whether it succeeds and its error are used: the format it gives
        // is dropped.
        const Result<FrameFormat> drawn
            = FormatForTarget(target, OnlyDisplayOf(target).value_or(m_target.display), m_format);
        rows->item(row)->setEnabled(bool(drawn));
        // A refusal can list several things: each is put on a line of its own, broken after its
        // semicolon.
        rows->item(row)->setToolTip(ToQString(drawn ? LabelOf(target) : std::string_view(drawn.error()))
                                        .replace(QStringLiteral("; "), QStringLiteral(";\n")));
    }
}

// Asks the popup and not m_format, so it already holds for a choice that takeFormat has yet to
// accept.
bool PanelBar::hasAccent() const
{
    return coloursSelector->currentData().toInt() != int(Colours::BlackWhite);
}

Result<void> PanelBar::takeFormat(bool panelChanged)
{
    // Works on a copy, so that a refusal leaves m_format as it was.
    FrameFormat form = m_format;
    const QSize size = panelSelector->currentData().toSize();
    form.panel = {size.width(), size.height()};
    form.layout = Named<BitmapLayout>(ToUtf8(layoutSelector->currentData().toString())).value_or(kDefaultLayout);
    form.colours = static_cast<Colours>(coloursSelector->currentData().toInt());
    // Before the depth is read, because it can move the Depth popup to another row.
    followColours();
    const QPoint depth = depthSelector->currentData().toPoint();
    // An accent is one bit a pixel in two planes.
    form.depth = depth.x();
    // With red chosen the Depth popup is at (1, 1), which gives depth 1 in 2 planes; with black
    // and white the item's own planes hold.
    form.planes = hasAccent() ? 2 : depth.y();
    // This and the next field have no control here, and the copy may carry other values from a
    // format taken before.
    form.accentBit = AccentBit::One;
    form.wholeBytePartial = false;

    TargetChoice target{static_cast<Target>(targetSelector->currentData().toInt()), Display::EPaper};
    // Only a new panel moves the box by itself; otherwise the user's tick stays. The display is
    // worked out after this, so it sees the new tick.
    if (panelChanged) {
        const QSignalBlocker quiet(cbOled);
        cbOled->setChecked(DisplayOfPanel(form.panel) == Display::Oled);
    }
    // The one display a target drives wins over the box.
    target.display = OnlyDisplayOf(target.target).value_or(cbOled->isChecked() ? Display::Oled : Display::EPaper);
    const Result<FrameFormat> format = FormatForTarget(target.target, target.display, form);
    if (!format) {
        // m_format and m_target still hold the last accepted choice, so showing them undoes the
        // popups and the box alike.
        showQuietly(m_format, m_target);
        return Failure{format.error()};
    }
    // Both are stored before followTarget, which tries the targets on them.
    m_format = *format;
    m_target = target;
    {
        const QSignalBlocker quiet(cbOled);
        // The box may say otherwise when the target drives one display only.
        cbOled->setChecked(target.display == Display::Oled);
    }
    followTarget();
    return {};
}

// Shows a format and target on the popups, none of which says so.
void PanelBar::showQuietly(const FrameFormat& format, const TargetChoice& target)
{
    {
        const QSignalBlocker quietPanel(panelSelector);
        const QSignalBlocker quietLayout(layoutSelector);
        const QSignalBlocker quietColours(coloursSelector);
        const QSignalBlocker quietTarget(targetSelector);
        const QSignalBlocker quietOled(cbOled);
        // A size the popup lacks gets a row here, as when the user types it.
        panelSelector->setCurrentIndex(rowOf(QSize(format.panel.width, format.panel.height)));
        // A target's layout stays as the popup last showed Monoslate's own.
        if (target.target == Target::Monoslate)
            layoutSelector->setCurrentIndex(std::max(0, layoutSelector->findData(ToQString(NameOf(format.layout)))));
        // findData gives -1 for a value the popup lacks; the max turns that into the first row,
        // where -1 would leave the popup blank.
        coloursSelector->setCurrentIndex(std::max(0, coloursSelector->findData(int(format.colours))));
        targetSelector->setCurrentIndex(std::max(0, targetSelector->findData(int(target.target))));
        cbOled->setChecked(target.display == Display::Oled);
    }
    // Needs the colours shown above: it reads the popup to set and enable the depth.
    followColours();
    // With an accent followColours has already put the depth at row 0. With black and white it may
    // have brought back the remembered row, which the format's own depth now replaces.
    if (format.colours == Colours::BlackWhite) {
        const QSignalBlocker quietDepth(depthSelector);
        depthSelector->setCurrentIndex(std::max(0, depthSelector->findData(QPoint(format.depth, format.planes))));
    }
    m_target = target;
    followTarget();
}

bool PanelBar::show(const FrameFormat& format, const Turn& turn, const TargetChoice& target)
{
    showQuietly(format, target);
    {
        const QSignalBlocker quietRotation(rotateSelector);
        const QSignalBlocker quietMirror(cbFlipHorizontal);
        const QSignalBlocker quietFlip(cbFlipVertical);
        rotateSelector->setCurrentIndex(rotateSelector->findData(turn.rotation));
        cbFlipHorizontal->setChecked(turn.mirror);
        cbFlipVertical->setChecked(turn.flip);
    }
    // Compared before m_format is replaced. Only the format counts: a new turn or target alone
    // returns false.
    if (format == m_format)
        return false;
    m_format = format;
    return true;
}

// The depth shown is the one in force: one bit (in two planes) with an
// accent; the depth chosen before comes back with black and white.
void PanelBar::followColours()
{
    // The Depth popup's enabled state remembers whether an accent was in force, so the test is
    // true only on a change between the two. From row 2, red stores 2 and shows row 0; yellow then
    // changes nothing, so the 0 is not stored over the 2; black and white brings back row 2.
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

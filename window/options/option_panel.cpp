/*
 * Creates the conversion and text-stamp controls and translates between them and a
 * ConversionSettings. The constructor sets them from default settings; later settings() reads the
 * same controls that show() writes, so an option added to one belongs in the other. Enumeration
 * popups carry each value as item data, while radio groups use the button's position as its id.
 * Showing settings blocks the controls' signals, so the slider value labels are refreshed by hand
 * afterwards. They follow the user's dragging only once showValuesOfSliders has been called.
 */
#include "options/option_panel.h"

#include "canvas/dropped_text.h"
#include "dither/dither.h"
#include "layout/designed_layout.h"
#include "qt_bridge.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace monoslate {

namespace {

// Labels take the theme's text colour: fixed black would vanish on a dark
// window.
QLabel* makeLabel(const QString& caption, bool bold = false)
{
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        // font() gives a copy to change, so it has to be set again to take effect.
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

// A column of radio buttons, each read out with the group's name before its
// own ("Font colour: Black").
QWidget* makeRadioGroup(const QString& name, const QStringList& captions)
{
    auto* group = new QWidget;
    group->setAccessibleName(name);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The group object is a direct child of the widget, which is how Buttons() finds it again.
    auto* buttons = new QButtonGroup(group);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i]);
        button->setAccessibleName(QStringLiteral("%1: %2").arg(name, captions[i]));
        layout->addWidget(button);
        // The id is the caption's place in the list, from 0, and is what SelectedIndex returns.
        buttons->addButton(button, i);
    }
    // One button is checked from the start, so the selected index is not -1. The list needs at
    // least one caption, or there is no button 0.
    buttons->button(0)->setChecked(true);
    return group;
}

QSlider* makeSlider(int min, int max, int value, int step, int page)
{
    auto* slider = new QSlider(Qt::Horizontal);
    // The range comes before the value: a new slider runs from 0 to 99, and would cut a value of
    // 100 to 99.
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

// A popup of an enumeration's values, by their labels.
template <typename E>
QComboBox* makeNamedPopup(E selected)
{
    auto* popup = new QComboBox;
    // The value travels as item data, so the order of the rows and the wording of the labels can
    // change without touching what is read back.
    for (const E value : kValues<E>)
        popup->addItem(ToQString(LabelOf(value)), int(value));
    popup->setCurrentIndex(popup->findData(int(selected)));
    return popup;
}

// Chooses the row that holds the value, wherever it stands. A value without a row gives -1, which
// leaves the popup with nothing chosen.
template <typename E>
void select(QComboBox* popup, E value)
{
    popup->setCurrentIndex(popup->findData(int(value)));
}

// The reverse of select. With no row chosen the data is empty and reads as 0, so the result is the
// enumerator numbered 0.
template <typename E>
E selected(const QComboBox* popup)
{
    return static_cast<E>(popup->currentData().toInt());
}

// Puts a plus before positive values only: 5 gives "+5", 0 gives "0" and -5 gives "-5".
QString signedText(int v)
{
    return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v);
}

} // namespace

OptionPanel::OptionPanel()
{
    // Each control gets its design-time values, the settings' defaults,
    // before any handler is attached.
    const ConversionSettings defaults;
    SliderBW = makeSlider(kMinThreshold, kMaxThreshold, defaults.threshold, 1, 20);
    Label2 = makeLabel(QStringLiteral("B/W Threshold:"));
    cbCenter = new QCheckBox(QStringLiteral("center"));
    cbCenter->setChecked(defaults.centre);
    Label3 = makeLabel(QStringLiteral("Text Size:"));
    // The last argument is a row, not a size: row 1 is 12 here, and Courier in the font popup.
    fontSizeSelector = makePopup({"9", "12", "14", "18", "24", "36"}, 1);
    Label4 = makeLabel(QStringLiteral("Font:"));
    fontSelector = makePopup({"Monaco", "Courier", "Times"}, 1);
    rbColour = makeRadioGroup(QStringLiteral("Font colour"), {"Black", "White"});
    Label5 = makeLabel(QStringLiteral("Font colour:"), true);
    QStringList backgrounds;
    // Button ids follow this loop, while the code that checks and reads the group uses the
    // enumerator's number. kValues<Background> therefore has to list the values in numeric order
    // from 0.
    for (const Background b : kValues<Background>)
        backgrounds << ToQString(LabelOf(b));
    rbBGColour = makeRadioGroup(QStringLiteral("Background colour"), backgrounds);
    Buttons(rbBGColour)->button(int(defaults.background))->setChecked(true);
    Label6 = makeLabel(QStringLiteral("Background colour:"), true);
    SliderZoom = makeSlider(kMinZoomPercent, kMaxZoomPercent, defaults.zoomPercent, 10, 20);
    Label7 = makeLabel(QStringLiteral("Zoom"));
    // Dithering and tone.
    Label8 = makeLabel(QStringLiteral("Dither"));
    ditherSelector = makeNamedPopup(defaults.dither);
    cbSerpentine = new QCheckBox(QStringLiteral("Serpentine"));
    cbSerpentine->setChecked(defaults.serpentine);
    cbInvert = new QCheckBox(QStringLiteral("Invert"));
    cbInvert->setChecked(defaults.invert);
    Label9 = makeLabel(QStringLiteral("Brightness"));
    SliderBrightness = makeSlider(kMinTone, kMaxTone, defaults.brightness, 1, 10);
    Label10 = makeLabel(QStringLiteral("Contrast"));
    SliderContrast = makeSlider(kMinTone, kMaxTone, defaults.contrast, 1, 10);
    Label11 = makeLabel(QStringLiteral("Gamma"));
    gammaSelector = makeNamedPopup(defaults.gamma);
    pbAutoThreshold = new QPushButton(QStringLiteral("Auto Threshold"));
    pbAutoThreshold->setEnabled(false); // until a picture arrives
    // Each slider's value, beside it.
    SliderBWValue = makeValueLabel(QString::number(kMaxThreshold));
    SliderZoomValue = makeValueLabel(QStringLiteral("%1%").arg(kMaxZoomPercent));
    SliderBrightnessValue = makeValueLabel(signedText(kMaxTone));
    SliderContrastValue = makeValueLabel(signedText(kMaxTone));
    // No slider is connected yet, so the labels get their first texts by this call.
    showSliderValues();

    const std::pair<QWidget*, QString> tips[] = {
        {SliderBW,
            QStringLiteral("Black-and-white threshold: a pixel whose grey is above it becomes white. When dithering, "
                           "higher is darker and %1 keeps the picture's tones.")
                .arg(kNeutralThreshold)},
        {cbCenter, "Centre the picture on the frame."},
        {fontSizeSelector, "The size of text dropped on the canvas."},
        {fontSelector, "The font of text dropped on the canvas."},
        {rbColour, "The colour of text dropped on the canvas."},
        {rbBGColour, "The colour around the picture when it does not fill the frame."},
        {SliderZoom,
            "The picture's size on the frame: at 100% a picture larger than the frame is shrunk to fit it, and a "
            "smaller one keeps its own size; other values scale that."},
        {ditherSelector,
            "How grey becomes black and white: a threshold alone, error diffusion, an ordered "
            "pattern, or direct binary search, which looks best on photos and takes longest."},
        {cbSerpentine, "Error diffusion runs every other row from right to left, which avoids diagonal streaks."},
        {cbInvert, "Swap black and white, for displays whose controller takes 1 as black."},
        {SliderBrightness, "Brightness, -100 to +100."},
        {SliderContrast, "Contrast, -100 to +100."},
        {gammaSelector,
            "How a grey becomes a share of white dots when dithering. Perceptual suits most photos; "
            "Linear light is physically exact but loses dark detail; sRGB levels makes mid-tones lighter."},
        {pbAutoThreshold, "Set the threshold that best parts the picture's dark and light tones (Otsu's method)."},
    };
    // The two radio groups take their tip on the containing widget; Qt passes a tooltip request up
    // from a button that has none.
    for (const auto& [control, tip] : tips)
        control->setToolTip(tip);

    // What a screen reader calls each control: its label, never its value.
    const std::pair<QWidget*, const char*> names[] = {
        {SliderBW, "Threshold"},
        {SliderZoom, "Zoom"},
        {SliderBrightness, "Brightness"},
        {SliderContrast, "Contrast"},
        {fontSizeSelector, "Text size"},
        {fontSelector, "Font"},
        {ditherSelector, "Dither"},
        {gammaSelector, "Gamma"},
    };
    // Check boxes and the button are read out by their own text, and the radio groups were named
    // when they were made, so the table leaves them out.
    for (const auto& [control, name] : names)
        control->setAccessibleName(QString::fromUtf8(name));
}

// Meant to be called once, as each call adds another set of connections. A move of one slider
// refreshes all four labels.
void OptionPanel::showValuesOfSliders()
{
    for (QSlider* slider : {SliderBW, SliderZoom, SliderBrightness, SliderContrast})
        connect(slider, &QSlider::valueChanged, this, &OptionPanel::showSliderValues);
}

void OptionPanel::showSliderValues()
{
    SliderBWValue->setText(QString::number(SliderBW->value()));
    SliderZoomValue->setText(QStringLiteral("%1%").arg(SliderZoom->value()));
    SliderBrightnessValue->setText(signedText(SliderBrightness->value()));
    SliderContrastValue->setText(signedText(SliderContrast->value()));
}

// Takes a snapshot of the controls. The format and the turn have no control here, so they pass
// through from the caller unchanged.
ConversionSettings OptionPanel::settings(const FrameFormat& format, const Turn& turn) const
{
    ConversionSettings s;
    s.threshold = SliderBW->value();
    s.zoomPercent = SliderZoom->value();
    s.centre = cbCenter->isChecked();
    // Works because a button's id equals the number of its Background value.
    s.background = Background(SelectedIndex(rbBGColour));
    s.dither = selected<Dither>(ditherSelector);
    s.serpentine = cbSerpentine->isChecked();
    s.gamma = selected<Gamma>(gammaSelector);
    s.brightness = SliderBrightness->value();
    s.contrast = SliderContrast->value();
    s.invert = cbInvert->isChecked();
    s.format = format;
    s.turn = turn;
    return s;
}

// Values outside a slider's range are cut to its ends, so settings() may then return the limit
// instead of the value shown. The background has to be one of the listed values, because its
// number picks the button.
void OptionPanel::show(const ConversionSettings& s)
{
    // The button group sends signals of its own, so it is blocked as well as its widget. The
    // single radio buttons are not blocked: a handler for the background has to listen to the
    // group to stay quiet here.
    const QList<QObject*> options{SliderBW, SliderZoom, cbCenter, rbBGColour, Buttons(rbBGColour), ditherSelector,
        cbSerpentine, gammaSelector, SliderBrightness, SliderContrast, cbInvert};
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QObject* option : options)
        quiet.push_back(std::make_unique<QSignalBlocker>(option));
    SliderBW->setValue(s.threshold);
    SliderZoom->setValue(s.zoomPercent);
    cbCenter->setChecked(s.centre);
    Buttons(rbBGColour)->button(int(s.background))->setChecked(true);
    select(ditherSelector, s.dither);
    cbSerpentine->setChecked(s.serpentine);
    select(gammaSelector, s.gamma);
    SliderBrightness->setValue(s.brightness);
    SliderContrast->setValue(s.contrast);
    cbInvert->setChecked(s.invert);
    // Lifts all the blocks at once. The labels heard nothing while the sliders were blocked, so
    // they are brought up to date next.
    quiet.clear();
    showSliderValues();
}

QString OptionPanel::allowSearch(bool allowed)
{
    auto* modes = qobject_cast<QStandardItemModel*>(ditherSelector->model());
    // The row is looked up by value, and a missing model or row simply skips the change.
    if (QStandardItem* search
        = modes ? modes->item(ditherSelector->findData(int(Dither::DirectBinarySearch))) : nullptr)
        search->setEnabled(allowed);
    // Disabling a row does not unselect it, so a search already chosen has to be replaced below.
    // In the other cases nothing changed and the text is empty.
    if (allowed || selected<Dither>(ditherSelector) != Dither::DirectBinarySearch)
        return {};
    // No signal reports the replacement; the returned message is the caller's only notice that the
    // mode is now kDbsStart.
    const QSignalBlocker quiet(ditherSelector);
    select(ditherSelector, kDbsStart);
    return QStringLiteral("Direct binary search makes black and white or four greys: %1 dithers the accent")
        .arg(ToQString(LabelOf(kDbsStart)));
}

QFont OptionPanel::stampFont() const
{
    // The size is the popup's text read as a number, so "12" becomes 12.0 and each row of that
    // popup has to be numeric.
    return FontForName(fontSelector->currentText(), fontSizeSelector->currentText().toFloat());
}

QColor OptionPanel::stampColour() const
{
    // Follows the order of the captions given in the constructor: 0 is Black and 1 is White.
    return SelectedIndex(rbColour) == 1 ? Qt::white : Qt::black;
}

// Gives -1 when no button is checked. The widget has to come from makeRadioGroup, since the group
// is used without a null test.
int OptionPanel::SelectedIndex(const QWidget* radioGroup)
{
    return Buttons(radioGroup)->checkedId();
}

QButtonGroup* OptionPanel::Buttons(const QWidget* radioGroup)
{
    // Looks at direct children only, and gives null for a widget that holds no button group.
    return radioGroup->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace monoslate

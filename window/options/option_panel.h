#pragma once

#include "values/settings.h"

#include <QColor>
#include <QFont>
#include <QObject>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace monoslate {

// The option controls: threshold, zoom, centring, background, dithering and
// tone, and the font, size and colour of stamped text. It makes them; the
// window places them. It reads and shows the settings they stand for, and
// showing fires no signal: only the user's changes reach the handlers.
class OptionPanel : public QObject {
    Q_OBJECT
public:
    OptionPanel();

    // The settings the controls show, for a frame of `format` with the
    // picture turned as `turn` says.
    ConversionSettings settings(const FrameFormat& format, const Turn& turn) const;
    // Shows a conversion's settings (all but the format and the turn),
    // quietly.
    void show(const ConversionSettings& settings);
    // Direct binary search makes no frame with an accent: with one, it
    // cannot be chosen, and a frame that used it takes the mode the search
    // starts from. Says so when the mode changed.
    QString allowSearch(bool allowed);

    // From now on each slider's value label follows its slider.
    void showValuesOfSliders();

    // How stamped text looks: the chosen font at the chosen size, and its
    // colour.
    QFont stampFont() const;
    QColor stampColour() const;

    // The selected button of a radio group, from 0, and its buttons.
    static int SelectedIndex(const QWidget* radioGroup);
    static QButtonGroup* Buttons(const QWidget* radioGroup);

    // The controls, in creation order.
    QSlider* SliderBW = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* cbCenter = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* fontSizeSelector = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* fontSelector = nullptr;
    QWidget* rbColour = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* rbBGColour = nullptr;
    QLabel* Label6 = nullptr;
    QSlider* SliderZoom = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ditherSelector = nullptr;
    QCheckBox* cbSerpentine = nullptr;
    QCheckBox* cbInvert = nullptr;
    QLabel* Label9 = nullptr;
    QSlider* SliderBrightness = nullptr;
    QLabel* Label10 = nullptr;
    QSlider* SliderContrast = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* gammaSelector = nullptr;
    QPushButton* pbAutoThreshold = nullptr;
    QLabel* SliderBWValue = nullptr;
    QLabel* SliderZoomValue = nullptr;
    QLabel* SliderBrightnessValue = nullptr;
    QLabel* SliderContrastValue = nullptr;

private:
    void showSliderValues();
};

} // namespace monoslate

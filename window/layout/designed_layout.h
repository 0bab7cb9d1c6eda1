#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace monoslate {

// The property that holds a control's widest text, which its place must
// hold: a slider's value ("192"), the Image popup's longest usual name.
inline constexpr const char* kWidestText = "widestText";

// The window's controls where they were designed to stand, laid out again
// for the font in use, the canvas's size and the area's (LayOutControls).
class DesignedLayout {
public:
    explicit DesignedLayout(QWidget* area) : m_area(area) {}
    QWidget* area() const { return m_area; }

    // Whether a control's text decides how large it must be; the canvas's
    // does not.
    enum class Sized { ByText, AsDesigned };
    // Puts a control on the area under its name, where it was designed to
    // stand. Controls are put in creation order, which is their focus order.
    template <typename Control>
    Control* place(Control* control, const char* name, QRect design, Sized sized = Sized::ByText)
    {
        add(control, name, design, sized);
        return control;
    }
    // Lays the controls out in the area; its least size follows.
    void layOut();

private:
    struct Spot {
        QWidget* control;
        QRect design;
        Sized sized;
    };
    void add(QWidget* control, const char* name, QRect design, Sized sized);

    QWidget* m_area;
    std::vector<Spot> m_spots;
};

// The mouse wheel turns a slider or popup only once it has the focus, so
// scrolling past one changes nothing.
void TurnOnlyWithFocus(QWidget* control);

} // namespace monoslate

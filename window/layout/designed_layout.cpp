#include "layout/designed_layout.h"

#include "layout/control_layout.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QStyleOptionComboBox>

namespace monoslate {

namespace {

// What a control needs in the font in use: a label, check box, radio button
// or button its whole text; a slider's value its widest; a popup of fixed
// rows its widest row, and any popup its text's height; a slider a pixel of
// length for every two steps.
QSize textNeed(const QWidget* control)
{
    if (auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return {(slider->maximum() - slider->minimum() + 1) / 2, 0};
    const QFontMetrics metrics = control->fontMetrics();
    const QVariant widest = control->property(kWidestText);
    if (auto* popup = qobject_cast<const QComboBox*>(control)) {
        if (!widest.isValid())
            return {popup->sizeHint().width(), metrics.height() + 4};
        // A popup whose rows grow as they come holds its widest usual text.
        QStyleOptionComboBox option;
        option.initFrom(popup);
        const QSize text(metrics.horizontalAdvance(widest.toString()), metrics.height());
        return {
            popup->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, popup).width(), metrics.height() + 4};
    }
    if (widest.isValid())
        return {metrics.horizontalAdvance(widest.toString()), metrics.height()};
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control)
        || control->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
        return control->sizeHint();
    return {};
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        if (auto* control = qobject_cast<QWidget*>(watched); control && !control->hasFocus()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void DesignedLayout::add(QWidget* control, const char* name, QRect design, Sized sized)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setParent(m_area);
    control->setGeometry(design);
    m_spots.push_back({control, design, sized});
}

void DesignedLayout::layOut()
{
    QHash<QString, ControlSpot> spots;
    for (const Spot& spot : m_spots)
        spots.insert(
            spot.control->objectName(), {spot.design, spot.sized == Sized::ByText ? textNeed(spot.control) : QSize()});
    const ControlLayout layout = LayOutControls(spots, m_area->size());
    m_area->setMinimumSize(layout.minimumArea);
    for (const Spot& spot : m_spots)
        spot.control->setGeometry(layout.rects.value(spot.control->objectName(), spot.design));
    // The canvas's line is drawn round where the canvas is now.
    m_area->update();
}

void TurnOnlyWithFocus(QWidget* control)
{
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

} // namespace monoslate

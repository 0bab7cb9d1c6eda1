#pragma once

#include "values/frame_format.h"
#include "values/result.h"
#include "values/target.h"
#include "values/turn.h"
#include "window_seams.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QMainWindow;
class QToolBar;

namespace monoslate {

// The bars above the canvas: the panel's size, whether it is an OLED, and
// its bitmap layout, how the picture is turned before it is placed, and on a
// line of its own the frame's depth and colours and the library call it is
// for (its target). It keeps the format they stand for: the form the popups
// choose, laid out as the target sets for the kind of display, or as the
// Layout popup says for Monoslate's own.
class PanelBar : public QObject {
    Q_OBJECT
public:
    // Adds the bars to `window`, which owns them and this.
    PanelBar(QMainWindow* window, WindowSeams& seams);

    // The format the bars stand for; the turn they show; the target and
    // display.
    const FrameFormat& format() const { return m_format; }
    Turn turn() const;
    const TargetChoice& target() const { return m_target; }

    // Follows a choice in the Panel popup: "Other size…" asks for a size
    // and adds it to the popup. Returns whether the panel changed (not when
    // the question was cancelled).
    bool takePanelChoice(int row);
    // Takes the format the bars now show. With an accent the depth is one
    // bit in two planes: the depth chosen before comes back with black and
    // white. A new panel size brings its kind of display (an OLED preset's
    // is an OLED), unless the target drives one kind only. A form the target
    // cannot draw is refused: the bars go back to the format taken before,
    // and the failure says which targets can.
    Result<void> takeFormat(bool panelChanged = false);
    // Shows a converted image's format, turn and target, quietly. Returns
    // whether the format is another than the one taken before.
    bool show(const FrameFormat& format, const Turn& turn, const TargetChoice& target);
    // Whether the colours chosen have an accent.
    bool hasAccent() const;

    QLabel* Label12 = nullptr;
    QComboBox* panelSelector = nullptr;
    QComboBox* layoutSelector = nullptr;
    QLabel* Label14 = nullptr;
    QComboBox* depthSelector = nullptr;
    QLabel* Label15 = nullptr;
    QComboBox* coloursSelector = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* targetSelector = nullptr;
    QCheckBox* cbOled = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* rotateSelector = nullptr;
    QCheckBox* cbFlipHorizontal = nullptr;
    QCheckBox* cbFlipVertical = nullptr;
    QToolBar* panelBar = nullptr;
    QToolBar* frameBar = nullptr;

private:
    void followColours();
    void followTarget();
    void showQuietly(const FrameFormat& format, const TargetChoice& target);
    int otherSizeRow() const;
    int rowOf(QSize size);

    QMainWindow* m_window;
    WindowSeams& m_seams;
    FrameFormat m_format;
    TargetChoice m_target;
    int m_depthBeforeAccent = 0; // the Depth popup's row while an accent is chosen
};

} // namespace monoslate

#pragma once

#include "values/animation.h"

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QSlider;
class QTimer;
class QToolButton;

namespace monoslate {

// An animated picture's frames under the canvas: a strip of small pictures
// of them, a slider through them, Play, and which frame is shown for how
// long. Hidden for a still picture. Choosing a frame (a click, the slider,
// or Play's turn) comes out as frameChosen; the window converts it.
class AnimationStrip : public QWidget {
    Q_OBJECT
public:
    explicit AnimationStrip(QWidget* parent = nullptr);

    // The animation to show (none: a still picture, and the strip hides),
    // frame `frame` chosen. The same animation again only moves the choice.
    void show(std::shared_ptr<const Animation> animation, int frame);
    int frame() const;
    bool isPlaying() const;
    // Plays from the frame shown, or stops.
    void setPlaying(bool playing);

    QListWidget* frames() const { return m_frames; }
    QSlider* slider() const { return m_slider; }
    QToolButton* playButton() const { return m_play; }
    QLabel* shownLabel() const { return m_shown; }

signals:
    void frameChosen(int frame);

private:
    void choose(int frame);
    void showChoice(int frame);
    void playOn();

    std::shared_ptr<const Animation> m_animation;
    QListWidget* m_frames;
    QSlider* m_slider;
    QToolButton* m_play;
    QLabel* m_shown;
    QTimer* m_timer;
};

} // namespace monoslate

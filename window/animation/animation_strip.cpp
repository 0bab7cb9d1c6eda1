/*
 * Fills a row of thumbnails from the frames of an animation and keeps the list, the slider and the
 * label on one current frame. A click, a slider move or a timer turn passes through choose(),
 * which updates the controls with their signals blocked and then emits frameChosen. The slider's
 * value is the only record of the current frame, so showChoice() has to run before anything reads
 * frame(). Playing is a chain of single timer shots, each lasting the delay of the frame on show.
 */
#include "animation/animation_strip.h"

#include "qt_bridge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace monoslate {

namespace {

// The frames' small pictures: this tall, at most this wide, a line round
// each and a gap between them.
constexpr int kThumbHeight = 28;
constexpr int kThumbMaxWidth = 56;
constexpr int kThumbGap = 3;

// Fits the picture into 56 by 28 with its proportions kept, enlarging small ones too: 200 by 50
// becomes 56 by 14, and 58 by 16 with the line.
QIcon thumbnailOf(const SourcePicture& picture)
{
    const QImage image = ToQImage(*picture.pixels, QImage::Format_ARGB32_Premultiplied);
    QImage small = image.scaled(QSize(kThumbMaxWidth, kThumbHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Transparent parts on white, and a line round the frame.
    QImage framed(small.size() + QSize(2, 2), QImage::Format_RGB32);
    framed.fill(Qt::darkGray);
    QPainter painter(&framed);
    // Starts one pixel in, so the grey fill stays visible as the line on all four sides.
    painter.fillRect(QRect(QPoint(1, 1), small.size()), Qt::white);
    painter.drawImage(1, 1, small);
    painter.end();
    return QIcon(QPixmap::fromImage(framed));
}

} // namespace

AnimationStrip::AnimationStrip(QWidget* parent)
    : QWidget(parent), m_frames(new QListWidget(this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_play(new QToolButton(this)), m_shown(new QLabel(this)), m_timer(new QTimer(this))
{
    m_frames->setViewMode(QListView::IconMode);
    m_frames->setFlow(QListView::LeftToRight);
    m_frames->setWrapping(false);
    m_frames->setMovement(QListView::Static);
    // The extra two pixels hold the line that thumbnailOf() adds, so icons are not scaled down
    // again.
    m_frames->setIconSize(QSize(kThumbMaxWidth, kThumbHeight) + QSize(2, 2));
    m_frames->setSpacing(kThumbGap);
    m_frames->setUniformItemSizes(true);
    // The strip follows the frame chosen; the wheel scrolls it too.
    m_frames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frames->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a frame width of 1 this comes to 28 + 2 + 6 + 2 + 4 = 42 pixels.
    m_frames->setFixedHeight(kThumbHeight + 2 + 2 * kThumbGap + 2 * m_frames->frameWidth() + 4);
    m_frames->setAccessibleName(QStringLiteral("Animation frames"));
    m_frames->setToolTip(QStringLiteral("The animation's frames: choose one to convert it"));
    m_slider->setMinimum(0);
    m_slider->setAccessibleName(QStringLiteral("Frame"));
    m_slider->setToolTip(QStringLiteral("The frame converted; Save and Copy Code write every frame as one table"));
    // As wide for Pause as for Play, so that nothing moves as it plays.
    m_play->setText(QStringLiteral("Pause"));
    m_play->setMinimumWidth(m_play->sizeHint().width());
    m_play->setText(QStringLiteral("Play"));
    m_play->setCheckable(true);
    m_play->setAccessibleName(QStringLiteral("Play"));
    m_play->setToolTip(QStringLiteral("Play the animation, converting each frame as it is shown"));
    m_shown->setAccessibleName(QStringLiteral("Frame shown"));
    // Frames can differ in delay, so playOn() starts the timer anew for each one.
    m_timer->setSingleShot(true);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(m_play);
    controls->addWidget(m_slider, 1);
    controls->addWidget(m_shown);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_frames);
    column->addLayout(controls);

    // Tab goes from the frames to Play and then the slider, as they stand.
    setTabOrder(m_frames, m_play);
    setTabOrder(m_play, m_slider);
    // The list reports row -1 when it has no current item, which is no frame to choose.
    connect(m_frames, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            choose(row);
    });
    connect(m_slider, &QSlider::valueChanged, this, &AnimationStrip::choose);
    connect(m_play, &QToolButton::toggled, this, &AnimationStrip::setPlaying);
    connect(m_timer, &QTimer::timeout, this, &AnimationStrip::playOn);
    // An explicitly hidden child stays hidden when its parent is shown, until show() brings an
    // animation.
    hide();
}

void AnimationStrip::show(std::shared_ptr<const Animation> animation, int frame)
{
    if (!animation) {
        setPlaying(false);
        // Dropped before the list is cleared, so a row change raised by the clearing finds no
        // animation in choose().
        m_animation.reset();
        m_frames->clear();
        hide();
        return;
    }
    // Compares pointers, not contents: an equal animation in another object rebuilds the
    // thumbnails and stops playing.
    if (animation != m_animation) {
        setPlaying(false);
        m_animation = std::move(animation);
        const QSignalBlocker quiet(m_frames);
        m_frames->clear();
        for (std::size_t i = 0; i < m_animation->frames.size(); ++i) {
            auto* item = new QListWidgetItem(thumbnailOf(m_animation->frames[i].picture), QString(), m_frames);
            item->setToolTip(QStringLiteral("Frame %1").arg(i + 1));
            item->setData(Qt::AccessibleTextRole, QStringLiteral("Frame %1").arg(i + 1));
        }
        // A lower maximum can pull the value down, say from 9 to 3 for four frames, and that
        // change must not come out as a choice.
        const QSignalBlocker quietSlider(m_slider);
        m_slider->setMaximum(int(m_animation->frames.size()) - 1);
    }
    showChoice(frame);
    // The two-argument show() hides QWidget's own by name, hence setVisible().
    setVisible(true);
}

int AnimationStrip::frame() const
{
    return m_slider->value();
}

bool AnimationStrip::isPlaying() const
{
    // The single-shot timer is already inactive while playOn() emits frameChosen; the checked
    // button keeps the answer true then.
    return m_timer->isActive() || m_play->isChecked();
}

void AnimationStrip::setPlaying(bool playing)
{
    {
        // Without the blocker, setChecked() would emit toggled and enter this method again.
        const QSignalBlocker quiet(m_play);
        // With no animation the button springs back unchecked, so the code past the early return
        // can rely on having one.
        m_play->setChecked(playing && m_animation);
        m_play->setText(m_play->isChecked() ? QStringLiteral("Pause") : QStringLiteral("Play"));
    }
    if (!m_play->isChecked()) {
        m_timer->stop();
        return;
    }
    // Starting a running timer restarts it, so the current frame gets its full delay.
    m_timer->start(m_animation->frames[std::size_t(frame())].delayMs);
}

// The frame after the one shown, in its turn; after the last, the first.
void AnimationStrip::playOn()
{
    if (!m_animation)
        return;
    // Of 5 frames, 4 is followed by (4 + 1) % 5 = 0.
    const int next = (frame() + 1) % int(m_animation->frames.size());
    choose(next);
    m_timer->start(m_animation->frames[std::size_t(next)].delayMs);
}

void AnimationStrip::choose(int frame)
{
    if (!m_animation)
        return;
    showChoice(frame);
    // Emitted after the controls have moved, so a receiver that calls frame() gets the new frame.
    emit frameChosen(frame);
}

void AnimationStrip::showChoice(int frame)
{
    const int count = int(m_animation->frames.size());
    // Of 5 frames, 7 becomes 4 and -1 becomes 0.
    frame = std::clamp(frame, 0, count - 1);
    // Both controls lead back to choose(); blocked, they can be set here without emitting
    // frameChosen, which lets show() move the choice silently.
    const QSignalBlocker quietSlider(m_slider);
    const QSignalBlocker quietFrames(m_frames);
    m_slider->setValue(frame);
    m_frames->setCurrentRow(frame);
    m_frames->scrollToItem(m_frames->item(frame));
    QString shown = QStringLiteral("Frame %1 of %2, %3 ms")
                        .arg(frame + 1)
                        .arg(count)
                        .arg(m_animation->frames[std::size_t(frame)].delayMs);
    if (m_animation->cut)
        shown += QStringLiteral(" (the first %1 read)").arg(count);
    m_shown->setText(shown);
}

} // namespace monoslate

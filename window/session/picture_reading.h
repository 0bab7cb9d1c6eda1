#pragma once

#include "session/picture_reader.h"
#include "window_seams.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace monoslate {

// Pictures read beside the window's thread in batches (a drop, Open, the
// command line), in order: the window keeps repainting and taking input, the
// status line says what is being read, and stop() drops the rest. The busy
// cursor shows once a batch has taken long enough to notice (at once, for a
// wait of zero), and never flickers for a quick one. What could not be read
// is named when the batch ends.
class PictureReading : public QObject {
    Q_OBJECT
public:
    explicit PictureReading(WindowSeams& seams);

    using Then = std::function<void(SourcePicture)>;
    // Reads `what` (as the status line names it); `then` gets the picture on
    // the window's thread. A picture that cannot be read is named as
    // `refused` and the reason.
    void read(const QString& what, PictureReader::Read read, const QString& refused, Then then);
    // Whether pictures are being read.
    bool isReading() const { return m_reader.pending() > 0; }
    // Drops the reads not yet done and says how far the batch got.
    void stop();

signals:
    void status(const QString& text);
    void readingChanged(bool reading);

private:
    void showReading();
    void batchDone();

    WindowSeams& m_seams;
    PictureReader m_reader;
    // The reads of one batch: how many, how many done, what each is of,
    // what was refused.
    struct Batch {
        int asked = 0;
        int done = 0;
        QStringList names;
        QStringList refusals;
        bool busyShown = false;
    } m_batch;
};

} // namespace monoslate

/*
 * Runs picture reads in batches and keeps the status line and the busy cursor in step with them.
 * read() opens a batch when the last one is through, counts the read in m_batch and queues it. Its
 * callback counts the read done, passes on a good picture or notes the refusal, and calls
 * batchDone() once the two counts meet. stop() ends a batch early through the same batchDone().
 */
#include "session/picture_reading.h"

#include "qt_bridge.h"

#include <QTimer>

namespace monoslate {

PictureReading::PictureReading(WindowSeams& seams) : m_seams(seams) {}

void PictureReading::read(const QString& what, PictureReader::Read read, const QString& refused, Then then)
{
    if (m_batch.asked == m_batch.done) {
        m_batch = {};
        emit readingChanged(true);
        if (m_seams.busyAfter.count() <= 0) {
            m_seams.setBusy(m_batch.busyShown = true);
        } else {
            // If the reads are through before the timer fires, the check inside leaves the cursor
            // alone.
            QTimer::singleShot(m_seams.busyAfter, this, [this] {
                if (isReading() && !m_batch.busyShown)
                    m_seams.setBusy(m_batch.busyShown = true);
            });
        }
    }
    ++m_batch.asked;
    m_batch.names << what;
    m_reader.enqueue(std::move(read), [this, refused, then = std::move(then)](Result<SourcePicture> result) {
        ++m_batch.done;
        if (result)
            then(std::move(*result));
        else
            m_batch.refusals << refused + u' ' + ToQString(result.error());
        if (m_batch.done == m_batch.asked)
            batchDone();
        else
            showReading();
    });
    showReading();
}

// "Reading photo.jpg… (3 of 34; Esc stops)".
void PictureReading::showReading()
{
    if (m_batch.done == m_batch.asked)
        return;
    const QString count
        = m_batch.asked > 1 ? QStringLiteral("%1 of %2; ").arg(m_batch.done + 1).arg(m_batch.asked) : QString();
    // With 1 of 5 reads done the second is under way: the count says 2 of 5, and its name stands
    // at index 1, since names are added in the order asked.
    emit status(QStringLiteral("Reading %1… (%2Esc stops)").arg(m_batch.names.value(m_batch.done), count));
}

void PictureReading::batchDone()
{
    emit readingChanged(false);
    if (m_batch.busyShown)
        m_seams.setBusy(false);
    // Every refusal stays in view, after the last conversion's news, and
    // how many of a batch did convert.
    if (!m_batch.refusals.isEmpty()) {
        const qsizetype converted = m_batch.asked - m_batch.refusals.size();
        emit status(
            (m_batch.asked > 1 ? QStringLiteral("%1 of %2 converted; ").arg(converted).arg(m_batch.asked) : QString())
            + m_batch.refusals.join(QStringLiteral("; ")));
    }
    m_batch = {};
}

void PictureReading::stop()
{
    if (!isReading())
        return;
    // batchDone() empties m_batch, so the counts and the refusals are copied out before it runs.
    const int done = m_batch.done, asked = m_batch.asked;
    m_reader.cancel();
    const QStringList refusals = m_batch.refusals;
    batchDone();
    emit status(QStringLiteral("Stopped reading: %1 of %2 read").arg(done).arg(asked)
        + (refusals.isEmpty() ? QString() : QStringLiteral("; ") + refusals.join(QStringLiteral("; "))));
}

} // namespace monoslate

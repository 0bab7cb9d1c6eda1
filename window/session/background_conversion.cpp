/*
 * Runs conversions on one worker thread, which sleeps until start leaves a job in m_next. A new
 * job replaces a waiting one and raises m_cancel for the one under way. The result is posted back
 * to this object's thread, where its number decides whether it is still wanted.
 */
#include "session/background_conversion.h"

#include <memory>

namespace monoslate {

// The worker uses the other members at once, so m_worker has to stay declared after them.
BackgroundConversion::BackgroundConversion() : m_worker([this] { run(); }) {}

BackgroundConversion::~BackgroundConversion()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_next.reset();
        m_cancel = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void BackgroundConversion::start(SourcePicture picture, ConversionSettings settings, Then then)
{
    m_busy = true;
    {
        const std::lock_guard lock(m_mutex);
        m_next = Job{std::move(picture), settings, std::move(then), ++m_latest};
        m_cancel = true; // the one under way, if any
    }
    m_wake.notify_one();
}

void BackgroundConversion::cancel()
{
    m_busy = false;
    const std::lock_guard lock(m_mutex);
    ++m_latest;
    m_next.reset();
    m_cancel = true;
}

void BackgroundConversion::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_next; });
            if (m_stopping)
                return;
            job = std::move(*m_next);
            m_next.reset();
            // Lowered under the lock that takes the job: a start or cancel from here on raises it
            // again for this job.
            m_cancel = false;
        }
        auto result = std::make_shared<std::optional<ConversionResult>>();
        try {
            *result = ConvertPicture(job.picture, job.settings, &m_cache, &m_cancel);
        } catch (const std::exception&) {
            // Out of memory: handed back as nothing.
            result->reset();
        }
        QMetaObject::invokeMethod(
            this,
            [this, result, then = std::move(job.then), number = job.number] {
                {
                    const std::lock_guard lock(m_mutex);
                    // If job 2 was asked for while 1 ran, or after its result was posted, 1 is not
                    // m_latest and is dropped.
                    if (number != m_latest)
                        return; // cancelled, or overtaken by a newer one
                }
                m_busy = false;
                then(std::move(*result));
            },
            Qt::QueuedConnection);
    }
}

} // namespace monoslate

#include "session/picture_reader.h"

#include <new>

namespace monoslate {

namespace {

Result<SourcePicture> guarded(const PictureReader::Read& read)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return Failure{"cannot be read: out of memory"};
    } catch (const std::exception& e) {
        return Failure{std::string("cannot be read: ") + e.what()};
    }
}

} // namespace

PictureReader::PictureReader() : m_worker([this] { run(); }) {}

PictureReader::~PictureReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_worker.join();
}

void PictureReader::enqueue(Read read, Then then)
{
    ++m_pending;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(read), std::move(then), m_generation});
    }
    m_wake.notify_one();
}

void PictureReader::cancel()
{
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_jobs.clear();
    m_pending = 0;
}

void PictureReader::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        auto result = std::make_shared<Result<SourcePicture>>(guarded(job.read));
        // Handed back through the event loop, after the results before it.
        QMetaObject::invokeMethod(
            this,
            [this, then = std::move(job.then), generation = job.generation, result] {
                {
                    const std::lock_guard lock(m_mutex);
                    if (generation != m_generation)
                        return; // cancelled while it was read
                }
                --m_pending;
                then(std::move(*result));
            },
            Qt::QueuedConnection);
    }
}

} // namespace monoslate

/*
 * Reads pictures on several threads and hands them back in the order they were asked for. Each
 * read gets a number; finished ones wait in m_ready until those before them are in, and are then
 * posted to this object's thread. cancel starts a new generation, and whatever belongs to an older
 * one is dropped.
 */
#include "session/picture_reader.h"

#include <algorithm>
#include <new>

namespace monoslate {

namespace {

// An exception leaving a thread's function would end the program, so these become failures that
// the caller receives like any other.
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

PictureReader::PictureReader()
{
    // hardware_concurrency may give 0 when it cannot tell; the clamp makes that one worker.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxWorkers);
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { run(); });
}

PictureReader::~PictureReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void PictureReader::enqueue(Read read, Then then)
{
    ++m_pending;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(read), std::move(then), m_generation, m_asked++});
    }
    m_wake.notify_one();
}

void PictureReader::cancel()
{
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_jobs.clear();
    m_ready.clear();
    // Reads under way are numbered before this: they are handed back never.
    m_nextBack = m_asked;
    // Dropped reads no longer count themselves off, so the count is cleared here.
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
        // Read without the lock, so that the workers can read side by side.
        auto result = std::make_shared<Result<SourcePicture>>(guarded(job.read));
        const std::lock_guard lock(m_mutex);
        if (job.generation != m_generation)
            continue; // cancelled while it was read
        m_ready.emplace(job.number, std::make_pair(std::move(job.then), std::move(result)));
        handBackReady();
    }
}

// Called with m_mutex held. If read 1 ends before read 0 it finds m_nextBack at 0 and waits; when
// 0 is in, the loop posts both.
void PictureReader::handBackReady()
{
    // Posted in order under the lock: the event loop keeps that order.
    for (auto next = m_ready.find(m_nextBack); next != m_ready.end(); next = m_ready.find(m_nextBack)) {
        QMetaObject::invokeMethod(
            this,
            [this, then = std::move(next->second.first), generation = m_generation, result = next->second.second] {
                {
                    const std::lock_guard lock(m_mutex);
                    // cancel can still come between the posting and this call, and it has already
                    // cleared m_pending.
                    if (generation != m_generation)
                        return; // cancelled before it was handed back
                }
                --m_pending;
                then(std::move(*result));
            },
            Qt::QueuedConnection);
        m_ready.erase(next);
        ++m_nextBack;
    }
}

} // namespace monoslate

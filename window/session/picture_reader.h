#pragma once

#include "read/read.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace monoslate {

// Reads pictures beside the window's thread, one at a time in the order they
// were asked for, so that the window keeps repainting and taking input while
// a large picture or a batch of files is read. Each result is handed back on
// the window's thread, in order.
class PictureReader : public QObject {
    Q_OBJECT
public:
    using Read = std::function<Result<SourcePicture>()>;
    using Then = std::function<void(Result<SourcePicture>)>;

    PictureReader();
    // Waits for the read under way; the others are dropped.
    ~PictureReader() override;

    // Queues a read; `then` gets its result on this object's thread, after
    // the results of every read queued before it. A read that throws gives
    // a result that says why.
    void enqueue(Read read, Then then);
    // Drops the reads not yet handed back; one under way finishes unheard.
    void cancel();
    // Reads queued or under way whose results are not yet handed back.
    int pending() const { return m_pending; }

private:
    struct Job {
        Read read;
        Then then;
        quint64 generation;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    quint64 m_generation = 0; // raised by cancel; guarded by m_mutex
    int m_pending = 0; // this object's thread only
    std::thread m_worker;
};

} // namespace monoslate

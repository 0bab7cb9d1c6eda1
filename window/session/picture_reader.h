#pragma once

#include "read/read.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace monoslate {

// Reads pictures beside the window's thread, several at once (one a core,
// at most kMaxWorkers), so that the window keeps repainting and taking input
// while a large picture or a batch of files is read. Each result is handed
// back on the window's thread in the order the reads were asked for.
class PictureReader : public QObject {
    Q_OBJECT
public:
    using Read = std::function<Result<SourcePicture>()>;
    using Then = std::function<void(Result<SourcePicture>)>;

    // The most reads under way at once: each may hold a large picture.
    static constexpr int kMaxWorkers = 4;

    PictureReader();
    // Waits for the reads under way; the others are dropped.
    ~PictureReader() override;

    // Queues a read; `then` gets its result on this object's thread, after
    // the results of every read queued before it. A read that throws gives
    // a result that says why.
    void enqueue(Read read, Then then);
    // Drops the reads not yet handed back; those under way finish unheard.
    void cancel();
    // Reads queued or under way whose results are not yet handed back.
    int pending() const { return m_pending; }

private:
    struct Job {
        Read read;
        Then then;
        quint64 generation;
        quint64 number; // in the order asked for
    };
    void run();
    // Hands back, in order, the results that are next; m_mutex held.
    void handBackReady();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    // Results read out of their turn, waiting for the ones before them.
    std::map<quint64, std::pair<Then, std::shared_ptr<Result<SourcePicture>>>> m_ready;
    quint64 m_asked = 0; // reads numbered so far
    quint64 m_nextBack = 0; // the number of the next result to hand back
    bool m_stopping = false;
    quint64 m_generation = 0; // raised by cancel; guarded by m_mutex
    int m_pending = 0; // this object's thread only
    std::vector<std::thread> m_workers;
};

} // namespace monoslate

#pragma once

#include "conversion.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace monoslate {

// One conversion at a time beside the window's thread, for the slow dithering
// (direct binary search): a newer conversion cancels an older one, whose
// result is never handed back. The result comes back on the window's thread.
class BackgroundConversion : public QObject {
    Q_OBJECT
public:
    // Gets the result, or nothing when the conversion failed (out of memory).
    using Then = std::function<void(std::optional<ConversionResult>)>;

    BackgroundConversion();
    // Cancels the conversion under way and waits for it to stop.
    ~BackgroundConversion() override;

    // Starts converting, cancelling any conversion asked for before.
    void start(SourcePicture picture, ConversionSettings settings, Then then);
    // Cancels the conversion asked for last; its result is not handed back.
    void cancel();
    // A conversion asked for and not yet handed back.
    bool busy() const { return m_busy; }

private:
    struct Job {
        SourcePicture picture;
        ConversionSettings settings;
        Then then;
        quint64 number = 0;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_next;
    std::atomic<bool> m_cancel{false}; // for the conversion under way
    quint64 m_latest = 0; // the number of the last job asked for; guarded by m_mutex
    bool m_stopping = false;
    bool m_busy = false; // this object's thread only
    PlacementCache m_cache; // the worker's own
    std::thread m_worker;
};

} // namespace monoslate

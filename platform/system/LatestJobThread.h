#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// A thread that runs the jobs it is given, one at a time, in the background. A job given while
// another waits takes its place: each job does all that is wanted at its moment (writes a whole
// file, or removes it), so only the latest is worth running.
class LatestJobThread {
public:
    // The job is told through `cancelled` that it is no longer wanted, and may stop early.
    using Job = std::function<void(const std::atomic<bool>& cancelled)>;

    LatestJobThread();
    // Runs the job under way and the one waiting to their ends, then ends the thread.
    ~LatestJobThread();
    LatestJobThread(const LatestJobThread&) = delete;
    LatestJobThread& operator=(const LatestJobThread&) = delete;

    void post(Job job);
    // Tells the job under way, if any, that it is no longer wanted.
    void cancelRunning();
    // Returns once no job runs and none waits.
    void waitIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> waiting_;
    bool running_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancelled_{false};
    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace platform

/*
 * Runs posted jobs on one worker thread, started in the constructor, which sleeps on wake_ until a
 * job waits or stopping_ is set. post replaces any waiting job. waitIdle blocks on idle_, which
 * the worker signals after a job only when no other job waits.
 */
#include "platform/system/LatestJobThread.h"

namespace platform {

LatestJobThread::LatestJobThread() : thread_([this] { run(); }) {}

LatestJobThread::~LatestJobThread() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void LatestJobThread::post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(job);
    }
    wake_.notify_one();
}

void LatestJobThread::cancelRunning() {
    const std::lock_guard lock(mutex_);
    if (running_) cancelled_ = true;
}

void LatestJobThread::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_ && !waiting_; });
}

void LatestJobThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        // A waiting job is taken even once stopping_ is set, so the destructor still runs it
        // before the thread returns.
        if (!waiting_) return;
        Job job = std::move(*waiting_);
        waiting_.reset();
        running_ = true;
        cancelled_ = false;
        lock.unlock();
        // The lock is released while the job runs, so post and cancelRunning can act during it.
        job(cancelled_);
        // What the job held goes here, off the lock.
        job = nullptr;
        lock.lock();
        running_ = false;
        if (!waiting_) idle_.notify_all();
    }
}

}  // namespace platform

/*
 * Runs a pool of TJobWorker objects, one per std::jthread, each looping over RunOnce and sleeping
 * on a shared condition variable between empty polls. A nudge counter, the count of running loops
 * and the tickets handed back share one mutex. Stop first stops claiming, waits for the loops to
 * end and only then stops runs; the destructor stops and joins without that grace.
 */
#include "JobWorkers.h"

#include <cstdio>

#include "JobWorker.h"
#include "JobZone.h"

namespace qvn {

TJobWorkers::TJobWorkers(const TJobSetup& setup, int count, const std::string& namePrefix)
    : setup_(setup), pollIntervalMs_(setup.PollIntervalMs)
{
    // Set before any worker exists, so a run handed back by any thread lands in handedBack_.
    setup_.Control->HandedBack = [this](const std::string& ticket) {
        std::lock_guard lock(mutex_);
        handedBack_.push_back(ticket);
    };
    for (int i = 1; i <= count; ++i)
        workers_.push_back(std::make_unique<TJobWorker>(setup_, JobWorkerName(namePrefix + "-" + std::to_string(i))));
    // Counted before the threads start, so Stop cannot see zero while a loop has yet to begin.
    runningLoops_ = count;
    for (auto& worker : workers_)
        threads_.emplace_back([this, w = worker.get()](std::stop_token stop) { Loop(stop, *w); });
}

TJobWorkers::~TJobWorkers()
{
    for (auto& thread : threads_) thread.request_stop();
    wake_.notify_all();
    threads_.clear();  // joins
    setup_.Control->HandedBack = nullptr;
}

std::vector<std::string> TJobWorkers::Stop(int graceMs)
{
    setup_.Control->StopClaiming = true;
    for (auto& thread : threads_) thread.request_stop();
    wake_.notify_all();
    {
        std::unique_lock lock(mutex_);
        if (!loopEnded_.wait_for(lock, std::chrono::milliseconds(graceMs), [this] { return runningLoops_ == 0; }))
            setup_.Control->StopRuns = true;
    }
    threads_.clear();  // joins: stopped runs are handed back on the way out
    std::lock_guard lock(mutex_);
    return handedBack_;
}

void TJobWorkers::Nudge()
{
    {
        std::lock_guard lock(mutex_);
        ++nudges_;
    }
    wake_.notify_all();
}

void TJobWorkers::Loop(std::stop_token stop, TJobWorker& worker)
{
    while (!stop.stop_requested()) {
        unsigned long long seen;
        {
            std::lock_guard lock(mutex_);
            // Read before RunOnce: a Nudge that comes during the run makes the wait below return
            // at once instead of being missed.
            seen = nudges_;
        }
        bool worked = false;
        try {
            worked = worker.RunOnce();
        } catch (const std::exception& e) {
            // A lost database is not the end of the worker: it tries again at its next poll.
            std::fprintf(stderr, "job worker %s: %s\n", worker.WorkerID().c_str(), e.what());
        }
        // A job was run, so the next one is looked for without waiting.
        if (worked) continue;
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, stop, std::chrono::milliseconds(pollIntervalMs_), [&] { return nudges_ != seen; });
    }
    std::lock_guard lock(mutex_);
    --runningLoops_;
    loopEnded_.notify_all();
}

}  // namespace qvn

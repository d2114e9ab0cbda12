#pragma once
// Workers of the job queue: each takes a due job under a lease, runs it in a
// process of its own, records the outcome and, for a periodic job, queues
// its next run. Any number of workers, in one server or in several on other
// machines, may share one queue (docs/job-queue.md).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JobSetup.h"

namespace qvn {

class TJobWorker;

class TJobWorkers {
public:
    // Starts `count` worker threads named "<namePrefix>-1" ...
    TJobWorkers(const TJobSetup& setup, int count, const std::string& namePrefix);
    // Stops the threads; a run in progress is finished first (Stop bounds that).
    ~TJobWorkers();
    TJobWorkers(const TJobWorkers&) = delete;
    TJobWorkers& operator=(const TJobWorkers&) = delete;

    // A graceful stop: no more claims; runs in progress may finish within
    // graceMs, then they are stopped and handed back to the queue (due at
    // once, so the next start runs them first). Answers the tickets handed back.
    std::vector<std::string> Stop(int graceMs);

    // A job was submitted here: idle workers look at once instead of at their next poll.
    void Nudge();

private:
    void Loop(std::stop_token stop, TJobWorker& worker);
    TJobSetup setup_;
    std::vector<std::unique_ptr<TJobWorker>> workers_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable_any loopEnded_;
    unsigned long long nudges_ = 0;
    int runningLoops_ = 0;              // under mutex_
    std::vector<std::string> handedBack_;  // under mutex_
    int pollIntervalMs_;
    std::vector<std::jthread> threads_;
};

}  // namespace qvn

/*
 * Writes an outcome through the store, retrying with doubling pauses and keeping it in the journal
 * after the first failure; FlushJournal writes kept outcomes no other caller holds. Both go
 * through WriteOnce, where a claim the store refuses counts as done.
 */
#include "OutcomeRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "JobStore.h"

namespace qvn {

namespace {

constexpr int kFirstPauseMs = 50;

// Sleeps in short steps so that a stopping server is not kept waiting.
void Pause(const TJobSetup& setup, int milliseconds)
{
    // For 50 ms this sleeps 20, 20 and 10 ms, checking StopRuns before each step.
    for (int slept = 0; slept < milliseconds && !setup.Control->StopRuns; slept += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20, milliseconds - slept)));
}

}  // namespace

bool TOutcomeRecorder::WriteOnce(const TPendingOutcome& o)
{
    // False means the claim guard no longer matched; that outcome is reported and treated as
    // finished, not retried.
    if (!store_.Finish(o.Claimed, o.State, o.Text, o.EndedAt, o.Next))
        std::fprintf(stderr, "job %s: %s no longer held it when its outcome was written; the outcome is dropped\n",
                     o.Claimed.Record.Ticket.c_str(), o.Claimed.Record.WorkerID.c_str());
    return true;
}

void TOutcomeRecorder::Record(const TPendingOutcome& outcome)
{
    int journalId = 0;
    int pause = kFirstPauseMs;
    for (int attempt = 1;; ++attempt) {
        try {
            WriteOnce(outcome);
            if (journalId != 0) {
                setup_.Journal->Remove(journalId);
                std::fprintf(stderr, "job %s: its outcome is written (try %d)\n", outcome.Claimed.Record.Ticket.c_str(),
                             attempt);
            }
            return;
        } catch (const std::exception& e) {
            if (attempt == 1) {
                std::fprintf(stderr, "job %s: its outcome cannot be written yet and is kept: %s\n",
                             outcome.Claimed.Record.Ticket.c_str(), e.what());
                // Added once, on the first failure only; later failures keep the same entry.
                // Without a journal the outcome lives only in this loop.
                if (setup_.Journal) journalId = setup_.Journal->Add(outcome);
            }
        }
        if (setup_.Control->StopRuns) {
            std::fprintf(stderr, "job %s: the server stops before its outcome could be written; %s\n",
                         outcome.Claimed.Record.Ticket.c_str(),
                         journalId != 0 ? "the journal keeps it for the next start" : "it is lost");
            return;
        }
        Pause(setup_, pause);
        // Pauses grow 50, 100, 200 ms and so on, up to RetryBackoffMaxMs.
        pause = std::min(pause * 2, setup_.RetryBackoffMaxMs);
    }
}

bool TOutcomeRecorder::FlushJournal()
{
    if (!setup_.Journal || setup_.Journal->Size() == 0) return true;
    std::vector<int> left;
    for (const auto& [id, outcome] : setup_.Journal->TakeUnclaimed()) {
        try {
            WriteOnce(outcome);
            setup_.Journal->Remove(id);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "job %s: its kept outcome cannot be written yet: %s\n",
                         outcome.Claimed.Record.Ticket.c_str(), e.what());
            left.push_back(id);
        }
    }
    setup_.Journal->Release(left);
    // Entries a Record call is still writing count too, so this is false while one is in progress.
    return setup_.Journal->Size() == 0;
}

}  // namespace qvn

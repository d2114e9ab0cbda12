#pragma once
// Outcomes of finished runs that could not be written to the suite database
// yet (its write lock held too long, a full disk, an outage). Kept in memory
// and in a small file beside the server's log, so that a server restarted
// before the database came back still writes them instead of leaving the job
// running until its lease runs out and another worker runs it again.
//
// The file's first line names the database it belongs to; a journal of
// another database is set aside, a damaged line is skipped, each with a line
// on the error output. Writing an outcome is guarded by its claim (worker and
// attempt), so writing one twice or too late changes nothing.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "JobRecord.h"
#include "JobStore.h"

namespace qvn {

struct TPendingOutcome {
    TStoredJob Claimed;  // the claim's guard: job, worker, attempt, run number and date, start
    TJobState State = TJobState::Failed;
    std::string Text;
    int64_t EndedAt = 0;
    std::optional<TNextRun> Next;
};

// One line of the journal file, and back; nullopt for a damaged line.
std::string EncodePendingOutcome(const TPendingOutcome& outcome);
std::optional<TPendingOutcome> DecodePendingOutcome(const std::string& line);

class TOutcomeJournal {
public:
    // path empty: memory only. databaseKey names the database (its connection string).
    TOutcomeJournal(std::string path, const std::string& databaseKey);

    // Kept until Remove; answers its number.
    int Add(const TPendingOutcome& outcome);
    void Remove(int id);
    // The outcomes no worker is writing now, marked as being written.
    std::vector<std::pair<int, TPendingOutcome>> TakeUnclaimed();
    // Gives outcomes taken by TakeUnclaimed back for a later try.
    void Release(const std::vector<int>& ids);
    size_t Size() const;

private:
    struct Entry {
        int Id;
        TPendingOutcome Outcome;
        bool Busy;
    };
    void Load();
    void Save() const;  // under mutex_
    std::string path_;
    std::string header_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace qvn

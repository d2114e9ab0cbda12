#pragma once
// Writes the outcome of a run to the job store, and never gives up on it
// while the server runs: a database that is locked, full, read-only or gone
// is tried again with growing pauses, the outcome kept in the server's
// journal meanwhile (OutcomeJournal.h). A run is never made again because
// its outcome could not be written.

#include "JobSetup.h"
#include "OutcomeJournal.h"

namespace qvn {

class TJobStore;

class TOutcomeRecorder {
public:
    TOutcomeRecorder(const TJobSetup& setup, TJobStore& store) : setup_(setup), store_(store) {}
    // Returns when the outcome is written (or the job was no longer this
    // claim's), or when the server stops its runs (the outcome then stays in
    // the journal for the next start).
    void Record(const TPendingOutcome& outcome);
    // Writes what the journal holds that no worker is writing; false when
    // something could not be written yet (the database is not back).
    bool FlushJournal();

private:
    // True when done with the outcome; raises when the database failed.
    bool WriteOnce(const TPendingOutcome& outcome);
    const TJobSetup& setup_;
    TJobStore& store_;
};

}  // namespace qvn

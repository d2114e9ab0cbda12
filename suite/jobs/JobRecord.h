#pragma once
// One job of the queue as the server keeps it: who submitted it, what it
// runs, when it is due, and what became of its latest run. Times are instants
// (milliseconds since 1970-01-01 UTC); LocalTime.h shows them in the
// installation's time zone, whose name the record carries.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Variant.h"

namespace qvn {

enum class TJobState {
    Queued,      // waits for its due time and a worker
    Running,     // a worker holds its lease
    Succeeded,   // the last run ended without an error (a periodic job: no run left)
    Failed,      // the last run ended with an error (a periodic job: no run left)
    Registered,  // direct processing: the client runs it and reports its status
    Reported,    // direct processing: the client reported its status
};

// The one-letter code stored in the job table ("Q", "R", "S", "F", "G", "P").
char JobStateCode(TJobState state);
// Unknown codes read as Failed: a row nobody can interpret is never run again.
TJobState JobStateFromCode(std::string_view code);

// How a job was submitted (job header item 10).
enum class TRunMode { Queue = 0, Now = 1, AtTime = 2 };

struct TJobRecord {
    std::string Ticket;
    std::string ProgramID;
    std::string ServerClassName;
    std::string ProgramType;  // "b" (lower case) for a periodic job
    std::string CompanyCode;
    std::string UserID;
    std::string CompanyDB;
    std::string ComputerName;  // direct processing only
    TRunMode RunMode = TRunMode::Queue;
    bool Periodic = false;
    TJobState State = TJobState::Queued;
    int64_t SubmittedAt = 0;
    int64_t DueAt = 0;  // the next (or the only) run
    int RunCount = 0;   // runs started so far
    int Attempts = 0;   // claims of the current run (a dead worker's run is taken again)
    std::optional<int64_t> StartedAt;
    std::optional<int64_t> EndedAt;
    std::string ResultText;  // result or error text of the latest run, or the reported status
    std::string TimeZone;    // the installation's time zone when the job was submitted
    std::string WorkerID;    // the worker that ran (or runs) the latest run
};

}  // namespace qvn

/*
 * Translates job states to the one-letter codes of the job table and back.
 */
#include "JobRecord.h"

namespace qvn {

char JobStateCode(TJobState state)
{
    switch (state) {
    case TJobState::Queued: return 'Q';
    case TJobState::Running: return 'R';
    case TJobState::Succeeded: return 'S';
    case TJobState::Failed: return 'F';
    case TJobState::Registered: return 'G';
    case TJobState::Reported: return 'P';
    }
    // Reached only by a value outside the enumeration, which is stored as Failed.
    return 'F';
}

TJobState JobStateFromCode(std::string_view code)
{
    // An empty or longer code reads as Failed, like any unknown letter.
    if (code.size() != 1) return TJobState::Failed;
    switch (code[0]) {
    case 'Q': return TJobState::Queued;
    case 'R': return TJobState::Running;
    case 'S': return TJobState::Succeeded;
    case 'G': return TJobState::Registered;
    case 'P': return TJobState::Reported;
    default: return TJobState::Failed;
    }
}

}  // namespace qvn

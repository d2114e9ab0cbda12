#pragma once
// What the server reads from the job parameters the program form sends:
// [header 1..HeaderCount, captions, values] and, for a periodic job, the
// schedule P and the dynamic date rules D. Everything is checked before a job
// is stored; what does not have the expected shape is refused with a reason.

#include <string>

#include "JobRecord.h"
#include "platform/DateTime.h"
#include "platform/Variant.h"

namespace qvn {

struct TJobRequest {
    std::string ProgramID;  // upper case, letters and digits only: it names a library file
    std::string ServerClassName;
    std::string ProgramType;  // as sent: lower case for a periodic job
    std::string CompanyCode;
    std::string UserID;
    std::string CompanyDB;
    TRunMode RunMode = TRunMode::Queue;
    TDateTime ScheduledLocal;  // header item 11 (the build time unless run mode 2)
    bool Periodic = false;
    Variant Values;    // element 2
    Variant Schedule;  // P, periodic jobs only
    Variant Rules;     // D, periodic jobs only
};

// Raises EJobRefused naming what is wrong.
TJobRequest ReadJobRequest(const Variant& jobParams);

}  // namespace qvn

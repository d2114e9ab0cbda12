/*
 * Packs a job's fields into a variant array. Type "B" in any case gets seven elements with Values
 * at 3; every other type gets twelve, adding Extra, Mode, the upper-cased type, a 0/1 captions
 * flag and the code-page text. JobNumberOfRun makes a run's job number from its ticket.
 */
#include "JobArray.h"

#include <cstdio>

#include "platform/AsciiText.h"

namespace qvn {

Variant BuildJobArray(const TJobArrayFields& f)
{
    if (UpperCaseAscii(f.ProgramType) == "B") {
        VarArray job(0, 6);
        job.Put(0, Variant(f.Ticket));
        job.Put(1, Variant(f.CompanyCode));
        job.Put(2, Variant(f.UserID));
        job.Put(3, f.Values);
        job.Put(4, Variant(f.CompanyDB));
        job.Put(5, Variant(f.JobNumber));
        job.Put(6, Variant(f.ProductID));
        return Variant(std::move(job));
    }
    VarArray job(0, 11);
    job.Put(0, Variant(f.Ticket));
    job.Put(1, Variant(f.Extra));
    job.Put(2, Variant(f.CompanyCode));
    job.Put(3, Variant(f.UserID));
    job.Put(4, Variant(f.CompanyDB));
    job.Put(5, f.Values);
    job.Put(6, Variant(f.Mode));
    job.Put(7, Variant(UpperCaseAscii(f.ProgramType)));
    job.Put(8, Variant(f.JobNumber));
    job.Put(9, Variant(f.ProductID));
    job.Put(10, Variant(f.CaptionsRequested ? 1 : 0));
    job.Put(11, Variant(f.CodePageText));
    return Variant(std::move(job));
}

std::string JobNumberOfRun(const std::string& ticket, int runNo)
{
    char run[16];
    std::snprintf(run, sizeof run, "%04d", runNo);
    // The first 8 characters of the ticket (or all of a shorter one) followed by the run number
    // padded to 4 digits. For example, ticket "ABCDEFGHXY" with run 7 gives "ABCDEFGH0007".
    return ticket.substr(0, 8) + run;
}

}  // namespace qvn

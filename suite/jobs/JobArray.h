#pragma once
// The job array a server program's Execute receives: seven elements for a
// batch program (type "B"), twelve for any other, in the order the
// server-program contract fixes.

#include <string>

#include "platform/Variant.h"

namespace qvn {

struct TJobArrayFields {
    std::string Ticket;
    std::string Extra;
    std::string CompanyCode;
    std::string UserID;
    std::string CompanyDB;
    Variant Values;
    int Mode = 1;
    std::string ProgramType;  // read without regard to case
    std::string JobNumber;
    int ProductID = 3;
    bool CaptionsRequested = false;
    std::string CodePageText = "936";
};

Variant BuildJobArray(const TJobArrayFields& fields);

// The job number of a run: the ticket's first eight characters and the run
// number in four digits (the first run is "0001").
std::string JobNumberOfRun(const std::string& ticket, int runNo);

}  // namespace qvn

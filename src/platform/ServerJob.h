#pragma once
// The job array a program's server library receives from Execute, built from
// the run's fields: twelve elements (0..11) for ordinary programs, seven
// (0..6) for program type "B". One builder for the program form's in-process
// run and the application server's workers. See docs/server-program.md.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace qvn {

struct ServerJobFields {
    std::string Ticket;
    std::string Extra;
    std::string CompanyCode;
    std::string UserID;
    std::string CompanyDB;
    Variant Values;  // the values array of the job parameters
    int32_t Mode = 1;
    std::string ProgramType;  // read without regard to case
    std::string JobNumber;    // empty: the ticket's first run (ServerJobNumber)
    int32_t ProductID = 0;
    bool CaptionsRequested = false;
    std::string UICodePage;
};

// The fields a direct run takes from the ExecSvrDLL call (its arguments of
// these names, in the call's order); the job number is left to the ticket and
// the rest is the running side's to set.
ServerJobFields DirectRunFields(std::string ticket, std::string extra, std::string companyCode, std::string userID,
                                std::string programType, std::string companyDB, Variant values, int32_t mode);

Variant BuildServerJob(const ServerJobFields& fields);

// The first eight characters of the ticket followed by the run number in four
// digits ("0001" for the first run).
std::string ServerJobNumber(std::string_view ticket, int runNo = 1);

// "<ProgramID>S.so": the suite's "<ProgramID>S.DLL" under this platform's ending.
std::string ServerProgramFileName(std::string_view programID);

}  // namespace qvn

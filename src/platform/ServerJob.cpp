/*
 * Lays the run's fields out as the positional job array a server library receives. BuildServerJob
 * picks one of two layouts by program type and fills in the job number from ServerJobNumber when
 * the fields carry none. ArrayOf packs the chosen values into a zero-based VarArray in the order
 * given.
 */
#include "platform/ServerJob.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "platform/AsciiText.h"

namespace qvn {
namespace {

Variant ArrayOf(std::initializer_list<Variant> items)
{
    // The bounds are inclusive, so seven items give indices 0 to 6.
    VarArray array(0, static_cast<int>(items.size()) - 1);
    int i = 0;
    for (const Variant& item : items) array.Put(i++, item);
    return Variant(std::move(array));
}

}  // namespace

std::string ServerJobNumber(std::string_view ticket, int runNo)
{
    char run[16];
    // "%04d" pads but never cuts: 1 gives "0001", 12345 gives "12345".
    std::snprintf(run, sizeof run, "%04d", runNo);
    // A ticket shorter than eight characters is taken whole: "AB" and run 1 give "AB0001".
    return std::string(ticket.substr(0, 8)) + run;
}

std::string ServerProgramFileName(std::string_view programID)
{
    return std::string(programID) + "S.so";
}

ServerJobFields DirectRunFields(std::string ticket, std::string extra, std::string companyCode, std::string userID,
                                std::string programType, std::string companyDB, Variant values, int32_t mode)
{
    ServerJobFields fields;
    fields.Ticket = std::move(ticket);
    fields.Extra = std::move(extra);
    fields.CompanyCode = std::move(companyCode);
    fields.UserID = std::move(userID);
    fields.ProgramType = std::move(programType);
    fields.CompanyDB = std::move(companyDB);
    fields.Values = std::move(values);
    fields.Mode = mode;
    return fields;
}

Variant BuildServerJob(const ServerJobFields& f)
{
    // "b" is handled as "B", and the uppercased type is what element 7 carries.
    const std::string programType = UpperCaseAscii(f.ProgramType);
    const std::string jobNumber = f.JobNumber.empty() ? ServerJobNumber(f.Ticket) : f.JobNumber;
    // This layout has no Extra, Mode, captions flag or code page, and puts Values (3) before
    // CompanyDB (4).
    if (programType == "B")
        return ArrayOf({Variant(f.Ticket), Variant(f.CompanyCode), Variant(f.UserID), f.Values, Variant(f.CompanyDB),
                        Variant(jobNumber), Variant(f.ProductID)});
    // Values sits at 5 after CompanyDB, and the captions flag travels as the integer 1 or 0.
    return ArrayOf({Variant(f.Ticket), Variant(f.Extra), Variant(f.CompanyCode), Variant(f.UserID),
                    Variant(f.CompanyDB), f.Values, Variant(f.Mode), Variant(programType), Variant(jobNumber),
                    Variant(f.ProductID), Variant(f.CaptionsRequested ? 1 : 0), Variant(f.UICodePage)});
}

}  // namespace qvn

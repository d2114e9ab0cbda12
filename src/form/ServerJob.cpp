/*
 * Builds the argument array for a server job from its fields, with the job number taken from the
 * ticket; the program type picks one of two layouts, seven values for type "B" and twelve for any
 * other, so the server side must read them in this order.
 */
#include "form/ServerJob.h"

#include <initializer_list>

#include "platform/AsciiText.h"

namespace qvn {
namespace {

Variant ArrayOf(std::initializer_list<Variant> items)
{
    // Zero-based bounds 0 to size-1; an empty list would give bounds 0 to -1.
    VarArray array(0, static_cast<int>(items.size()) - 1);
    int i = 0;
    for (const Variant& item : items) array.Put(i++, item);
    return Variant(std::move(array));
}

}  // namespace

std::string ServerJobNumber(std::string_view ticket)
{
    // The substring is clamped, so a ticket of eight characters or fewer is kept whole:
    // "ABCDEFGHIJ" gives "ABCDEFGH0001", "ABC" gives "ABC0001".
    return std::string(ticket.substr(0, 8)) + "0001";
}

std::string ServerProgramFileName(std::string_view programID)
{
    return std::string(programID) + "S.so";
}

Variant BuildServerJob(const ServerJobFields& f)
{
    const std::string programType = UpperCaseAscii(f.ProgramType);
    const std::string jobNumber = ServerJobNumber(f.Ticket);
    // The type is upper-cased first, so "b" also takes the seven-value layout.
    if (programType == "B")
        return ArrayOf({Variant(f.Ticket), Variant(f.CompanyCode), Variant(f.UserID), f.Values, Variant(f.CompanyDB),
                        Variant(jobNumber), Variant(f.ProductID)});
    return ArrayOf({Variant(f.Ticket), Variant(f.Extra), Variant(f.CompanyCode), Variant(f.UserID),
                    Variant(f.CompanyDB), f.Values, Variant(f.Mode), Variant(programType), Variant(jobNumber),
                    Variant(f.ProductID), Variant(f.CaptionsRequested ? 1 : 0), Variant(f.UICodePage)});
}

}  // namespace qvn

#pragma once
#ifndef QVN_BASIC_EDITION
// The portal's user directory: fetching it from the portal's web service and
// reading the users out of the answer.

#include <string>
#include <vector>

#include "dialogs/WebService.h"
#include "platform/Strings.h"

namespace qvn {

class TQVForm;

// Where the directory is and who asks for it.
struct PortalAccess {
    AnsiString Address;       // the portal's web service; empty or blank: no portal
    AnsiString User;          // the logged-in user's ID
    AnsiString Organization;  // the logged-in company
};

struct PortalUser {
    AnsiString Id;
    AnsiString Name;
    friend bool operator==(const PortalUser&, const PortalUser&) = default;
};

// The portal's answer; empty when there is no portal, when the call fails or
// when the portal reports an error (or no status at all). Failures are shown
// in a message box of dialog, the form that asks (its system code page also
// chooses the request's locale).
AnsiString GetPortalUsers(TQVForm& dialog, const PortalAccess& access, const WebServiceOptions& options = {});

// One user per "Record" element of the answer, with the values of its fields
// named "Id" and "Name" (empty when absent); none when the answer is not XML.
std::vector<PortalUser> PortalUsersFromAnswer(const AnsiString& answer);

}  // namespace qvn

#endif  // QVN_BASIC_EDITION

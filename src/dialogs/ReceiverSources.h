#pragma once
#ifndef QVN_BASIC_EDITION
// What the program form that opens the receivers dialog lends it: its lookup
// window over the system users (the form's RequestF2Data through the server
// manager's F2 window service), and the session values the portal directory
// request names.

#include <functional>

#include "dialogs/WebService.h"
#include "platform/Strings.h"
#include "platform/Variant.h"

namespace qvn {

// Table, key kind, parameters, current text, multi-selection -> the lookup
// window's answer: Unassigned or Null for nothing, a row (an array of column
// values) or an array of rows.
using F2DataRequest = std::function<Variant(const AnsiString& table, const AnsiString& keyKind, const Variant& params,
                                            const AnsiString& currentText, bool multi)>;

struct ReceiverSources {
    F2DataRequest RequestF2Data;  // none: the system-user lookup answers nothing
    AnsiString UserID;            // the logged-in user
    AnsiString CompanyCode;       // the logged-in company
    WebServiceOptions WebService;
};

}  // namespace qvn

#endif  // QVN_BASIC_EDITION

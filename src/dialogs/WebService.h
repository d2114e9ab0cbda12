#pragma once
#ifndef QVN_BASIC_EDITION
// A call of a web service method through the suite's web-service library
// ("CallWebService.dll", loaded by name and kept loaded). The library leaves
// the answer in a temporary file that only this call knows: created under a
// unique name (owner-only), read, and removed however the call ends.

#include <string>

#include "platform/Exceptions.h"
#include "platform/Strings.h"

namespace qvn {

// A failure the web-service library reports (unreachable service, timeout,
// HTTP error, oversized answer), or an answer file that cannot be had.
QVN_DECLARE_EXCEPTION(EWebServiceError, Exception)

struct WebServiceOptions {
    std::string LibraryName = "CallWebService.dll";
    // 0: the library's own limit.
    long TimeoutMs = 0;
};

// The answer text in the process code page. Empty, with nothing shown, when
// the library or its function is missing; raises EWebServiceError when the
// call fails.
AnsiString InvokeWebService(const AnsiString& address, const AnsiString& method, const AnsiString& request,
                            const WebServiceOptions& options = {});

}  // namespace qvn

#endif  // QVN_BASIC_EDITION

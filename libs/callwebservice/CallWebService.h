#pragma once
// The web-service library the notification dialogs load by name. One call
// posts a request to a web service and leaves the answer in a file:
//
//   CallWebServiceFx(address, method, request, answerFile, timeoutMs, error, errorSize)
//
// - address: the service's http or https URL; method: the service method,
//   sent in the X-WebService-Method header; request: the request text in the
//   process (client) code page, sent as UTF-8 with its declaration saying so.
// - timeoutMs: the whole call's limit (connecting included); 0 or less means
//   the library's own (kDefaultTimeoutMs).
// - The answer is written to answerFile converted to the process code page,
//   its XML declaration naming that code page; characters the code page
//   lacks are written as character references.
// - The result is 0 on success, else one of the codes below with a
//   NUL-terminated reason in error (cut to errorSize). Nothing is thrown
//   across the call.

#include <cstddef>

extern "C" {

enum CallWebServiceResult {
    CWS_OK = 0,
    CWS_BAD_ARGUMENT = 1,      // no address, a method that cannot go in a header, an unusable request
    CWS_UNREACHABLE = 2,       // no connection to the service
    CWS_TIMEOUT = 3,           // the service did not answer in time
    CWS_HTTP_ERROR = 4,        // the service answered with an HTTP error status
    CWS_ANSWER_TOO_LARGE = 5,  // more than kMaxAnswerBytes
    CWS_ANSWER_FILE = 6,       // the answer file could not be written
    CWS_TRANSPORT = 7,         // any other failure of the transfer
};

int CallWebServiceFx(const char* address, const char* method, const char* request, const char* answerFile,
                     long timeoutMs, char* error, int errorSize);

}  // extern "C"

namespace qvn::webservice {

inline constexpr long kDefaultTimeoutMs = 30000;
inline constexpr std::size_t kMaxAnswerBytes = 16u * 1024u * 1024u;

}  // namespace qvn::webservice

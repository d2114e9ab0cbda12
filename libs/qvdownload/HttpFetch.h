#pragma once
// One file over HTTP(S) with libcurl, written to a temporary name beside the
// target and renamed into place only when it is complete.

#include <cstdint>
#include <string>

namespace qvn::download {

struct FetchResult {
    bool Ok = false;
    long HttpStatus = 0;  // 0 when no answer arrived
    std::int64_t Bytes = 0;
    std::string Message;  // why not, when not Ok
};

// Status codes from 400 up count as failures. Redirects are followed (at most
// five, http and https only).
FetchResult FetchToFile(const std::string& url, const std::string& targetFile, long timeoutSeconds);

}  // namespace qvn::download

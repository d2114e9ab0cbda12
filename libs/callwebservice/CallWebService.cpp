// Our version of the suite's web-service library: an HTTP POST with libcurl.
#include "CallWebService.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "XmlTextEncoding.h"
#include "platform/CodePage.h"
#include "platform/XmlEncoding.h"

namespace qvn::webservice {
namespace {

// A failure holds the code CallWebServiceFx returns and the reason it copies to the caller. The
// helpers below throw it instead of returning an error.
struct CallFailure {
    int code;
    std::string reason;
};

// These deleters free the curl handle and the header list on every way out of Post, throws
// included.
struct EasyFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The answer as it arrives; more than kMaxAnswerBytes stops the transfer.
struct AnswerBuffer {
    std::string bytes;
    bool tooLarge = false;
};

// This is libcurl's write callback. Returning anything but size*count makes curl_easy_perform fail
// with a write error. Example: with 16 MiB minus 10 bytes already held, a 20-byte chunk sets
// tooLarge, returns 0 and keeps none of its bytes.
size_t CollectAnswer(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<AnswerBuffer*>(user);
    const size_t n = size * count;
    if (answer->bytes.size() + n > kMaxAnswerBytes) {
        answer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    answer->bytes.append(data, n);
    return n;
}

// A header value may carry printable ASCII only (no line breaks to smuggle in headers).
bool IsHeaderValue(std::string_view value)
{
    // Example: "GetOrder" passes, but "Get\r\nX: y" fails on the CR.
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    // An empty name is refused even though the loop lets it through.
    return !value.empty();
}

std::string RequestBody(std::string_view request)
{
    // The conversion is strict, so bytes that are not valid in the process code page fail the call
    // as a bad argument instead of being sent altered.
    const std::optional<WideString> text = ToWide(request, ProcessCodePage(), ConvertMode::Strict);
    if (!text) throw CallFailure{CWS_BAD_ARGUMENT, "The request is not text of the client code page"};
    // The declaration is rewritten because the body goes out as UTF-8, which the Content-Type
    // header in Post also states.
    return WithDeclaredEncoding(text->Utf8(), "UTF-8");
}

// The charset parameter of a Content-Type value ("" when none).
std::string CharsetOf(const char* contentType)
{
    if (contentType == nullptr) return {};
    std::string value(contentType);
    // Only a lowercased copy is searched, so "Charset=" also matches. Lowercasing keeps the
    // length, so the index is valid in the original, whose case the value keeps.
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t key = value.find("charset=");
    if (key == std::string::npos) return {};
    // Example: "text/xml; Charset=\"utf-8\"; q" finds the key at 10 and takes the text from 18.
    // Cutting at ';' gives "\"utf-8\"", and dropping the quotes gives utf-8.
    std::string charset = std::string(contentType).substr(key + 8);
    const size_t end = charset.find_first_of("; \t");
    if (end != std::string::npos) charset.resize(end);
    if (charset.size() >= 2 && (charset.front() == '"' || charset.front() == '\'')) charset = charset.substr(1, charset.size() - 2);
    return charset;
}

int CodeOfTransferError(CURLcode result)
{
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT: return CWS_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return CWS_UNREACHABLE;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return CWS_BAD_ARGUMENT;
    default: return CWS_TRANSPORT;
    }
}

// The answer's bytes and the charset the transport named.
struct HttpAnswer {
    std::string bytes;
    std::string charset;
};

HttpAnswer Post(const char* address, std::string_view method, const std::string& body, long timeoutMs)
{
    std::unique_ptr<CURL, EasyFree> curl(curl_easy_init());
    if (!curl) throw CallFailure{CWS_TRANSPORT, "The HTTP client could not be started"};
    std::unique_ptr<curl_slist, ListFree> headers;
    // An "Expect:" header with no value keeps libcurl from adding its Expect header to the POST.
    for (const std::string& header : {std::string("Content-Type: text/xml; charset=UTF-8"),
                                      "X-WebService-Method: " + std::string(method), std::string("Expect:")}) {
        // curl_slist_append returns the list's head, which is a new pointer only on the first
        // call. Releasing before reset keeps unique_ptr from freeing a head that comes back
        // unchanged. On nullptr the list built so far is still owned and is freed by the throw.
        curl_slist* list = curl_slist_append(headers.get(), header.c_str());
        if (list == nullptr) throw CallFailure{CWS_TRANSPORT, "Out of memory"};
        (void)headers.release();
        headers.reset(list);
    }
    AnswerBuffer answer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS, so body must outlive curl_easy_perform; it is Call's
    // string, which does. The explicit size means no strlen is used.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectAnswer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode result = curl_easy_perform(c);
    // This is checked before result. The callback's refusal shows up only as a write error, so
    // this reports the real cause instead, e.g. "larger than 16 MB".
    if (answer.tooLarge)
        throw CallFailure{CWS_ANSWER_TOO_LARGE,
                          "The answer is larger than " + std::to_string(kMaxAnswerBytes / (1024 * 1024)) + " MB"};
    if (result != CURLE_OK) {
        // The error buffer's text is preferred; the generic text of curl_easy_strerror is used
        // only when the buffer stayed empty.
        std::string reason = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
        throw CallFailure{CodeOfTransferError(result), reason};
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) throw CallFailure{CWS_HTTP_ERROR, "The web service answered HTTP status " + std::to_string(status)};
    const char* contentType = nullptr;
    // The content-type text belongs to the curl handle. CharsetOf copies it inside the return
    // expression, before curl is cleaned up.
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    return {std::move(answer.bytes), CharsetOf(contentType)};
}

std::string AnswerInClientCodePage(const HttpAnswer& answer)
{
    const std::optional<WideString> text = DecodeXmlBytes(answer.bytes, answer.charset);
    if (!text) throw CallFailure{CWS_TRANSPORT, "The answer is not text in the encoding it names"};
    std::string utf8 = text->Utf8();
    // A leading U+FEFF is dropped. Otherwise the text would not start with '<', and
    // WithDeclaredEncoding would give a bare element no declaration.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.erase(0, 3);
    const int codePage = ProcessCodePage();
    return WithDeclaredEncoding(ToCodePageWithReferences(WideString::FromUtf8(std::move(utf8)), codePage),
                                XmlEncodingName(codePage));
}

void WriteAnswerFile(const char* fileName, const std::string& text)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName, "wb"), &std::fclose);
    if (!file) throw CallFailure{CWS_ANSWER_FILE, std::string("Cannot write the answer file ") + fileName};
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // fclose is checked on its own because buffered data can still fail to reach the file there.
    // Release stops the deleter from closing the file a second time.
    if (!written || std::fclose(file.release()) != 0)
        throw CallFailure{CWS_ANSWER_FILE, std::string("Cannot write the answer file ") + fileName};
}

void Call(const char* address, const char* method, const char* request, const char* answerFile, long timeoutMs)
{
    // The checks run in this order before anything is sent, and only the first failing one's
    // reason is reported.
    if (address == nullptr || *address == '\0') throw CallFailure{CWS_BAD_ARGUMENT, "No web service address"};
    if (method == nullptr || !IsHeaderValue(method)) throw CallFailure{CWS_BAD_ARGUMENT, "Not a web service method name"};
    if (answerFile == nullptr || *answerFile == '\0') throw CallFailure{CWS_BAD_ARGUMENT, "No answer file"};
    const std::string body = RequestBody(request == nullptr ? "" : request);
    // Example: a timeoutMs of 0 or -5 becomes kDefaultTimeoutMs, 30000 ms.
    const HttpAnswer answer = Post(address, method, body, timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);
    // The answer file is opened only after the post and the conversion have both succeeded.
    WriteAnswerFile(answerFile, AnswerInClientCodePage(answer));
}

void CopyReason(const std::string& reason, char* error, int errorSize)
{
    if (error == nullptr || errorSize <= 0) return;
    // Example: a 40-byte reason with errorSize 16 copies 15 bytes and a NUL; with errorSize 1 only
    // the NUL is written.
    const size_t n = std::min(reason.size(), static_cast<size_t>(errorSize - 1));
    std::memcpy(error, reason.data(), n);
    error[n] = '\0';
}

}  // namespace
}  // namespace qvn::webservice

extern "C" [[gnu::visibility("default")]] int CallWebServiceFx(const char* address, const char* method,
                                                               const char* request, const char* answerFile,
                                                               long timeoutMs, char* error, int errorSize)
{
    using namespace qvn::webservice;
    // The buffer is cleared first, so a successful call leaves an empty reason.
    CopyReason({}, error, errorSize);
    try {
        Call(address, method, request, answerFile, timeoutMs);
        return CWS_OK;
    } catch (const CallFailure& failure) {
        CopyReason(failure.reason, error, errorSize);
        return failure.code;
    } catch (const std::exception& e) {
        CopyReason(e.what(), error, errorSize);
        return CWS_TRANSPORT;
    } catch (...) {
        CopyReason("Unexpected failure", error, errorSize);
        return CWS_TRANSPORT;
    }
}

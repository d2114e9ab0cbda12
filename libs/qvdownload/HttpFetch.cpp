/*
 * Downloads one URL into a file without leaving a partial target. FetchToFile opens a
 * TemporaryFile beside the target and gives its descriptor to libcurl through a Sink. Only after a
 * successful transfer with a status below 400 does it close and rename the file onto the target;
 * on every earlier return the destructor unlinks it. FetchToFile reads the Sink's byte count and
 * write-failure flag after the transfer.
 */
#include "HttpFetch.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace qvn::download {
namespace {

struct Sink {
    int fd = -1;
    std::int64_t bytes = 0;
    bool writeFailed = false;
};

size_t WriteToSink(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t total = size * count;
    size_t done = 0;
    // write may take fewer bytes than asked, so this loops. A result of 0 or -1 ends the transfer,
    // and bytes grows only for chunks written whole.
    while (done < total) {
        const ssize_t n = ::write(sink->fd, data + done, total - done);
        if (n <= 0) {
            sink->writeFailed = true;
            return 0;  // makes curl stop with CURLE_WRITE_ERROR
        }
        done += static_cast<size_t>(n);
    }
    sink->bytes += static_cast<std::int64_t>(total);
    return total;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// A private file beside the target, removed unless released.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : name_(target + ".XXXXXX")
    {
        // mkostemp fills in the X's and creates the file in the target's folder, so the later
        // rename stays on one file system. On failure name_ is cleared so the destructor unlinks
        // nothing.
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) name_.clear();
    }
    ~TemporaryFile()
    {
        Close();
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_; }
    bool Close()
    {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }
    bool RenameTo(const std::string& target)
    {
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        // After the rename the temporary name no longer exists, and clearing it keeps the
        // destructor from unlinking.
        name_.clear();
        return true;
    }

private:
    std::string name_;
    int fd_ = -1;
};

}  // namespace

FetchResult FetchToFile(const std::string& url, const std::string& targetFile, long timeoutSeconds)
{
    FetchResult result;
    TemporaryFile part(targetFile);
    if (part.Fd() < 0) {
        result.Message = "cannot write " + targetFile;
        return result;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.Message = "HTTP client not available";
        return result;
    }
    Sink sink{part.Fd()};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.HttpStatus);
    result.Bytes = sink.bytes;
    if (code != CURLE_OK) {
        // A refusal from WriteToSink shows up as a curl error, and the flag reports it as a
        // failure to write the target.
        result.Message = sink.writeFailed ? "cannot write " + targetFile
                                          : std::string(error[0] != '\0' ? error : curl_easy_strerror(code));
        return result;
    }
    if (result.HttpStatus >= 400) {
        result.Message = "HTTP status " + std::to_string(result.HttpStatus) + " for " + url;
        return result;
    }
    // Closing first catches write errors that appear only at close. The rename then replaces the
    // target in one step.
    if (!part.Close() || !part.RenameTo(targetFile)) {
        result.Message = "cannot write " + targetFile;
        return result;
    }
    result.Ok = true;
    return result;
}

}  // namespace qvn::download

/*
 * Exports the library's C entry points. Each one reads null texts as empty, zeroes its numeric
 * outputs first and hands the work to LocalFileOutdated, MakeDownloadUrl with FetchToFile, or
 * ExtractZip. Every exception becomes a 0 result, with a message where there is a buffer, so
 * nothing is thrown across the boundary.
 */
#include "QVDownLoad.h"

#include <cstring>
#include <string>

#include "DownloadAddress.h"
#include "LocalFileStamp.h"
#include "HttpFetch.h"
#include "ZipExtract.h"

namespace {

using namespace qvn::download;

constexpr size_t kMessageBufferSize = 256;
constexpr long kDefaultTimeoutSeconds = 60;

std::string Text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

// At most 255 bytes and a NUL, never ending inside a double-byte character.
void WriteMessage(char* buffer, const std::string& text)
{
    if (buffer == nullptr) return;
    size_t n = 0;
    while (n < text.size()) {
        // A byte of 0x81 or more counts as the first byte of a double-byte character when another
        // byte follows it. Example: 254 single bytes followed by such a pair stop at 254 bytes,
        // because the pair would need 256.
        const size_t width = static_cast<unsigned char>(text[n]) >= 0x81 && n + 1 < text.size() ? 2 : 1;
        if (n + width > kMessageBufferSize - 1) break;
        n += width;
    }
    std::memcpy(buffer, text.data(), n);
    // An empty text writes only the NUL, which is how a success clears the buffer.
    buffer[n] = '\0';
}

long TimeoutSeconds(const char* text)
{
    const std::string s = Text(text);
    long value = 0;
    for (char c : s) {
        if (c == ' ') continue;
        // Spaces are skipped anywhere. Any other non-digit gives 60, as does a value already above
        // 86400 when another digit follows. Example: " 120" gives 120, while "2m" and "0" give 60.
        if (c < '0' || c > '9' || value > 86400) return kDefaultTimeoutSeconds;
        value = value * 10 + (c - '0');
    }
    return value > 0 ? value : kDefaultTimeoutSeconds;
}

void SetValue(int32_t* out, int64_t value)
{
    // Example: a 3 GiB download is reported as INT32_MAX.
    if (out != nullptr) *out = static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int CompareFileToDown(const char* Stamp, const char* LocalFile)
{
    try {
        const std::string local = Text(LocalFile);
        // An empty local name gives 0, and so does any exception, which keeps the file that is
        // there.
        return !local.empty() && LocalFileOutdated(Text(Stamp), local) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

__attribute__((visibility("default"))) int QVDownLoadFileEx(int /*Mode*/, const char* Server, const char* AppName,
                                                            const char* TimeOut, const char* RemoteFile,
                                                            const char* LocalFile, int32_t* HttpStatus, char* Message,
                                                            int32_t* Bytes, unsigned char /*Flag*/)
{
    // These are zeroed first so every early return reports 0.
    SetValue(HttpStatus, 0);
    SetValue(Bytes, 0);
    try {
        const std::string local = Text(LocalFile);
        if (local.empty()) {
            WriteMessage(Message, "no local file name");
            return 0;
        }
        const DownloadUrl url = MakeDownloadUrl(UpdateServerBase(Text(Server), Text(AppName)), Text(RemoteFile));
        if (!url.Ok) {
            WriteMessage(Message, url.Message);
            return 0;
        }
        const FetchResult fetched = FetchToFile(url.Url, local, TimeoutSeconds(TimeOut));
        SetValue(HttpStatus, fetched.HttpStatus);
        SetValue(Bytes, fetched.Bytes);
        WriteMessage(Message, fetched.Message);
        return fetched.Ok ? 1 : 0;
    } catch (const std::exception& e) {
        WriteMessage(Message, e.what());
        return 0;
    } catch (...) {
        WriteMessage(Message, "download failed");
        return 0;
    }
}

__attribute__((visibility("default"))) int UnZipFilesOrDir(const char* ZipFile, const char* DestFolder, char* Message,
                                                           int32_t* FileCount)
{
    SetValue(FileCount, 0);
    try {
        const std::string zip = Text(ZipFile);
        const std::string dest = Text(DestFolder);
        if (zip.empty() || dest.empty()) {
            WriteMessage(Message, "no zip file or destination folder");
            return 0;
        }
        const ExtractResult extracted = ExtractZip(zip, dest);
        SetValue(FileCount, extracted.Files);
        WriteMessage(Message, extracted.Message);
        return extracted.Ok ? 1 : 0;
    } catch (const std::exception& e) {
        WriteMessage(Message, e.what());
        return 0;
    } catch (...) {
        WriteMessage(Message, "unzip failed");
        return 0;
    }
}
}

// qvjobrun: runs one job through a server program library and answers the
// outcome on descriptor 3, where the worker that started it also wrote the
// job array. A process of its own, so that the library cannot harm the server.

#include <unistd.h>

#include <cerrno>
#include <string>

#include "JobRunner.h"
#include "VariantBytes.h"
#include "platform/ServerProgramLoader.h"

namespace {

constexpr int kChannel = 3;

bool ReadAll(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    std::string input;
    if (!ReadAll(kChannel, input)) return 3;
    std::string answer;
    try {
        const qvn::Variant job = qvn::VariantFromBytes(input);
        const qvn::ServerRunResult result = qvn::ServerProgramLoader::Run(argv[1], job);
        answer = qvn::EncodeRunResult(result.Succeeded(), result.ErrorText, result.ResultText);
    } catch (const std::exception& e) {
        answer = qvn::EncodeRunResult(false, std::string("The job array could not be read: ") + e.what(), {});
    }
    return WriteAll(kChannel, answer) ? 0 : 4;
}

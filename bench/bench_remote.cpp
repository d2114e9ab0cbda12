// The variant codec of the wire protocol on a 100,000 x 4 array of texts and
// numbers (the size of a large provider answer), encoded into a frame and
// decoded back, next to a deep copy of the same array in memory, which
// allocates the same texts. Goal: the codec takes at most 3 times the copy.
//
// One call with a small array argument to qvserver over loopback TCP (login
// done once), next to the same request bytes echoed over a plain loopback
// socket. Goal: the call takes at most 2 times the echo.

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <thread>

#include "QvServer.h"
#include "SuiteSteps.h"
#include "platform/Variant.h"
#include "remote/TcpTransport.h"
#include "remote/WireMessages.h"

namespace qvn {
namespace {

Variant RowsOfTextsAndNumbers(int rows)
{
    Variant table = VarArrayCreate(VarBound{0, rows - 1}, VarBound{0, 3});
    for (int i = 0; i < rows; ++i) {
        table(i, 0) = Variant(AnsiString("supplier ") + std::to_string(100000 + i));
        table(i, 1) = Variant(i);
        table(i, 2) = Variant(i * 1.25);
        table(i, 3) = Variant(AnsiString("payable document ") + std::to_string(i));
    }
    return table;
}

Variant DeepCopy(const Variant& value)
{
    if (!value.IsArray()) return value;
    const VarArray& from = value.ArrayRef();
    VarArray to = from.DimCount() == 2
                      ? VarArray(VarBound{from.LowBound(1), from.HighBound(1)}, VarBound{from.LowBound(2), from.HighBound(2)})
                      : VarArray(from.LowBound(1), from.HighBound(1));
    std::vector<Variant>& elements = to.MutableElements();
    const std::vector<Variant>& source = from.Elements();
    for (size_t i = 0; i < source.size(); ++i) elements[i] = DeepCopy(source[i]);
    return Variant(std::move(to));
}

void BM_VariantDeepCopy(benchmark::State& state)
{
    const Variant table = RowsOfTextsAndNumbers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Variant copy = DeepCopy(table);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_VariantDeepCopy)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_VariantCodec(benchmark::State& state)
{
    const Variant table = RowsOfTextsAndNumbers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string frame = EncodeFrame(WireResult{table, {}});
        WireMessage back = DecodeFramePayload(std::as_bytes(std::span(frame)).subspan(kFrameHeaderBytes));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_VariantCodec)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qvn

namespace qvn {
namespace {

Variant SmallArray()
{
    return VarArrayOf({Variant("ADMIN"), Variant("VKLB58")});
}

// A seeded suite database in a scratch folder, removed at the end.
class ScratchSuite {
public:
    ScratchSuite()
    {
        char folder[] = "/tmp/qvn-bench-XXXXXX";
        folder_ = mkdtemp(folder);
        connection_ = "sqlite:" + folder_ + "/suite.db";
        auto db = OpenDatabase(connection_, TOpenMode::CreateIfMissing);
        TSeedOptions seed;
        seed.Password = "bench";
        seed.Cost = THashCost::Minimal;
        RunSuiteSteps(*db, SuiteSchemaSteps());
        RunSuiteSteps(*db, SuiteSeedSteps(seed));
    }
    ~ScratchSuite() { std::filesystem::remove_all(folder_); }
    const std::string& Connection() const { return connection_; }

private:
    std::string folder_;
    std::string connection_;
};

void BM_RemoteCall_Loopback(benchmark::State& state)
{
    ScratchSuite suite;
    TQvServer server(TQvServerConfig{suite.Connection(), 0, "RazariDavuzevO.dmReportCounter", {}});
    DispatchPtr remote = TTcpTransport({}, TTcpLogin{"QVN", "ADMIN", "bench"})
                             .Connect(TConnectTarget{"127.0.0.1", server.Port(), "RazariDavuzevO.dmReportCounter"});
    for (auto _ : state) {
        Variant args[] = {SmallArray()};
        benchmark::DoNotOptimize(remote->Invoke("LoadTable", CallKind::Method, args));
    }
}
BENCHMARK(BM_RemoteCall_Loopback)->Unit(benchmark::kMicrosecond);

bool ReadAll(int fd, char* data, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t n = read(fd, data + done, size - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads one frame (header and payload) and answers it unchanged, until the peer closes.
void EchoFrames(int fd)
{
    std::string frame;
    char header[kFrameHeaderBytes];
    while (ReadAll(fd, header, sizeof header)) {
        const uint32_t length = FramePayloadLength(std::as_bytes(std::span<const char, kFrameHeaderBytes>(header)));
        frame.assign(header, sizeof header);
        frame.resize(sizeof header + length);
        if (!ReadAll(fd, frame.data() + sizeof header, length) || !WriteAll(fd, frame.data(), frame.size())) break;
    }
    close(fd);
}

void BM_RawTcpPingPong(benchmark::State& state)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        state.SkipWithError("no loopback socket");
        return;
    }
    std::thread echo([listener] { EchoFrames(accept(listener, nullptr, nullptr)); });
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) state.SkipWithError("no connection");
    // The bytes of the call above.
    const std::string request = EncodeFrame(WireCall{"LoadTable", CallKind::Method, {SmallArray()}, {}});
    std::string answer(request.size(), '\0');
    for (auto _ : state) {
        if (!WriteAll(client, request.data(), request.size()) || !ReadAll(client, answer.data(), answer.size())) {
            state.SkipWithError("the echo stopped");
            break;
        }
    }
    close(client);
    echo.join();
    close(listener);
}
BENCHMARK(BM_RawTcpPingPong)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qvn

// The application server under abuse, as a program of its own (qvserver
// serve, spawned over a fresh suite database) so that its peak memory is its
// own: frame headers that declare 64 MiB and send nothing more, greetings of
// nils, many connections that never speak, a storm of logins with wrong ones
// among them. After each, every correct client is served and the server's
// peak resident memory (VmHWM) stays under kPeakBoundMb; the figures are
// printed. Nothing here measures time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SuiteSteps.h"
#include "db/Database.h"
#include "platform/Exceptions.h"
#include "remote/TcpTransport.h"
#include "remote/WireMessages.h"
#include "support/RawLoopbackClient.h"
#include "support/TempDir.h"

extern char** environ;

namespace qvn::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the server's peak includes the sanitizer's
// shadow memory and quarantine: the bound then catches only what is far out
// of line (a 64 MiB buffer per connection, a password check per login).
constexpr long kPeakBoundMb = 1024;
#else
constexpr long kPeakBoundMb = 256;
#endif
constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";
constexpr const char* kPassword = "s3cret";

// qvserver serve over a suite database of its own, stopped at the end.
class SpawnedServer {
public:
    SpawnedServer()
    {
        const std::string database = "sqlite:" + dir_.Folder() + "suite.db";
        {
            auto db = OpenDatabase(database, TOpenMode::CreateIfMissing);
            TSeedOptions seed;
            seed.Password = kPassword;
            seed.Cost = THashCost::Minimal;
            RunSuiteSteps(*db, SuiteSchemaSteps());
            RunSuiteSteps(*db, SuiteSeedSteps(seed));
        }
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string errors = dir_.Folder() + "errors.log";
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args = {QVN_QVSERVER, "serve", database, "--port", "0", "--workers", "0"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, QVN_QVSERVER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) throw std::runtime_error("qvserver did not start");
        // "qvserver listening on 127.0.0.1:PORT"
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const size_t colon = line.rfind(':');
        if (line.rfind("qvserver listening on", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("qvserver said: " + line);
        port_ = std::stoi(line.substr(colon + 1));
    }
    ~SpawnedServer()
    {
        // It stops on SIGTERM whichever of its threads takes the signal; a
        // guard, not a measurement, keeps a server that does not from hanging the test.
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 600 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            ADD_FAILURE() << "qvserver did not stop on SIGTERM";
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    int Port() const { return port_; }
    // The peak resident memory so far, in MB.
    long PeakMb() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
        return -1;
    }
    std::string Errors() const
    {
        std::ifstream in(dir_.Folder() + "errors.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A correct client: logs in through the module's transport and makes a call.
bool Served(int port)
{
    try {
        DispatchPtr server =
            TTcpTransport(TTcpTimeouts{}, TTcpLogin{"QVN", "ADMIN", kPassword}).Connect(TConnectTarget{"127.0.0.1", port, kServerName});
        std::vector<Variant> args = {Variant("E"), Variant("000006")};
        return !server->Invoke("GetMessage", CallKind::Method, args).ToString().empty();
    } catch (const std::exception&) {
        return false;
    }
}

int ServedOf(int port, int clients)
{
    std::atomic<int> served = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) threads.emplace_back([&] { served += Served(port); });
    for (std::thread& t : threads) t.join();
    return served;
}

std::string LoggedInHello() { return EncodeFrame(WireHello{kServerName, {"QVN", "ADMIN", kPassword}}); }

// A raw client logged in (its Welcome read).
std::unique_ptr<RawLoopbackClient> LoggedIn(int port)
{
    auto client = std::make_unique<RawLoopbackClient>(port);
    client->Send(LoggedInHello());
    const auto welcome = client->ReadMessage();
    if (!welcome || !std::holds_alternative<WireWelcome>(*welcome)) throw std::runtime_error("not welcomed");
    return client;
}

std::string Header(uint32_t length)
{
    std::string header(4, '\0');
    for (int i = 0; i < 4; ++i) header[i] = static_cast<char>((length >> (8 * (3 - i))) & 0xFF);
    return header;
}

// The head of a message of `kind` whose one field is an array of `count`
// nils, in a frame that declares all of it; the nils follow separately.
std::string HeadOfNils(WireKind kind, uint32_t count, uint32_t& payloadBytes)
{
    std::string head = {'\x93', '\x01', static_cast<char>(kind), '\xDD'};
    for (int i = 0; i < 4; ++i) head += static_cast<char>((count >> (8 * (3 - i))) & 0xFF);
    payloadBytes = static_cast<uint32_t>(head.size()) + count;
    return Header(payloadBytes) + head;
}

void Report(const char* what, const SpawnedServer& server, int served, int clients)
{
    std::printf("[ abuse    ] %s: peak %ld MB (bound %ld MB), %d of %d correct clients served\n", what, server.PeakMb(),
                kPeakBoundMb, served, clients);
    std::fflush(stdout);
}

TEST(Abuse, FrameHeadersOf64MiBWithoutTheirBodiesCostNothingBeforeOrAfterLogin)
{
    SpawnedServer server;
    std::vector<std::unique_ptr<RawLoopbackClient>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<RawLoopbackClient>(server.Port(), "127.0.0.2"));
        clients.back()->Send(Header(64u << 20));
        clients.push_back(LoggedIn(server.Port()));
        clients.back()->Send(Header(64u << 20) + "\x94\x01\x04");  // a call, a few bytes of it
    }
    // The logged-in ones are still waiting for their bodies; a correct client is served beside them.
    const int served = ServedOf(server.Port(), 4);
    Report("8 + 8 headers of 64 MiB", server, served, 4);
    EXPECT_EQ(served, 4);
    EXPECT_LT(server.PeakMb(), kPeakBoundMb);
}

TEST(Abuse, GreetingsOfNilsAreRefusedFromTheirHeaderAndCallsOfNilsByTheirCount)
{
    SpawnedServer server;
    // Three greetings of 64 MiB of nils at once, sent whole as far as the server reads them.
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i)
        senders.emplace_back([&, i] {
            RawLoopbackClient client(server.Port(), "127.0.0." + std::to_string(2 + i));
            uint32_t payload = 0;
            const uint32_t nils = (64u << 20) - 16;
            client.Send(HeadOfNils(WireKind::Hello, nils, payload));
            const std::string chunk(1 << 20, '\xC0');
            for (uint32_t sent = 0; sent < nils && client.Send(chunk.substr(0, std::min<uint32_t>(chunk.size(), nils - sent)));)
                sent += chunk.size();
            client.ClosedByServer();
        });
    for (std::thread& t : senders) t.join();
    // After login: a call of 16 Mi nils is refused by its count, before a value is decoded.
    auto client = LoggedIn(server.Port());
    uint32_t payload = 0;
    const uint32_t nils = 16u << 20;
    client->Send(HeadOfNils(WireKind::Call, nils, payload));
    const std::string chunk(1 << 20, '\xC0');
    for (uint32_t sent = 0; sent < nils; sent += chunk.size()) client->Send(chunk);
    const auto answer = client->ReadMessage();
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(std::holds_alternative<WireRaised>(*answer));
    EXPECT_EQ(std::get<WireRaised>(*answer).Message,
              "A message of " + std::to_string(nils + 4) + " values is more than the " + std::to_string(kMaxFrameValues) +
                  " a frame may hold");
    const int served = ServedOf(server.Port(), 4);
    Report("3 greetings of 64 MiB of nils, a call of 16 Mi nils", server, served, 4);
    EXPECT_EQ(served, 4);
    EXPECT_LT(server.PeakMb(), kPeakBoundMb);
}

TEST(Abuse, ManySilentConnectionsLeaveRoomForCorrectClients)
{
    SpawnedServer server;
    std::vector<std::unique_ptr<RawLoopbackClient>> silent;
    for (int i = 0; i < 300; ++i)
        silent.push_back(std::make_unique<RawLoopbackClient>(server.Port(), "127.0.0." + std::to_string(2 + i % 3)));
    const int served = ServedOf(server.Port(), 20);
    Report("300 silent connections", server, served, 20);
    EXPECT_EQ(served, 20);
    EXPECT_LT(server.PeakMb(), kPeakBoundMb);
}

TEST(Abuse, AStormOf200LoginsWithWrongOnesAmongThemIsServedInBoundedMemory)
{
    SpawnedServer server;
    // Wrong logins of a user nobody has: each is checked at the full cost of
    // a real password (some 64 MiB), a few at a time.
    std::vector<std::thread> wrong;
    std::atomic<int> wrongRefused = 0;
    for (int i = 0; i < 8; ++i)
        wrong.emplace_back([&, i] {
            try {
                TTcpTransport(TTcpTimeouts{}, TTcpLogin{"QVN", "NOBODY" + std::to_string(i), "guess"})
                    .Connect(TConnectTarget{"127.0.0.1", server.Port(), kServerName});
            } catch (const std::exception&) {
                ++wrongRefused;
            }
        });
    const int served = ServedOf(server.Port(), 200);
    for (std::thread& t : wrong) t.join();
    Report("a storm of 200 logins beside 8 wrong ones", server, served, 200);
    EXPECT_EQ(served, 200);
    EXPECT_EQ(wrongRefused, 8);
    EXPECT_LT(server.PeakMb(), kPeakBoundMb);
    EXPECT_NE(server.Errors().find("login of user \"NOBODY0\" of company \"QVN\" from 127.0.0.1 refused"), std::string::npos)
        << server.Errors();
}

}  // namespace
}  // namespace qvn::test

#include "QvServer.h"

#include <algorithm>
#include <cstdio>

#include "AppServerSession.h"
#include "LoginGate.h"
#include "platform/Exceptions.h"
#include "remote/TcpDispatchServer.h"
#include "remote/WireMessages.h"

namespace qvn {

namespace {

// A password check needs about this long once it has its turn; a login that
// would get its turn later than this before its greeting's deadline is
// refused instead of welcomed too late.
constexpr int64_t kCheckReserveMs = 500;

// A name as a log line may show it: no line breaks or other control
// characters a client could use to forge lines, and not endless.
std::string Printable(const std::string& text)
{
    std::string shown;
    for (char c : text.substr(0, 64)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return text.size() > 64 ? shown + "..." : shown;
}

// What a database error says (a file's path, the database server's socket)
// is for the server's log; the client learns that the database failed.
class TLoggedSession : public Dispatch {
public:
    TLoggedSession(DispatchPtr session, std::function<void(const std::string&)> log)
        : session_(std::move(session)), log_(std::move(log))
    {
    }
    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override
    {
        try {
            return session_->Invoke(member, kind, args);
        } catch (const EDatabaseError& e) {
            log_(std::string(member) + " failed: " + e.Message());
            throw EDatabaseError(std::string(member) + ": " + kDatabaseFailed);
        }
    }

    static constexpr const char* kDatabaseFailed = "the suite database failed; the server's log tells why";

private:
    DispatchPtr session_;
    std::function<void(const std::string&)> log_;
};

// Logins travel in the greeting: on an address other machines reach they
// would cross the network readable by anyone on the way.
const TQvServerConfig& RefuseClearTextOffTheMachine(const TQvServerConfig& config)
{
    if (!TTcpDispatchServer::IsLoopback(config.Address) && !config.Tls.Given() && !config.InsecurePlaintext)
        throw Exception("Listening on " + config.Address +
                        " without TLS would send logins and data across the network in clear: give the server a "
                        "certificate (--tls-cert FILE --tls-key FILE), or --insecure-plaintext on a network you trust");
    return config;
}

}  // namespace

TQvServer::TQvServer(TQvServerConfig config)
    : config_(RefuseClearTextOffTheMachine(config)),
      databases_(std::make_unique<TDatabasePool>(config_.ConnectionString, config_.DatabaseConnections,
                                                 config_.DatabaseWaitMs)),
      gate_(std::make_unique<TLoginGate>(config_.PasswordChecks)),
      throttle_(std::make_unique<TLoginThrottle>(config_.Throttle, config_.NowMs ? config_.NowMs : SteadyMs))
{
    databases_->Borrow();  // a wrong database fails here, not at the first login
    listener_ = std::make_unique<TTcpDispatchServer>(
        config_.ServerName,
        [this](const TGreeting& greeting) -> DispatchPtr {
            try {
                TSessionUser user = CheckLogin(greeting);
                auto jobs = config_.Jobs ? config_.Jobs(user, *databases_) : NoSessionJobs();
                return std::make_shared<TLoggedSession>(
                    std::make_shared<TAppServerSession>(*databases_, std::move(user), std::move(jobs),
                                                        config_.ConnectionString,
                                                        TServerProgramFolder(config_.ProgramFolder)),
                    [this](const std::string& line) { Log(line); });
            } catch (const EDatabaseError& e) {
                Log("a login from " + greeting.PeerAddress + " failed: " + e.Message());
                throw Exception(std::string("Login failed: ") + TLoggedSession::kDatabaseFailed);
            }
        },
        TDispatchServerOptions{config_.Port, config_.Address, config_.Limits, config_.Tls});
}

TQvServer::~TQvServer() = default;

int TQvServer::Port() const
{
    return listener_->Port();
}

void TQvServer::Log(const std::string& line) const
{
    if (config_.Log) {
        config_.Log(line);
        return;
    }
    std::fprintf(stderr, "qvserver: %s\n", line.c_str());
    std::fflush(stderr);
}

TSessionUser TQvServer::CheckLogin(const TGreeting& greeting)
{
    const WireLogin& login = greeting.Login;
    if (!login.Given()) return LogIn(*databases_->Borrow(), login);  // refused: no login at all
    const std::string who = "user \"" + Printable(login.User) + "\" of company \"" + Printable(login.Company) +
                            "\" from " + greeting.PeerAddress;
    if (const int64_t waitMs = throttle_->WaitMs(login.User, greeting.PeerAddress); waitMs > 0) {
        const int64_t seconds = (waitMs + 999) / 1000;
        Log("login of " + who + " refused unchecked: too many failed logins, " + std::to_string(seconds) + " s to wait");
        throw Exception("Login refused: too many failed logins; try again in " + std::to_string(seconds) + " s");
    }
    const int64_t queueDeadline =
        std::min(greeting.DeadlineMs - kCheckReserveMs, SteadyMs() + static_cast<int64_t>(config_.LoginQueueMs));
    const TLoginGate::TSlot slot = gate_->Enter(queueDeadline);
    if (!slot) {
        Log("login of " + who + " refused unchecked: no turn to check it in time");
        throw Exception("The application server is busy with other logins: try again");
    }
    try {
        // The connection is borrowed only for the check itself: logins waiting
        // for their turn hold none of the connections the calls need.
        TSessionUser user = LogIn(*databases_->Borrow(), login);
        throttle_->Succeeded(login.User);
        return user;
    } catch (const EDatabaseError&) {
        throw;  // the database failed, not the login
    } catch (const Exception&) {
        const auto [userFailures, addressFailures] = throttle_->Failed(login.User, greeting.PeerAddress);
        Log("login of " + who + " refused: wrong user, password or company (" + std::to_string(userFailures) +
            " failed for the user, " + std::to_string(addressFailures) + " for the address)");
        throw;
    }
}

}  // namespace qvn

#include "QvServer.h"

#include "AppServerSession.h"
#include "platform/Exceptions.h"
#include "remote/TcpDispatchServer.h"
#include "remote/WireMessages.h"

namespace qvn {

namespace {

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
                                                 config_.DatabaseWaitMs))
{
    databases_->Borrow();  // a wrong database fails here, not at the first login
    listener_ = std::make_unique<TTcpDispatchServer>(
        config_.ServerName,
        [this](const WireLogin& login) -> DispatchPtr {
            TSessionUser user = LogIn(*databases_->Borrow(), login);
            auto jobs = config_.Jobs ? config_.Jobs(user, *databases_) : NoSessionJobs();
            return std::make_shared<TAppServerSession>(*databases_, std::move(user), std::move(jobs),
                                                       config_.ConnectionString,
                                                       TServerProgramFolder(config_.ProgramFolder));
        },
        config_.Port, 10'000, config_.Address, config_.Tls);
}

TQvServer::~TQvServer() = default;

int TQvServer::Port() const
{
    return listener_->Port();
}

}  // namespace qvn

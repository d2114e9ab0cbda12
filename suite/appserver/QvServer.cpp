#include "QvServer.h"

#include "AppServerSession.h"
#include "remote/TcpDispatchServer.h"
#include "remote/WireMessages.h"

namespace qvn {

TQvServer::TQvServer(TQvServerConfig config)
    : config_(std::move(config)),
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
        config_.Port, 10'000, config_.Address);
}

TQvServer::~TQvServer() = default;

int TQvServer::Port() const
{
    return listener_->Port();
}

}  // namespace qvn

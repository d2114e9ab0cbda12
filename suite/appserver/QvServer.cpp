#include "QvServer.h"

#include "AppServerSession.h"
#include "remote/TcpDispatchServer.h"
#include "remote/WireMessages.h"

namespace qvn {

TQvServer::TQvServer(TQvServerConfig config) : config_(std::move(config))
{
    OpenDatabase(config_.ConnectionString);  // a wrong database fails here, not at the first login
    listener_ = std::make_unique<TTcpDispatchServer>(
        config_.ServerName,
        [this](const WireLogin& login) -> DispatchPtr {
            auto db = OpenDatabase(config_.ConnectionString);
            TSessionUser user = LogIn(*db, login);
            auto jobs = config_.Jobs ? config_.Jobs(user) : NoSessionJobs();
            return std::make_shared<TAppServerSession>(std::move(db), std::move(user), std::move(jobs),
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

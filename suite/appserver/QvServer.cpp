#include "QvServer.h"

#include "AppServerSession.h"
#include "remote/TcpDispatchServer.h"
#include "remote/WireMessages.h"

namespace qvn {

TQvServer::TQvServer(TQvServerConfig config) : config_(std::move(config))
{
    if (!config_.Jobs) config_.Jobs = NoJobDesk();
    OpenDatabase(config_.ConnectionString);  // a wrong database fails here, not at the first login
    listener_ = std::make_unique<TTcpDispatchServer>(
        config_.ServerName,
        [this](const WireLogin& login) -> DispatchPtr {
            auto db = OpenDatabase(config_.ConnectionString);
            TSessionUser user = LogIn(*db, login);
            return std::make_shared<TAppServerSession>(std::move(db), std::move(user), config_.Jobs);
        },
        config_.Port);
}

TQvServer::~TQvServer() = default;

int TQvServer::Port() const
{
    return listener_->Port();
}

}  // namespace qvn

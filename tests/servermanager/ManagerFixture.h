#pragma once
// A running qvserver on a free loopback port over a fresh SQLite suite
// database, seeded as `qvserver init` seeds it (company QVN, database
// QVNDEMO, user ADMIN) and holding the server programs of a folder of its
// own, and a server manager connected to it as ADMIN.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QvServer.h"
#include "ServerManager.h"
#include "support/ProcessState.h"
#include "support/Robot.h"
#include "support/TempDir.h"
#include "support/VariantPrinting.h"

namespace qvn::test {

class SuiteServer {
public:
    static constexpr const char* kPassword = "s3cret";

    SuiteServer();
    // The server goes (Stop) and comes back (Start), on a free port or the given one.
    void Stop() { server_.reset(); }
    void Start(int port = 0);

    TServerEndpoint Endpoint(const std::string& password = kPassword) const;
    int Port() const { return server_->Port(); }
    const std::string& ConnectionString() const { return connectionString_; }
    // The folder of the server programs the server holds, with a trailing '/'.
    std::string ProgramFolder() const { return dir_.Folder() + "S_PKG/"; }

private:
    TempDir dir_;
    std::string connectionString_;
    std::unique_ptr<TQvServer> server_;
};

// A port nobody listens on.
int ClosedPort();

// A lookup request as the program forms send it.
Variant LookupRequest(const char* table, const char* kind, bool multi, const char* current = "",
                      const WideString& dataLimit = {});

class ManagerTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = SuiteServer::kPassword;

    DispatchPtr Service(const char* name) const { return manager->Call(name).ToDispatch(); }

    ScopedProcessCodePage codePage{936};
    SuiteServer suite;
    std::shared_ptr<TServerManager> manager = std::make_shared<TServerManager>(suite.Endpoint());
    Robot robot;
};

}  // namespace qvn::test

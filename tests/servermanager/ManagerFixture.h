#pragma once
// A running qvserver on a free loopback port over a fresh SQLite suite
// database, seeded as `qvserver init` seeds it (company QVN, database
// QVNDEMO, user ADMIN), and a server manager connected to it as ADMIN.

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

class ManagerTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "s3cret";

    ManagerTest();
    ~ManagerTest() override;

    TServerEndpoint Endpoint(const std::string& password = kPassword) const;
    // A port nobody listens on.
    static int ClosedPort();

    DispatchPtr Service(const char* name) const { return manager->Call(name).ToDispatch(); }
    // A lookup request as the program forms send it.
    static Variant LookupRequest(const char* table, const char* kind, bool multi, const char* current = "",
                                 const WideString& dataLimit = {});

    ScopedProcessCodePage codePage{936};
    TempDir dir;
    std::string connectionString;
    std::unique_ptr<TQvServer> server;
    std::shared_ptr<TServerManager> manager;
    Robot robot;
};

}  // namespace qvn::test

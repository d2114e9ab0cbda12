/*
 * Builds the shared server fixture. The constructor creates a SQLite database in the temp folder,
 * runs the schema and then the seed steps on it, creates the program folder and starts a
 * TQvServer. Stop and Start replace server_, and Endpoint and Port read whichever server is
 * running.
 */
#include "ManagerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "SuiteSteps.h"
#include "db/Database.h"

namespace qvn::test {

// This relies on dir_ being declared before connectionString_, so the folder exists when the
// string is built.
SuiteServer::SuiteServer() : connectionString_("sqlite:" + dir_.Folder() + "suite.db")
{
    auto db = OpenDatabase(connectionString_, TOpenMode::CreateIfMissing);
    TSeedOptions seed;
    seed.Password = kPassword;
    // Seeds the password at the minimal hash cost. Endpoint's default password is this same
    // kPassword.
    seed.Cost = THashCost::Minimal;
    // The schema steps run first, so the seed steps find their tables.
    RunSuiteSteps(*db, SuiteSchemaSteps());
    RunSuiteSteps(*db, SuiteSeedSteps(seed));
    // The folder is created before Start hands it to the server's config.
    std::filesystem::create_directories(ProgramFolder());
    Start();
}

void SuiteServer::Start(int port)
{
    TQvServerConfig config;
    config.ConnectionString = connectionString_;
    config.Port = port;
    config.ProgramFolder = ProgramFolder();
    // When a server is already running, the new one is constructed before the old one is released
    // by the assignment.
    server_ = std::make_unique<TQvServer>(config);
}

TServerEndpoint SuiteServer::Endpoint(const std::string& password) const
{
    TServerEndpoint endpoint;
    // This dereferences server_, so it is only valid while the server is started.
    endpoint.Port = server_->Port();
    endpoint.Login = TTcpLogin{"QVN", "ADMIN", password};
    return endpoint;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// function answers 0 if either call fails.
int ClosedPort()
{
    // Bound and released: nothing listens there afterwards.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

Variant LookupRequest(const char* table, const char* kind, bool multi, const char* current, const WideString& dataLimit)
{
    // The request has indices 0 to 18. Index 17 is never assigned and keeps whatever
    // VarArrayCreate gave it.
    Variant request = VarArrayCreate(0, 18);
    request[0] = Variant(table);
    request[1] = Variant(kind);
    request[2] = VarArrayOf({Variant("")});
    request[3] = Variant(multi);
    request[4] = Variant(current);
    request[5] = Variant("QVN");
    request[6] = Variant("QVNDEMO");
    request[7] = Variant(int64_t{0});
    request[8] = Variant(1);
    request[9] = Variant(false);
    request[10] = Variant(3);
    request[11] = request[12] = request[13] = Variant("");
    request[14] = Variant(dataLimit);
    request[15] = Variant(true);
    request[16] = Variant(true);
    request[18] = Variant("ADMIN");
    return request;
}

}  // namespace qvn::test

// qvserver with TLS: a client that trusts the installation's authority logs
// in and calls; a plain-text client is refused before its login is looked
// at; and an address other machines reach is refused without TLS unless the
// server is told the network is trusted.

#include <gtest/gtest.h>

#include <atomic>

#include "AppServerFixture.h"
#include "platform/Exceptions.h"
#include "remote/TlsCertificates.h"
#include "remote/WireError.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace qvn::test {
namespace {

constexpr int64_t kDay = 24 * 3600;

class AppServerTls : public AppServerTest {
protected:
    void SetUp() override
    {
        AppServerTest::SetUp();
        const TPemPair authority = MakeCertificateAuthority("authority", {-kDay, 30 * kDay});
        const TPemPair certificate = MakeServerCertificate(authority, "qvserver", {"127.0.0.1"}, {-kDay, 30 * kDay});
        authorityFile_ = files_.Write("ca.crt", authority.Certificate);
        tls_ = {files_.Write("server.crt", certificate.Certificate), files_.Write("server.key", certificate.Key)};
    }
    TQvServerConfig Config(const std::string& address = "127.0.0.1") const
    {
        TQvServerConfig config{ConnectionString(), 0, kServerName, jobs_->Factory()};
        config.Address = address;
        return config;
    }
    DispatchPtr ConnectOverTls(const std::string& authority, const TQvServer& server) const
    {
        return TTcpTransport({}, {"QVN", "ADMIN", kPassword}, {authority})
            .Connect(TConnectTarget{"127.0.0.1", server.Port(), kServerName});
    }

    static constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";
    TempDir files_;
    std::string authorityFile_;
    TTlsServerFiles tls_;
};

TEST_P(AppServerTls, LoginsAndCallsTravelOverTlsAndAPlainTextClientIsRefused)
{
    TQvServerConfig config = Config();
    config.Tls = tls_;
    const TQvServer server(config);
    auto client = ConnectOverTls(authorityFile_, server);
    std::vector<Variant> args{Variant("E"), Variant("000006"), Variant("437")};
    EXPECT_EQ(client->Invoke("GetMessage", CallKind::Method, args).ToString(), "Cannot connect to the application server!");

    const std::string plain = ErrorOf<EWireError>([&] {
        TTcpTransport({}, {"QVN", "ADMIN", kPassword}).Connect(TConnectTarget{"127.0.0.1", server.Port(), kServerName});
    });
    EXPECT_NE(plain.find("accepts TLS connections only"), std::string::npos) << plain;
    EXPECT_NE(plain.find("ServerCAFile"), std::string::npos) << "says what to configure: " << plain;
}

TEST_P(AppServerTls, AnAddressOtherMachinesReachNeedsTlsOrTheOperatorsWord)
{
    // 192.0.2.1 is reserved for documentation: no machine has it, so a
    // server that got past the refusal could not listen there either.
    const std::string refused = ErrorOf<Exception>([&] { TQvServer server(Config("192.0.2.1")); });
    EXPECT_NE(refused.find("Listening on 192.0.2.1 without TLS would send logins and data across the network in clear"),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.find("--insecure-plaintext"), std::string::npos) << refused;

    TQvServerConfig told = Config("192.0.2.1");
    told.InsecurePlaintext = true;
    EXPECT_NE(ErrorOf<Exception>([&] { TQvServer server(told); }).find("Cannot listen on 192.0.2.1"), std::string::npos)
        << "past the refusal";
    TQvServerConfig secured = Config("192.0.2.1");
    secured.Tls = tls_;
    EXPECT_NE(ErrorOf<Exception>([&] { TQvServer server(secured); }).find("Cannot listen on 192.0.2.1"), std::string::npos)
        << "past the refusal";

    // Every loopback address stays on the machine.
    EXPECT_NO_THROW(TQvServer(Config("127.0.0.2")));
}

INSTANTIATE_TEST_SUITE_P(Db, AppServerTls, ::testing::Values(TDbKind::SQLite), DbKindName);

}  // namespace
}  // namespace qvn::test

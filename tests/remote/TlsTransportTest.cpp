// TLS on the wire: a client that trusts the server's certificate authority
// reaches it; a wrong authority, an expired certificate, one made out for
// another address, a plain-text client at a TLS server and a TLS client at a
// plain-text server are each refused with a message that says which, and the
// server goes on serving. Certificates are made here, as `qvshell init` makes
// them.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "remote/TcpDispatchServer.h"
#include "remote/TcpTransport.h"
#include "remote/TlsCertificates.h"
#include "remote/WireError.h"
#include "remote/WireMessages.h"
#include "support/ErrorOf.h"
#include "support/RecordingDispatch.h"
#include "support/TempDir.h"

namespace qvn {
namespace {

using test::ErrorOf;
using test::RecordingDispatch;

constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";
// A day in seconds. Validity pairs are start and end offsets in seconds from now, as the expiry
// check below measures.
constexpr int64_t kDay = 24 * 3600;

// An authority, the server's certificates it signs, and one of another
// authority, written to a scratch folder.
class Certificates {
public:
    // One authority signs every server certificate. Only the other authority's certificate is
    // written, for a client to trust wrongly.
    Certificates()
    {
        authority_ = MakeCertificateAuthority("test authority", {-kDay, 30 * kDay});
        authorityFile = dir_.Write("ca.crt", authority_.Certificate);
        otherAuthorityFile = dir_.Write("other-ca.crt", MakeCertificateAuthority("other", {-kDay, 30 * kDay}).Certificate);
        // good names both the loopback address and localhost. expired ended a day ago. elsewhere
        // names neither, so connecting by either fails its name check.
        good = Server("good", {"127.0.0.1", "localhost"}, {-kDay, 30 * kDay});
        expired = Server("expired", {"127.0.0.1"}, {-10 * kDay, -kDay});
        elsewhere = Server("elsewhere", {"10.1.2.3", "server.example"}, {-kDay, 30 * kDay});
    }

    // Makes a key pair for the subject names, signed by authority_, writes certificate and key
    // files, and returns both paths.
    TTlsServerFiles Server(const std::string& name, const std::vector<std::string>& names, TValidity validity)
    {
        const TPemPair pair = MakeServerCertificate(authority_, "qvserver", names, validity);
        return {dir_.Write(name + ".crt", pair.Certificate), dir_.Write(name + ".key", pair.Key)};
    }
    std::string Write(const std::string& name, const std::string& text) { return dir_.Write(name, text); }

    std::string authorityFile, otherAuthorityFile;
    TTlsServerFiles good, expired, elsewhere;

private:
    test::TempDir dir_;
    TPemPair authority_;
};

class TlsTransportTest : public ::testing::Test {
protected:
    // AnswerEmptyToUnknown gives handler-less calls like Submit an answer.
    TlsTransportTest() { double_->Answer("Echo", Variant(AnsiString("pong"))).AnswerEmptyToUnknown(); }

    // A server that counts the logins that reached it.
    std::unique_ptr<TTcpDispatchServer> Serve(const TTlsServerFiles& tls)
    {
        // Listens on port 0 on loopback only. Each login that reaches the factory is counted and
        // served by the same recording object; logins_ is atomic because the count is read and
        // written across threads.
        return std::make_unique<TTcpDispatchServer>(
            kServerName,
            [this](const WireLogin&) -> DispatchPtr {
                ++logins_;
                return double_;
            },
            0, 10'000, TTcpDispatchServer::kLoopbackAddress, tls);
    }
    // An empty authority file makes a plain-text client, which the refused cases rely on.
    static DispatchPtr Connect(int port, const std::string& authorityFile, const std::string& host = "127.0.0.1")
    {
        return TTcpTransport({}, {"QVN", "ADMIN", "s3cret"}, {authorityFile}).Connect({host, port, kServerName});
    }
    static std::string Answer(const DispatchPtr& server)
    {
        std::vector<Variant> args{Variant(7)};
        // Echo answers "pong" whatever its argument.
        return server->Invoke("Echo", CallKind::Method, args).ToString();
    }

    Certificates certificates_;
    std::shared_ptr<RecordingDispatch> double_ = RecordingDispatch::Make();
    std::atomic<int> logins_{0};
};

TEST_F(TlsTransportTest, AClientThatTrustsTheAuthorityCallsByAddressAndByName)
{
    const auto server = Serve(certificates_.good);
    // The good certificate names both hosts, so both connect, and each connection logs in once,
    // two in all.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        const DispatchPtr proxy = Connect(server->Port(), certificates_.authorityFile, host);
        std::vector<Variant> args{Variant(AnsiString("over TLS")), Variant(VarArrayOf({Variant(1), Variant(2.5)}))};
        proxy->Invoke("Submit", CallKind::Method, args);
        ASSERT_FALSE(double_->Calls().empty());
        // The recorded arguments, the nested array included, must equal those sent over TLS.
        EXPECT_EQ(double_->Calls().back().args, args);
    }
    EXPECT_EQ(logins_, 2);
}

struct RefusedCase {
    const char* name;
    // Each case picks its files from the fixture's Certificates through these member pointers.
    const TTlsServerFiles Certificates::*server;  // null: a server without TLS
    const std::string Certificates::*authority;   // null: a client without TLS
    const char* host;
    std::string expected;  // part of the client's error
};

TEST_F(TlsTransportTest, EachWayOfNotTrustingIsRefusedWithItsReasonAndTheServerGoesOn)
{
    const std::vector<RefusedCase> cases = {
        {"another authority", &Certificates::good, &Certificates::otherAuthorityFile, "127.0.0.1",
         "the server's certificate is not signed by the certificate authority in " + certificates_.otherAuthorityFile},
        {"an expired certificate", &Certificates::expired, &Certificates::authorityFile, "127.0.0.1",
         "the server's certificate has expired"},
        {"a certificate made out for another address", &Certificates::elsewhere, &Certificates::authorityFile,
         "127.0.0.1", "the server's certificate is not made out for 127.0.0.1"},
        {"a certificate made out for another name", &Certificates::elsewhere, &Certificates::authorityFile,
         "localhost", "the server's certificate is not made out for localhost"},
        {"a plain-text client at a TLS server", &Certificates::good, nullptr, "127.0.0.1",
         "This application server accepts TLS connections only"},
        {"a TLS client at a plain-text server", nullptr, &Certificates::authorityFile, "127.0.0.1",
         "the application server did not answer with TLS"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A null server pointer gives empty TTlsServerFiles, a server without TLS.
        const auto server = Serve(c.server ? certificates_.*c.server : TTlsServerFiles{});
        const std::string authority = c.authority ? certificates_.*c.authority : std::string();
        const std::string error = ErrorOf<EWireError>([&] { Connect(server->Port(), authority, c.host); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The login is looked at only once the client trusts the server.
        EXPECT_EQ(logins_, 0);
        // A refused client leaves a server that a client can trust serving.
        if (c.server == nullptr || c.server == &Certificates::good) {
            const std::string trusting = c.server ? certificates_.authorityFile : std::string();
            EXPECT_EQ(Answer(Connect(server->Port(), trusting)), "pong");
            EXPECT_EQ(logins_, 1);
        }
        // Cleared so each case starts its count at zero.
        logins_ = 0;
    }
}

TEST_F(TlsTransportTest, FilesThatCannotBeUsedAreNamedAtTheStart)
{
    // A path beside a written file that never exists.
    const std::string missing = certificates_.Write("x", "") + "-missing";
    const std::string notPem = certificates_.Write("not.pem", "not a certificate\n");
    // good's certificate with expired's key: each can be read alone, but they do not belong
    // together.
    const TTlsServerFiles otherKey{certificates_.good.CertificateFile, certificates_.expired.KeyFile};
    struct Case {
        const char* name;
        TTlsServerFiles files;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{
             {"missing certificate", {missing, certificates_.good.KeyFile},
              "Cannot use the TLS certificate " + missing + ": No such file or directory"},
             {"certificate that is none", {notPem, certificates_.good.KeyFile}, "Cannot use the TLS certificate " + notPem},
             {"key that is none", {certificates_.good.CertificateFile, notPem}, "Cannot use the TLS key " + notPem},
             {"key of another certificate", otherKey, "Cannot use the TLS key " + certificates_.expired.KeyFile},
             {"key without certificate", {"", certificates_.good.KeyFile}, "Cannot use the TLS certificate"},
         }) {
        SCOPED_TRACE(c.name);
        const std::string error = ErrorOf<EWireError>([&] { Serve(c.files); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    const auto server = Serve(certificates_.good);
    // The client names an unreadable authority file in its error.
    EXPECT_NE(ErrorOf<EWireError>([&] { Connect(server->Port(), missing); })
                  .find("Cannot read the certificate authority " + missing + ": No such file or directory"),
              std::string::npos);
    EXPECT_NE(ErrorOf<EWireError>([&] { Connect(server->Port(), notPem); }).find("Cannot read the certificate authority"),
              std::string::npos);
}

TEST(TlsCertificates, AServerCertificateIsSignedByItsAuthorityAndExpiresWhenMadeTo)
{
    const TPemPair authority = MakeCertificateAuthority("a", {-kDay, 10 * kDay});
    const TPemPair other = MakeCertificateAuthority("b", {-kDay, 10 * kDay});
    // Valid from now until five days ahead.
    const TPemPair server = MakeServerCertificate(authority, "s", {"127.0.0.1"}, {0, 5 * kDay});
    EXPECT_TRUE(SignedBy(server.Certificate, authority));
    EXPECT_FALSE(SignedBy(server.Certificate, other));
    const auto expiry = CertificateExpiry(server.Certificate);
    ASSERT_TRUE(expiry.has_value());
    // 120 seconds of slack cover the time between making and checking.
    EXPECT_NEAR(static_cast<double>(*expiry - std::time(nullptr)), 5.0 * kDay, 120.0);
    EXPECT_FALSE(CertificateExpiry("no certificate").has_value());
    EXPECT_FALSE(SignedBy("no certificate", authority));
    // An authority that is no PEM is refused.
    EXPECT_NE(ErrorOf<Exception>([&] { MakeServerCertificate({"garbage", "garbage"}, "s", {}, {0, kDay}); })
                  .find("the certificate authority cannot be read"),
              std::string::npos);
    EXPECT_NE(ErrorOf<Exception>([&] {
                  // An authority certificate paired with another authority's key is refused as not
                  // belonging.
                  MakeServerCertificate({authority.Certificate, other.Key}, "s", {}, {0, kDay});
              }).find("does not belong"),
              std::string::npos);
}

}  // namespace
}  // namespace qvn

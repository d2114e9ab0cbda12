// User IDs and company codes name a user or company exactly as stored and
// logged in. Beside the sample user ADMIN of company QVN the database holds
// "admin", a separate account in the same company, and "qvn", a separate
// company (database "qvndemo") ADMIN may also enter. Every attempt of one to
// reach the other's jobs, schemes, settings and receivers through a spelling
// that differs only in case is refused, and nothing of the other's changes.

#include <gtest/gtest.h>

#include <algorithm>

#include "AppServerFixture.h"
#include "JobDesk.h"
#include "JobSetup.h"
#include "QueueSessionJobs.h"
#include "SuiteSteps.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

// The "admin" account's own password, different from kPassword, so the two accounts cannot log in
// with each other's password.
constexpr const char* kOtherPassword = "other-s3cret";

// The twelve arguments of a server run of `ticket` as `company`/`user`.
std::vector<Variant> ServerRun(const std::string& ticket, const char* company, const char* user, const char* companyDB)
{
    // Element 0 is the ticket, 3 the company, 4 the user and 7 the company database; the rest is
    // the same for every run.
    return {Variant(ticket), Variant("VKLB58"), Variant(""), Variant(company), Variant(user), Variant("VKLB58S.Class1"),
            Variant("B"), Variant(companyDB), Variant("202401"), Variant(0), Variant("1"), Variant(12)};
}

// Before each test, seeds the lower-case user and company beside the sample ones and switches the
// server to the stored job queue.
class Identity : public AppServerTest {
protected:
    void SetUp() override
    {
        AppServerTest::SetUp();
        // Seeds nothing when the base setup skipped the test or failed fatally.
        if (IsSkipped() || HasFatalFailure()) return;
        // "admin" in QVN, and ADMIN (its own password) also in company "qvn".
        TSeedOptions lower;
        lower.User = "admin";
        lower.Password = kOtherPassword;
        lower.Cost = THashCost::Minimal;
        TSeedOptions otherCompany;
        otherCompany.CompanyCode = "qvn";
        otherCompany.CompanyDB = "qvndemo";
        otherCompany.Password = kPassword;
        otherCompany.Cost = THashCost::Minimal;
        // Keeps only the steps named "sample company", "sample user" and "sample scheme" from each
        // seed, so each adds just its account, its company and a "sample" scheme.
        for (const TSeedOptions& seed : {lower, otherCompany}) {
            std::vector<TSuiteStep> steps = SuiteSeedSteps(seed);
            std::erase_if(steps, [](const TSuiteStep& s) {
                return s.Name != "sample company" && s.Name != "sample user" && s.Name != "sample scheme";
            });
            RunSuiteSteps(*db_, steps);
        }
        setup_.ConnectionString = ConnectionString();
        // Restarts the server on the stored queue so jobs are kept per user and company and can be
        // read back with TJobDesk.
        Restart(QueueSessionJobs(setup_));
    }

    TJobSetup setup_;
};

TEST_P(Identity, AUserWhoseIdDiffersOnlyInCaseReachesNoneOfTheOthersJobsOrSchemes)
{
    auto owner = Connect();
    // Both connections are open at once: the owner as ADMIN and the other as "admin" with its own
    // password.
    auto intruder = Connect({"QVN", "admin", kOtherPassword});
    // A job registered through Request1, and below one queued through Request, both owned by
    // ADMIN.
    const std::string ticket = Call(*owner, "Request1", {JobArray("QVN", "ADMIN", "QVNDEMO"), Variant("PC01")}).ToString();
    ASSERT_NE(ticket, "ERROR") << Call(*owner, "ErrorDescript", {}).ToString();
    const std::string queued = Call(*owner, "Request", {JobArray("QVN", "ADMIN", "QVNDEMO")}).ToString();
    ASSERT_NE(queued, "ERROR");

    struct Attempt {
        const char* what;
        const char* member;
        std::vector<Variant> args;
        const char* error;
    };
    // Every attempt comes through the "admin" connection. Each one that names ADMIN is refused for
    // the user. The one naming "admin" has a null error because it passes that check and is
    // answered as an unknown job instead.
    const Attempt attempts[] = {
        {"submit in the other's name", "Request", {JobArray("QVN", "ADMIN", "QVNDEMO")},
         "Request: user \"ADMIN\" is not the user of this connection"},
        {"register in the other's name", "Request1", {JobArray("QVN", "ADMIN", "QVNDEMO"), Variant("PC02")},
         "Request1: user \"ADMIN\" is not the user of this connection"},
        {"run the other's job naming the other", "ExecSvrDLL", ServerRun(ticket, "QVN", "ADMIN", "QVNDEMO"),
         "ExecSvrDLL: user \"ADMIN\" is not the user of this connection"},
        {"run the other's job in its own name", "ExecSvrDLL", ServerRun(ticket, "QVN", "admin", "QVNDEMO"),
         nullptr},  // the queue answers that there is no such job
        {"read the other's schemes", "LoadTable", {Row({Variant("ADMIN"), Variant("VKLB58")})},
         "LoadTable: user \"ADMIN\" is not the user of this connection"},
        {"ask for the other's scheme", "CheckValue",
         {Variant("GENES"), Variant("01"), Variant("QVNDEMO"), Row({Variant("sample"), Variant("ADMIN"), Variant("VKLB58")}),
          Variant()},
         "CheckValue: user \"ADMIN\" is not the user of this connection"},
        {"overwrite the other's scheme", "InsertConTable",
         {Row({Variant("sample"), Variant("ADMIN"), Variant("20240131"), Variant("VKLB58"), Variant("x;"), Variant("1"),
               Variant(true)})},
         "InsertConTable: user \"ADMIN\" is not the user of this connection"},
        {"delete the other's scheme", "DeleteConTable", {Row({Variant("sample"), Variant("ADMIN"), Variant("VKLB58")})},
         "DeleteConTable: user \"ADMIN\" is not the user of this connection"},
        {"rename the other's scheme", "ChangeConName",
         {Row({Variant("sample"), Variant("ADMIN"), Variant("VKLB58")}), Row({Variant("mine"), Variant("ADMIN"), Variant("VKLB58")})},
         "ChangeConName: user \"ADMIN\" is not the user of this connection"},
        {"the other's rights", "GetPower", {Row({Variant("QVNDEMO"), Variant("ADMIN"), Variant("VKLB58"), Variant("")})},
         "GetPower: user \"ADMIN\" is not the user of this connection"},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        std::vector<Variant> args = a.args;
        // ErrorOf yields the message of the EOleError the call raises.
        const std::string error = ErrorOf<EOleError>([&] { intruder->Invoke(a.member, CallKind::Method, args); });
        if (a.error)
            EXPECT_EQ(error, a.error);
        else
            EXPECT_EQ(error, "There is no job " + ticket);
    }
    // A report of the other's job is ignored, as for any job not the caller's.
    Call(*intruder, "UpdateStatus1", {Variant(ticket), Variant("reported by admin"), Variant(Now())});

    TJobDesk ownersDesk(setup_, TJobCaller{"ADMIN", "QVN"});
    const auto job = ownersDesk.GetJob(ticket);
    ASSERT_TRUE(job.has_value());
    // Still Registered, so the other account's report did not change the job; the owner still sees
    // both jobs.
    EXPECT_EQ(job->State, TJobState::Registered);
    EXPECT_EQ(ownersDesk.ListJobs().size(), 2u);
    TJobDesk intrudersDesk(setup_, TJobCaller{"admin", "QVN"});
    // "admin" sees neither of ADMIN's jobs and lists none of its own.
    EXPECT_FALSE(intrudersDesk.GetJob(ticket).has_value());
    EXPECT_FALSE(intrudersDesk.GetJob(queued).has_value());
    EXPECT_TRUE(intrudersDesk.ListJobs().empty());
    // Exactly one "sample" scheme of ADMIN, and its property list is not "x;", so the overwrite
    // attempt changed nothing.
    EXPECT_EQ(db_->Query("SELECT COUNT(*) AS N FROM QVNCONSAVE WHERE CREATOR = 'ADMIN' AND NCONDITION = 'sample' "
                         "AND SCONDITION <> 'x;'")
                  .FieldAsInt64("N"),
              1);
}

TEST_P(Identity, ACompanyWhoseCodeDiffersOnlyInCaseIsAnotherCompany)
{
    auto owner = Connect();
    const std::string ticket = Call(*owner, "Request1", {JobArray("QVN", "ADMIN", "QVNDEMO"), Variant("PC01")}).ToString();
    ASSERT_NE(ticket, "ERROR");
    // ADMIN logged into company "qvn", whose database is "qvndemo".
    auto elsewhere = Connect({"qvn", "ADMIN", kPassword});
    struct Attempt {
        const char* what;
        const char* member;
        std::vector<Variant> args;
        const char* error;
    };
    // Each attempt names company QVN or database QVNDEMO from the "qvn" connection. The first
    // GetCounter case has both wrong, and its error names the company, so the company is checked
    // before the database.
    const Attempt attempts[] = {
        {"submit for the other company", "Request", {JobArray("QVN", "ADMIN", "qvndemo")},
         "Request: company \"QVN\" is not the company of this connection"},
        {"run a job of the other company", "ExecSvrDLL", ServerRun(ticket, "QVN", "ADMIN", "qvndemo"),
         "ExecSvrDLL: company \"QVN\" is not the company of this connection"},
        {"its system parameters", "GetSysInfo", {Variant("QVN")},
         "GetSysInfo: company \"QVN\" is not the company of this connection"},
        {"its settings", "GetCounter", {Variant("RESULTCONNECTSTRING"), Variant(), Row({Variant("QVN"), Variant("QVNDEMO")})},
         "GetCounter: company \"QVN\" is not the company of this connection"},
        {"its database's settings", "GetCounter",
         {Variant("RESULTCONNECTSTRING"), Variant(), Row({Variant("qvn"), Variant("QVNDEMO")})},
         "GetCounter: company database \"QVNDEMO\" is not the one of this connection"},
        {"its notice receivers", "GetLookupRows", {Variant("QVNMA"), Variant("04"), Variant("QVNDEMO")},
         "GetLookupRows: company database \"QVNDEMO\" is not the one of this connection"},
        {"one of its receivers", "CheckValue", {Variant("QVNMA"), Variant("01"), Variant("QVNDEMO"), Row({Variant("U001")}), Variant()},
         "CheckValue: company database \"QVNDEMO\" is not the one of this connection"},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        std::vector<Variant> args = a.args;
        // Each refusal must match exactly; SCOPED_TRACE labels a mismatch with the attempt.
        EXPECT_EQ(ErrorOf<EOleError>([&] { elsewhere->Invoke(a.member, CallKind::Method, args); }), a.error);
    }
    // The job of company QVN is not the same user's job in company qvn.
    std::vector<Variant> run = ServerRun(ticket, "qvn", "ADMIN", "qvndemo");
    EXPECT_EQ(ErrorOf<EOleError>([&] { elsewhere->Invoke("ExecSvrDLL", CallKind::Method, run); }),
              "There is no job " + ticket);
    // The report from company "qvn" is dropped: in QVN the job stays Registered, and ADMIN in
    // "qvn" does not see it at all.
    Call(*elsewhere, "UpdateStatus1", {Variant(ticket), Variant("reported elsewhere"), Variant(Now())});
    EXPECT_EQ(TJobDesk(setup_, TJobCaller{"ADMIN", "QVN"}).GetJob(ticket)->State, TJobState::Registered);
    EXPECT_FALSE(TJobDesk(setup_, TJobCaller{"ADMIN", "qvn"}).GetJob(ticket).has_value());
}

// Runs these tests once for each database kind the macro supplies.
QVN_INSTANTIATE_DB_TEST(Identity);

}  // namespace
}  // namespace qvn::test

// The connection pool of the application server: connections are shared by
// borrowers, never more than the pool's size are open, and a connection
// comes back without its transaction, or not at all when it was lost.

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

#include "db/DatabasePool.h"
#include "db/DbFixture.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

class DatabasePoolTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db_->ExecuteScript("CREATE TABLE ITEMS (CODE VARCHAR(10) NOT NULL PRIMARY KEY)");
    }

    static int64_t BackendOf(TDatabase& db) { return db.Query("SELECT pg_backend_pid() AS PID").FieldAsInt64("PID"); }

    // Ends a PostgreSQL session from outside (as a server restart or an
    // administrator would) and waits until its process is gone, so the
    // session's socket has been closed.
    void EndBackend(int64_t pid)
    {
        db_->Query("SELECT pg_terminate_backend(:PID) AS DONE", {{"PID", Variant(pid)}});
        while (db_->Query("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE pid = :PID", {{"PID", Variant(pid)}})
                   .FieldAsInt64("N") != 0)
            std::this_thread::yield();
    }
};

TEST_P(DatabasePoolTest, AConnectionComesBackWithoutTheTransactionItsBorrowerLeftOpen)
{
    TDatabasePool pool(ConnectionString(), 2);
    {
        auto lease = pool.Borrow();
        lease->StartTransaction();
        lease->Execute("INSERT INTO ITEMS (CODE) VALUES ('A')");
    }  // given back without a commit: a transaction never spans two calls
    EXPECT_EQ(pool.IdleCount(), 1);
    auto lease = pool.Borrow();
    EXPECT_EQ(pool.OpenCount(), 1) << "the idle connection is lent again";
    EXPECT_FALSE(lease->InTransaction());
    EXPECT_EQ(lease->Query("SELECT COUNT(*) AS N FROM ITEMS").FieldAsInt64("N"), 0);
    lease->StartTransaction();  // would raise "already active" on a connection that kept its transaction
    lease->Rollback();
}

TEST_P(DatabasePoolTest, NoMoreThanItsSizeAreOpenAndABorrowerWaitsForOneToComeBack)
{
    TDatabasePool pool(ConnectionString(), 2);
    std::optional<TDatabasePool::TLease> first(pool.Borrow());
    auto second = pool.Borrow();
    std::promise<void> borrowing;
    auto third = std::async(std::launch::async, [&] {
        borrowing.set_value();
        auto lease = pool.Borrow();
        return lease->Query("SELECT COUNT(*) AS N FROM ITEMS").FieldAsInt64("N");
    });
    borrowing.get_future().wait();
    EXPECT_EQ(pool.OpenCount(), 2);
    first.reset();
    EXPECT_EQ(third.get(), 0);
    EXPECT_EQ(pool.OpenCount(), 2);
}

TEST_P(DatabasePoolTest, ABorrowerThatFindsNoConnectionWithinTheWaitLimitIsToldTheDatabaseIsBusy)
{
    TDatabasePool pool(ConnectionString(), 1, 0);
    auto lent = pool.Borrow();
    const std::string error = ErrorOf<EDatabaseError>([&] { pool.Borrow(); });
    EXPECT_NE(error.find("The database is busy"), std::string::npos) << error;
    EXPECT_EQ(pool.OpenCount(), 1);
}

TEST_P(DatabasePoolTest, AConnectionThatCannotBeOpenedLeavesItsPlaceFree)
{
    const std::string missing =
        Kind() == TDbKind::SQLite ? "sqlite:" + dir_.Folder() + "no/such.db" : "postgresql:///qvntest?host=/nonexistent-qvn";
    TDatabasePool pool(missing, 1, 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string error = ErrorOf<EDatabaseError>([&] { pool.Borrow(); });
        EXPECT_EQ(error.find("busy"), std::string::npos) << "attempt " << attempt << ": " << error;
        EXPECT_EQ(pool.OpenCount(), 0);
    }
}

TEST_P(DatabasePoolTest, AConnectionLostWhileLentIsClosedWhenGivenBack)
{
    if (Kind() != TDbKind::PostgreSQL) GTEST_SKIP() << "an embedded database is never lost";
    TDatabasePool pool(ConnectionString(), 1);
    int64_t lostBackend = 0;
    {
        auto lease = pool.Borrow();
        lostBackend = BackendOf(*lease);
        EndBackend(lostBackend);
    }
    EXPECT_EQ(pool.OpenCount(), 0);
    auto lease = pool.Borrow();
    EXPECT_NE(BackendOf(*lease), lostBackend);
}

TEST_P(DatabasePoolTest, AnIdleConnectionTheServerEndedIsNotLentAgain)
{
    if (Kind() != TDbKind::PostgreSQL) GTEST_SKIP() << "an embedded database is never lost";
    TDatabasePool pool(ConnectionString(), 1);
    int64_t idleBackend = 0;
    {
        auto lease = pool.Borrow();
        idleBackend = BackendOf(*lease);
    }
    EndBackend(idleBackend);
    auto lease = pool.Borrow();  // the first statement of the call works: no "server closed the connection"
    EXPECT_NE(BackendOf(*lease), idleBackend);
    EXPECT_EQ(pool.OpenCount(), 1);
}

QVN_INSTANTIATE_DB_TEST(DatabasePoolTest);

}  // namespace
}  // namespace qvn::test

#pragma once
// Connections to one database shared by many users who each need one for a
// moment only: a server session borrows a connection for one call and gives
// it back, so the number of open connections follows the calls running at
// once, not the clients logged in. At most Size connections are open; a
// borrower waits while all are lent, up to the wait limit, then raises
// EDatabaseError. A connection comes back clean or not at all: a transaction
// left open is rolled back (transactions never span calls), and a connection
// that is lost, or whose rollback fails, is closed instead of kept. An idle
// connection is looked at again before it is lent (a server may have ended
// it meanwhile).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/Database.h"

namespace qvn {

class TDatabasePool {
public:
    // Opens nothing yet; connections are made as borrowers need them.
    TDatabasePool(std::string connectionString, int size, int waitMs = 30'000);
    ~TDatabasePool();
    TDatabasePool(const TDatabasePool&) = delete;
    TDatabasePool& operator=(const TDatabasePool&) = delete;

    // A borrowed connection; gives it back when it goes.
    class TLease {
    public:
        TLease(TLease&& other) noexcept : pool_(other.pool_), db_(std::move(other.db_)) {}
        TLease& operator=(TLease&&) = delete;
        ~TLease();
        TDatabase& operator*() const { return *db_; }
        TDatabase* operator->() const { return db_.get(); }

    private:
        friend class TDatabasePool;
        TLease(TDatabasePool& pool, std::unique_ptr<TDatabase> db) : pool_(pool), db_(std::move(db)) {}
        TDatabasePool& pool_;
        std::unique_ptr<TDatabase> db_;
    };

    // An idle connection, else a new one while fewer than Size are open.
    // Raises EDatabaseError when none is free within the wait limit, or the
    // database cannot be opened.
    TLease Borrow();

    int Size() const { return size_; }
    // Connections open now, lent or idle.
    int OpenCount() const;
    int IdleCount() const;

private:
    void GiveBack(std::unique_ptr<TDatabase> db);

    std::string connectionString_;
    int size_;
    int waitMs_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<TDatabase>> idle_;
    int open_ = 0;  // lent and idle
};

}  // namespace qvn

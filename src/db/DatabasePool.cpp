/*
 * Lends connections to one database to many borrowers, keeping a list of idle connections and a
 * count of all open ones under one mutex. Borrow reuses an idle connection that is still
 * connected, opens a new one while fewer than size_ are open, or waits on freed_ until the
 * deadline. A lease hands its connection back through GiveBack when it goes, which keeps it only
 * if MadeClean passes. Each change that frees room signals freed_ once.
 */
#include "db/DatabasePool.h"

#include <chrono>

namespace qvn {

namespace {

// Whether a connection may serve the next borrower: no transaction left
// behind, and still connected.
bool MadeClean(TDatabase& db)
{
    try {
        // A failing rollback or ConnectionLost check lands in the catch, so that connection is
        // closed rather than kept.
        if (db.InTransaction()) db.Rollback();
        return !db.InTransaction() && !db.ConnectionLost();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TDatabasePool::TDatabasePool(std::string connectionString, int size, int waitMs)
    : connectionString_(std::move(connectionString)), size_(size < 1 ? 1 : size), waitMs_(waitMs < 0 ? 0 : waitMs)
{
}

TDatabasePool::~TDatabasePool() = default;

TDatabasePool::TLease::~TLease()
{
    if (db_) pool_.GiveBack(std::move(db_));
}

TDatabasePool::TLease TDatabasePool::Borrow()
{
    std::unique_lock lock(mutex_);
    // The deadline is set once, so waking up and finding only lost idle connections does not
    // extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
    for (;;) {
        while (!idle_.empty()) {
            std::unique_ptr<TDatabase> db = std::move(idle_.back());
            idle_.pop_back();
            if (!db->ConnectionLost()) return TLease(*this, std::move(db));
            --open_;  // the server ended it while it was idle
        }
        if (open_ < size_) break;
        if (!freed_.wait_until(lock, deadline, [this] { return !idle_.empty() || open_ < size_; }))
            throw EDatabaseError("The database is busy: no connection came free within " +
                                 std::to_string(waitMs_ / 1000) + " s (" + std::to_string(size_) +
                                 " connections, all in use)");
    }
    // Counting the connection before unlocking stops other borrowers from opening more than size_
    // at once.
    ++open_;  // reserved before the slow open, which runs without the lock
    lock.unlock();
    try {
        return TLease(*this, OpenDatabase(connectionString_));
    } catch (...) {
        lock.lock();
        // Undoing the reservation and waking one waiter lets that waiter try to open the
        // connection itself.
        --open_;
        freed_.notify_one();
        throw;
    }
}

void TDatabasePool::GiveBack(std::unique_ptr<TDatabase> db)
{
    // The rollback runs outside the lock, so a slow rollback does not hold up other borrowers.
    const bool clean = MadeClean(*db);
    if (!clean) db.reset();  // closed outside the lock
    std::lock_guard lock(mutex_);
    if (clean)
        idle_.push_back(std::move(db));
    else
        --open_;
    // Either way a waiter can now go on: a clean connection is idle, and a dropped one leaves
    // open_ below size_.
    freed_.notify_one();
}

int TDatabasePool::OpenCount() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

int TDatabasePool::IdleCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(idle_.size());
}

}  // namespace qvn

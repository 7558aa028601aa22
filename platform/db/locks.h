#pragma once
// Table locks honoured by every program of the suite.
//
// Each folder of tables has a lock file, "tables.lock".  A program that has a
// table open holds a POSIX record lock on one byte of that file whose offset
// is derived from the table's name: a read lock for a shared open, a write
// lock for an exclusive open.  The kernel drops the locks of a program that
// ends or crashes, so a lock is never left stale, and the locks work on the
// network file systems that carry SQLite's own locks.  Inside one process the
// holds are counted here (POSIX locks do not conflict within a process):
// an exclusive open conflicts with any other open of the table, and any open
// conflicts with an exclusive one.  Schema changes (alter, empty, delete,
// replace) take the write lock for their duration; they conflict only with
// other programs, since the program making the change closes or refreshes its
// own cursors.
//
// A folder opened read-only takes no file locks: nothing is written there.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::db::detail {

// Shared and Exclusive are the holds of an open table; Access is the short
// hold of a query that reads or writes the table (it conflicts only with an
// exclusive open by another program); Schema is the hold of a structure change.
enum class LockMode { Shared, Exclusive, Access, Schema };

class TableLock {
public:
    TableLock() = default;
    // Throws LockError naming `displayName` when the table is held against this use.
    TableLock(const std::filesystem::path& folder, std::string_view table, LockMode mode,
              bool useFile, std::string_view displayName);
    ~TableLock();
    TableLock(TableLock&& o) noexcept;
    TableLock& operator=(TableLock&& o) noexcept;
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    bool held() const { return !key_.empty(); }
    void release();

private:
    std::string key_;    // canonical folder
    std::string table_;  // upper-case table name
    LockMode mode_ = LockMode::Shared;
    bool useFile_ = false;
};

// The name of the lock file in every folder of tables.
inline constexpr const char* kLockFileName = "tables.lock";

}  // namespace platform::db::detail

/*
 * Counts, inside this process, the holds on each table of each folder and mirrors the strongest of
 * them as a single kernel lock per table. The constructor finds the folder's key, refuses
 * conflicts among the process's own holds, opens the lock file if needed, adds the hold and then
 * asks the kernel; release() takes the same steps back. Both work on the static registry under one
 * mutex. A folder's lock file is opened once and stays open until its last hold ends, because
 * closing any descriptor of a file drops all POSIX locks the process has on it.
 */
#include "platform/db/locks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/db/value.h"

namespace platform::db::detail {

namespace {

// The holds of one table in this process. fileLevel changes only after a kernel call, so comparing
// it with wantedLevel() tells whether another call is needed.
struct Counts {
    int shared = 0;
    int exclusive = 0;
    int schema = 0;
    int fileLevel = F_UNLCK;  // what the kernel holds for this process
};

// One folder and its one descriptor, shared by all its tables. fd stays -1 until a hold with
// useFile needs the lock file.
struct FolderLocks {
    int fd = -1;
    std::string lockFile;
    std::map<std::string, Counts> tables;
    // The folder paths, as given, that were found to lead to this folder.
    std::vector<std::string> spellings;
};

// Guards both registry() and keysByPath(); whoever touches either must hold it.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, FolderLocks>& registry() {
    static std::map<std::string, FolderLocks> r;
    return r;
}

// The canonical key of each absolute folder path given to a lock while its
// folder is in the registry: a program that runs many short statements in a
// folder finds the key once instead of resolving the path for every
// statement.  (A relative path depends on the working folder and is always
// resolved.)
std::map<std::string, std::string>& keysByPath() {
    static std::map<std::string, std::string> k;
    return k;
}

// Drops the folder's entry, closing its lock file, and forgets its paths.
void eraseFolder(std::map<std::string, FolderLocks>::iterator it) {
    // The caller holds the registry's mutex. The paths go with the entry, so a link that is later
    // pointed at another folder is resolved afresh. The iterator and all references into the entry
    // are dead afterwards.
    if (it->second.fd >= 0) close(it->second.fd);
    for (const auto& path : it->second.spellings) keysByPath().erase(path);
    registry().erase(it);
}

// All programs must compute the same byte for a table, so neither the hash nor the upper-casing
// before it can change in one program alone. The remainder is at most 0x3ffffffe, which gives
// offsets from 1 to 0x3fffffff and fits a signed 32-bit off_t.
off_t lockOffset(const std::string& upperTable) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : upperTable) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<off_t>(h % 0x3fffffffull) + 1;
}

// Sets the kernel's lock on the table's byte; false when another process holds
// a conflicting lock.
bool setFileLock(int fd, const std::string& table, int type) {
    struct flock fl {};
    fl.l_type = static_cast<short>(type);
    fl.l_whence = SEEK_SET;
    fl.l_start = lockOffset(table);
    fl.l_len = 1;
    // F_SETLK answers at once instead of waiting for the other program; only a call interrupted by
    // a signal is repeated.
    while (fcntl(fd, F_SETLK, &fl) == -1) {
        if (errno == EINTR) continue;
        return false;
    }
    return true;
}

// The strongest hold decides. With shared = 2 and schema = 1 the result is F_WRLCK; when the
// schema hold ends it falls to F_RDLCK, not to F_UNLCK, so the open cursors stay protected.
int wantedLevel(const Counts& c) {
    if (c.exclusive > 0 || c.schema > 0) return F_WRLCK;
    if (c.shared > 0) return F_RDLCK;
    return F_UNLCK;
}

// Resolving links and ".." makes different spellings of a folder meet in one entry. A folder that
// cannot be resolved is keyed by its absolute path.
std::string canonicalKey(const std::filesystem::path& folder) {
    std::error_code ec;
    auto c = std::filesystem::canonical(folder, ec);
    return (ec ? std::filesystem::absolute(folder) : c).string();
}

}  // namespace

TableLock::TableLock(const std::filesystem::path& folder, std::string_view table, LockMode mode,
                     bool useFile, std::string_view displayName) {
    const std::string& path = folder.native();
    std::string key;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        if (auto known = keysByPath().find(path); known != keysByPath().end()) key = known->second;
    }
    // A path not known is resolved outside the registry's lock.
    if (key.empty()) key = canonicalKey(folder);
    std::string upper = upperName(table);
    std::lock_guard<std::mutex> lock(registryMutex());
    // Both lookups create what they do not find, so each refusal below has to call cleanup() or an
    // empty entry would remain.
    auto& entry = registry()[key];
    auto& counts = entry.tables[upper];
    // Removes the table's entry, and the folder's, once nothing holds them. Afterwards counts and
    // entry may dangle, so it comes after their last use; the messages are built from key and
    // displayName instead.
    auto cleanup = [&] {
        if (counts.shared == 0 && counts.exclusive == 0 && counts.schema == 0)
            entry.tables.erase(upper);
        if (entry.tables.empty()) eraseFolder(registry().find(key));
    };

    // Access holds are counted as shared, so a running query also keeps out an exclusive open in
    // this process. Access and Schema themselves pass both checks and are tested against other
    // programs alone.
    if (mode == LockMode::Exclusive && (counts.shared > 0 || counts.exclusive > 0)) {
        cleanup();
        throw LockError(std::string(displayName) +
                        ": tabulku nelze otevřít výlučně, je již otevřena.");
    }
    if (mode == LockMode::Shared && counts.exclusive > 0) {
        cleanup();
        throw LockError(std::string(displayName) + ": tabulka je otevřena výlučně.");
    }

    if (useFile && entry.fd < 0) {
        entry.lockFile = (std::filesystem::path(key) / kLockFileName).string();
        // A write lock needs a descriptor open for writing, hence O_RDWR. O_CLOEXEC keeps the
        // descriptor out of programs started from this one.
        entry.fd = open(entry.lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (entry.fd < 0) {
            // Saved first, because cleanup() may change errno.
            int err = errno;
            cleanup();
            throw LockError(std::string(displayName) + ": nelze otevřít soubor zámků " +
                            (std::filesystem::path(key) / kLockFileName).string() + " (" +
                            std::strerror(err) + ").");
        }
    }

    switch (mode) {
        case LockMode::Shared:
        case LockMode::Access: ++counts.shared; break;
        case LockMode::Exclusive: ++counts.exclusive; break;
        case LockMode::Schema: ++counts.schema; break;
    }
    if (entry.fd >= 0) {
        // The new hold is already counted, so this is the level needed with it. A second shared
        // open goes from 1 to 2, still wants F_RDLCK and makes no kernel call.
        int want = wantedLevel(counts);
        if (want != counts.fileLevel) {
            if (!setFileLock(entry.fd, upper, want)) {
                // A constructor that throws runs no destructor, so the count is taken back here.
                // The refused call left the kernel's earlier lock as it was, and fileLevel still
                // describes it.
                switch (mode) {
                    case LockMode::Shared:
                    case LockMode::Access: --counts.shared; break;
                    case LockMode::Exclusive: --counts.exclusive; break;
                    case LockMode::Schema: --counts.schema; break;
                }
                cleanup();
                switch (mode) {
                    case LockMode::Shared:
                    case LockMode::Access:
                        throw LockError(std::string(displayName) +
                                        ": tabulku má výlučně otevřenou jiný program.");
                    case LockMode::Exclusive:
                        throw LockError(std::string(displayName) +
                                        ": tabulku nelze otevřít výlučně, používá ji jiný program.");
                    case LockMode::Schema:
                        throw LockError(std::string(displayName) +
                                        ": tabulku používá jiný program, nelze měnit její strukturu.");
                }
            }
            counts.fileLevel = want;
        }
    }
    // Remembered only after success, when the entry is sure to stay. emplace() reports a path
    // already known, so each spelling is listed once for eraseFolder().
    if (folder.is_absolute() && keysByPath().emplace(path, key).second) entry.spellings.push_back(path);
    key_ = std::move(key);
    table_ = std::move(upper);
    mode_ = mode;
    useFile_ = useFile;
}

TableLock::~TableLock() { release(); }

TableLock::TableLock(TableLock&& o) noexcept
    : key_(std::move(o.key_)), table_(std::move(o.table_)), mode_(o.mode_), useFile_(o.useFile_) {
    // An empty key marks an object without a hold. A moved-from string need not be empty, and
    // without this the same hold would be counted down twice.
    o.key_.clear();
}

TableLock& TableLock::operator=(TableLock&& o) noexcept {
    if (this != &o) {
        // The hold owned so far is given up before the other one is taken over.
        release();
        key_ = std::move(o.key_);
        table_ = std::move(o.table_);
        mode_ = o.mode_;
        useFile_ = o.useFile_;
        o.key_.clear();
    }
    return *this;
}

void TableLock::release() {
    // Covers default-built, moved-from and already released objects, so a repeated release does
    // nothing.
    if (key_.empty()) return;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = registry().find(key_);
    if (it != registry().end()) {
        auto& entry = it->second;
        auto t = entry.tables.find(table_);
        if (t != entry.tables.end()) {
            auto& counts = t->second;
            switch (mode_) {
                case LockMode::Shared:
                case LockMode::Access: --counts.shared; break;
                case LockMode::Exclusive: --counts.exclusive; break;
                case LockMode::Schema: --counts.schema; break;
            }
            int want = wantedLevel(counts);
            if (entry.fd >= 0 && want != counts.fileLevel) {
                // Lowering a lock never conflicts.
                setFileLock(entry.fd, table_, want);
                counts.fileLevel = want;
            }
            if (counts.shared == 0 && counts.exclusive == 0 && counts.schema == 0)
                entry.tables.erase(t);
        }
        // Closing the file comes last, after the table's own byte was unlocked and its entry
        // removed.
        if (entry.tables.empty()) eraseFolder(it);
    }
    key_.clear();
}

}  // namespace platform::db::detail

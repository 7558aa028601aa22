/*
 * Keeps tables in one SQLite file per folder and provides named databases, schema reading and
 * changes, transactions and change counters. A name or path is resolved to a canonical folder and
 * then to a Database shared by folder and read-only flag; its connection opens on first use. The
 * methods that alter tables check for write access, take a Schema lock, run their SQL inside
 * atomically and note the change only after it has succeeded. The two global maps are guarded by
 * mutexes, but connections are opened without SQLite's own, so one connection must not be used by
 * two threads at once.
 */
#include "platform/db/database.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "platform/db/locks.h"
#include "platform/db/localsql.h"
#include "platform/db/sqlite_util.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace platform::db {

namespace stdfs = std::filesystem;
using detail::quoteIdent;

namespace {

// --- Named databases ------------------------------------------------------------------

std::mutex& aliasMutex() {
    // Built on first use, so that databases can be defined from other static initialisers.
    static std::mutex m;
    return m;
}

std::map<std::string, DatabaseAlias>& aliases() {
    static std::map<std::string, DatabaseAlias> a;
    return a;
}

// Names match regardless of case and outer blanks: " Mapy " and "MAPY" give the same key.
std::string aliasKey(std::string_view name) { return text::upper(text::trim(name)); }

// --- Open databases ---------------------------------------------------------------------

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

// The weak pointers do not keep a database open: it closes with its last user, and the stale entry
// is replaced at the next opening. The flag in the key lets one folder be open read-only and
// writable at once, over two connections.
std::map<std::pair<std::string, bool>, std::weak_ptr<Database>>& cache() {
    static std::map<std::pair<std::string, bool>, std::weak_ptr<Database>> c;
    return c;
}

// "maps/roads" and "C:roads" count as paths, while a bare "roads.db" is a table name.
bool looksLikePath(std::string_view s) {
    return s.find('/') != std::string_view::npos || s.find('\\') != std::string_view::npos ||
           (s.size() >= 2 && s[1] == ':');
}

// The SQLite name of a secondary index: index names are per table in the
// suite and per database file in SQLite.
std::string sqliteIndexName(std::string_view table, std::string_view index) {
    return std::string(table) + "$" + std::string(index);
}

// Undoes sqliteIndexName: for table Roads, "Roads$ByName" becomes "ByName". A name without the
// prefix, or with nothing after it, is returned whole.
std::string displayIndexName(std::string_view table, const std::string& sqliteName) {
    std::string prefix = std::string(table) + "$";
    if (sqliteName.size() > prefix.size() && sameName(sqliteName.substr(0, prefix.size()), prefix))
        return sqliteName.substr(prefix.size());
    return sqliteName;
}

std::string columnList(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) {
        if (!s.empty()) s += ", ";
        s += quoteIdent(n);
    }
    return s;
}

// The key as messages show it, unquoted, such as "Id;Part"; columnList makes the quoted form for
// SQL.
std::string keyText(const std::vector<std::string>& fields) {
    std::string s;
    for (const auto& f : fields) {
        if (!s.empty()) s += ";";
        s += f;
    }
    return s;
}

}  // namespace

// Defining a name again replaces its folder and flag. The name is kept as written, and only the
// key is upper-cased.
void defineDatabase(std::string_view name, std::string_view folder, bool readOnly) {
    auto key = aliasKey(name);
    if (key.empty()) throw DbError("Jméno databáze nesmí být prázdné.");
    DatabaseAlias a{text::trim(name), nativePath(folder), readOnly};
    std::lock_guard<std::mutex> lock(aliasMutex());
    aliases()[key] = std::move(a);
}

void renameDatabase(std::string_view oldName, std::string_view newName) {
    std::lock_guard<std::mutex> lock(aliasMutex());
    auto it = aliases().find(aliasKey(oldName));
    if (it == aliases().end())
        throw DbError("Databáze " + std::string(oldName) + " není definována.");
    // Copied out first, because erasing the entry ends the life of what the iterator points to.
    DatabaseAlias a = it->second;
    a.name = text::trim(newName);
    // The old entry goes before the new one is stored. When only the case changes, both keys are
    // equal, and the other order would erase the result.
    aliases().erase(it);
    aliases()[aliasKey(newName)] = std::move(a);
}

// An unknown name is ignored. Databases already open stay open, as the cache goes by folder and
// not by name.
void removeDatabase(std::string_view name) {
    std::lock_guard<std::mutex> lock(aliasMutex());
    aliases().erase(aliasKey(name));
}

std::optional<DatabaseAlias> findDatabase(std::string_view name) {
    std::lock_guard<std::mutex> lock(aliasMutex());
    auto it = aliases().find(aliasKey(name));
    if (it == aliases().end()) return std::nullopt;
    // Returns a copy, which stays valid after the mutex is released.
    return it->second;
}

// --- Database ------------------------------------------------------------------------------

std::shared_ptr<Database> Database::open(std::string_view nameOrFolder, bool readOnly) {
    // A defined name wins over a folder of the same name, and read-only applies when either the
    // caller or the definition asks for it.
    if (auto alias = findDatabase(nameOrFolder))
        return openFolder(alias->folder, readOnly || alias->readOnly);
    std::string_view s = nameOrFolder;
    if (text::trim(s).empty()) return openFolder(stdfs::current_path(), readOnly);
    return openFolder(nativePath(s), readOnly);
}

std::shared_ptr<Database> Database::openFolder(const stdfs::path& folder, bool readOnly) {
    std::error_code ec;
    if (!stdfs::is_directory(folder, ec))
        throw DbError("Složka " + folder.string() + " neexistuje.");
    // Resolving links and dots makes different spellings of one folder share a cache entry; should
    // that fail, the absolute path serves as the key.
    stdfs::path canonical = stdfs::canonical(folder, ec);
    if (ec) canonical = stdfs::absolute(folder);

    // A folder or table store that this user cannot write opens read-only; a
    // read-only file system is opened without any locking at all.
    bool immutable = false;
    struct statvfs vfs {};
    // If statvfs itself fails, immutable stays false and the access checks below decide.
    if (statvfs(canonical.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY)) immutable = true;
    stdfs::path file = canonical / kTablesFileName;
    // The folder must be writable as well as the file, since SQLite creates its journal beside the
    // store. A store that does not exist yet needs only the folder.
    bool writable = !immutable && access(canonical.c_str(), W_OK) == 0 &&
                    (!stdfs::exists(file, ec) || access(file.c_str(), W_OK) == 0);
    bool ro = readOnly || !writable;

    // Held from the lookup to the insertion, so that two threads opening one folder get the same
    // object. It is brief, as the constructor does not touch the file.
    std::lock_guard<std::mutex> lock(cacheMutex());
    auto key = std::make_pair(canonical.string(), ro);
    // Indexing with a new key inserts an empty weak pointer, whose lock() gives null just as an
    // expired one does.
    if (auto existing = cache()[key].lock()) return existing;
    std::shared_ptr<Database> db(new Database(canonical, ro, immutable, writable));
    cache()[key] = db;
    return db;
}

// Drops the folder and the last extension: "maps/roads.2.db" gives "roads.2". A leading dot does
// not start an extension, so ".db" stays ".db".
std::string Database::tableNameOf(std::string_view fileName) {
    auto slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    auto dot = fileName.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) fileName = fileName.substr(0, dot);
    return text::trim(fileName);
}

Database::Location Database::locate(std::string_view databaseName, std::string_view tableFile,
                                    bool readOnly) {
    if (text::trim(tableFile).empty()) throw DbError("Není zadáno jméno tabulky.");
    if (looksLikePath(tableFile)) {
        stdfs::path base;
        bool absolute = tableFile.front() == '/' || tableFile.front() == '\\' ||
                        (tableFile.size() >= 2 && tableFile[1] == ':');
        // A relative path is taken from the named database's folder. Opening the database just to
        // learn that folder does not open its connection.
        if (!absolute && !text::trim(databaseName).empty()) base = open(databaseName)->folder();
        stdfs::path native = nativePath(tableFile, base);
        auto folder = native.parent_path();
        // A file name alone has an empty parent, which here means the current folder.
        if (folder.empty()) folder = ".";
        return {openFolder(folder, readOnly), tableNameOf(native.filename().string())};
    }
    return {open(databaseName, readOnly), tableNameOf(tableFile)};
}

Database::Database(stdfs::path folder, bool readOnly, bool immutable, bool folderWritable)
    : folder_(std::move(folder)),
      readOnly_(readOnly),
      immutable_(immutable),
      folderWritable_(folderWritable) {}

Database::~Database() {
    // Prepared statements are finalised before the connection closes; sqlite3_close_v2 would
    // otherwise keep it alive until the last of them is gone.
    tableNamesStmt_.reset();
    for (auto& st : controlStmts_) st.reset();
    dataVersionStmt_.reset();
    if (db_) sqlite3_close_v2(db_);
}

stdfs::path Database::file() const { return folder_ / kTablesFileName; }

std::string Database::label(std::string_view table) const {
    return std::string(table) + " (" + folder_.string() + ")";
}

bool Database::exists() const {
    std::error_code ec;
    // With the error code overload, a folder that cannot be examined counts as having no store
    // instead of raising.
    return stdfs::is_regular_file(file(), ec);
}

namespace {

sqlite3* openSqlite(const std::string& uri, int flags, const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It carries the message and
        // still has to be closed; it is null only when memory ran out.
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db) sqlite3_close_v2(db);
        throw DbError(path + ": databázi tabulek nelze otevřít (" + msg + ").");
    }
    // connection() tests for SQLITE_READONLY_ROLLBACK, an extended code; without this call SQLite
    // would report only the plain SQLITE_READONLY.
    sqlite3_extended_result_codes(db, 1);
    // A statement that meets another program's lock waits up to 10 seconds before it fails as
    // busy.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

// The most of the rollback journal kept beside the table store between
// commits (a compartment's commit journals far less).
constexpr int kKeptJournalBytes = 1 << 20;

// Whether the rollback journal beside the table store holds a commit that a
// crash interrupted: SQLite's own test, less the lock that a running writer
// holds, which nobody holds on a read-only medium.  A journal kept between
// commits starts with zeros.
bool leftJournal(const stdfs::path& file) {
    std::error_code ec;
    const auto size = stdfs::file_size(file, ec);
    // With a missing or empty store the journal is not looked at.
    if (ec || size == 0) return false;
    std::ifstream journal(file.string() + "-journal", std::ios::binary);
    char first = 0;
    // A missing or empty journal makes get fail, which gives false just as a zeroed first byte
    // does.
    return journal.get(first) && first != 0;
}

}  // namespace

std::string Database::unfinishedCommitMessage() const {
    return "Ve složce " + folder_.string() +
           " zůstal nedokončený zápis tabulek. Než ji půjde číst, musí ji jednou otevřít program s právem "
           "zápisu do ní.";
}

void Database::rollBackUnfinishedCommit() {
    // Playing the journal back writes to the store and deletes a file, so without write access
    // only the message remains.
    if (!folderWritable_) throw DbError(unfinishedCommitMessage());
    // A short read-write connection: on its first read SQLite takes the
    // store's exclusive lock, plays the journal back and deletes it, as any
    // writing program would.
    std::string path = file().string();
    sqlite3* db = openSqlite(detail::uriPath(path), SQLITE_OPEN_READWRITE, path);
    int rc = SQLITE_OK;
    try {
        detail::registerCollation(db);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        // The low byte is the primary code: SQLITE_READONLY_ROLLBACK is 776, and 776 & 0xff is 8,
        // SQLITE_READONLY. Failures for want of access are not raised here but fall through to the
        // unfinished commit message at the end; other errors are raised as they are.
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY && (rc & 0xff) != SQLITE_CANTOPEN &&
            (rc & 0xff) != SQLITE_PERM)
            detail::throwSqlite(db, rc, path);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) throw DbError(unfinishedCommitMessage());
}

sqlite3* Database::connection(bool create) {
    if (db_) return db_;
    std::string path = file().string();
    bool present = exists();
    if (!present && !create)
        throw DbError("Ve složce " + folder_.string() + " nejsou žádné tabulky.");
    if (!present && readOnly_)
        throw DbError("Ve složce " + folder_.string() + " nelze vytvořit tabulky: je jen pro čtení.");
    // SQLite reads a store on a read-only medium without looking at its
    // journal, which no program can play back there.
    if (immutable_ && leftJournal(file())) throw DbError(unfinishedCommitMessage());

    int flags = 0;
    std::string name;
    if (readOnly_) {
        flags |= SQLITE_OPEN_READONLY;
        // immutable=1 promises SQLite that the file cannot change, so it skips locks and change
        // checks; mode=ro still takes read locks beside running writers.
        name = detail::uriPath(path) + (immutable_ ? "?immutable=1" : "?mode=ro");
    } else {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        name = detail::uriPath(path);
    }
    // Only a journal that was played back leads to another round. Attempts 0, 1 and 2 may each
    // recover one, and attempt 3 gives up with the message.
    for (int attempt = 0;; ++attempt) {
        sqlite3* db = openSqlite(name, flags, path);
        try {
            detail::registerCollation(db);
            // Reading the schema tells a damaged file or one that is no
            // database.  A read-only connection cannot play back a journal
            // that a crashed writer left: that is done first, then it reads
            // again (a few times, should other writers keep crashing).
            int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (rc == SQLITE_READONLY_ROLLBACK && attempt < 3) {
                sqlite3_close_v2(db);
                // The recovery may throw, and the handler below would then close the same
                // connection a second time if the pointer were kept.
                db = nullptr;
                rollBackUnfinishedCommit();
                continue;
            }
            if (rc == SQLITE_READONLY_ROLLBACK) throw DbError(unfinishedCommitMessage());
            if (rc != SQLITE_OK) detail::throwSqlite(db, rc, path);
            if (!readOnly_) {
                // The journal stays beside the store between commits, its
                // header zeroed at the end of each: creating and deleting it
                // cost a small commit more than its writes.  A zeroed journal
                // holds no commit for SQLite nor for leftJournal, and
                // programs that delete their journals open the folder as
                // before.  The kept file is cut back after a large commit.
                detail::execSql(db, "PRAGMA journal_mode=PERSIST", path);
                detail::execSql(db, "PRAGMA journal_size_limit=" + std::to_string(kKeptJournalBytes), path);
                // Commits are synced to disk, so a finished one should survive a power failure.
                detail::execSql(db, "PRAGMA synchronous=FULL", path);
            }
        } catch (...) {
            if (db) sqlite3_close_v2(db);
            throw;
        }
        db_ = db;
        return db_;
    }
}

std::vector<std::string> Database::tableNames() {
    std::vector<std::string> names;
    // A folder without a store has no tables, which is not an error here, while connection() would
    // raise one.
    if (!db_ && !exists()) return names;
    // The statement is kept because findTable lists the names at each lookup. In LIKE an
    // underscore matches any character, so it is escaped to leave out only SQLite's own "sqlite_"
    // tables.
    if (!tableNamesStmt_)
        tableNamesStmt_ = std::make_unique<detail::Stmt>(
            connection(),
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' ORDER BY name",
            file().string());
    detail::Stmt& st = *tableNamesStmt_;
    // The kept statement has to be reset however the loop ends; left in mid-step it would go on
    // holding a read lock.
    detail::ResetGuard g(st);
    while (st.step()) names.push_back(st.column(0).text());
    return names;
}

// Compares trimmed, upper-cased names and returns the stored spelling: " roads " finds and returns
// "Roads".
std::optional<std::string> Database::findTable(std::string_view table) {
    if (!db_ && !exists()) return std::nullopt;
    std::string want = text::upper(text::trim(table));
    for (auto& n : tableNames())
        if (text::upper(n) == want) return n;
    return std::nullopt;
}

bool Database::tableExists(std::string_view table) { return findTable(table).has_value(); }

std::string Database::requireTable(std::string_view table) {
    auto name = findTable(table);
    if (!name) throw DbError("Tabulka " + label(table) + " neexistuje.");
    // Callers go on with this stored spelling, so that their SQL, locks and index names use one
    // form.
    return *name;
}

TableDef Database::tableDef(std::string_view table) {
    std::string name = requireTable(table);
    sqlite3* db = connection();
    TableDef def;
    std::vector<std::pair<int, std::string>> pk;
    {
        detail::Stmt st(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", label(name));
        st.bind(1, Value(name));
        detail::ResetGuard g(st);
        while (st.step()) {
            FieldDef f = detail::fieldFromDecl(st.column(0).text(), st.column(1).text());
            f.required = st.columnInt(2) != 0;
            // The pk column is 0 outside the primary key and otherwise the field's place in it,
            // counted from 1.
            if (st.columnInt(3) > 0) pk.emplace_back(static_cast<int>(st.columnInt(3)), f.name);
            def.fields.push_back(std::move(f));
        }
    }
    // Key order can differ from field order. For fields A, B, C and PRIMARY KEY (C, A) the pairs
    // arrive as (2, A), (1, C), and sorting gives C, A.
    std::sort(pk.begin(), pk.end());
    for (auto& p : pk) def.primaryKey.push_back(p.second);
    // The index list is read to its end first, then the fields of each index are queried.
    std::vector<std::tuple<std::string, bool, std::string>> list;  // name, unique, origin
    {
        detail::Stmt st(db, "SELECT name, \"unique\", origin FROM pragma_index_list(?1) ORDER BY name",
                        label(name));
        st.bind(1, Value(name));
        detail::ResetGuard g(st);
        while (st.step())
            list.emplace_back(st.column(0).text(), st.columnInt(1) != 0, st.column(2).text());
    }
    for (auto& [idx, unique, origin] : list) {
        // This is the index SQLite made for the primary key, which primaryKey already describes.
        if (origin == "pk") continue;
        IndexDef index;
        index.name = displayIndexName(name, idx);
        index.unique = unique;
        // seqno is the field's place in the index, and that order matters to its users.
        detail::Stmt st(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", label(name));
        st.bind(1, Value(idx));
        detail::ResetGuard g(st);
        while (st.step()) index.fields.push_back(st.column(0).text());
        def.indexes.push_back(std::move(index));
    }
    return def;
}

void Database::checkWritable(std::string_view table) const {
    if (readOnly_) throw DbError(label(table) + ": tabulky jsou jen pro čtení.");
}

void Database::beginAtomic() {
    sqlite3* db = connection(true);
    // Autocommit is on only while no transaction is open. Then this block starts its own with
    // BEGIN IMMEDIATE, which takes the write lock at once instead of at the first write. Inside an
    // open transaction a savepoint is set, named after the depth so that nested blocks stay apart.
    bool own = sqlite3_get_autocommit(db) != 0;
    if (own)
        runControl(Control::BeginImmediate);
    else
        detail::execSql(db, "SAVEPOINT fp_atomic" + std::to_string(atomicDepth_), file().string());
    // Recorded only once the start has succeeded, so a failed start needs no endAtomic.
    atomicOwn_.push_back(own);
    ++atomicDepth_;
}

void Database::endAtomic(bool ok) {
    // Counted down first so that the savepoint name matches: a block begun at depth 1 set
    // fp_atomic1 and left the depth at 2.
    --atomicDepth_;
    sqlite3* db = db_;
    bool ownTransaction = atomicOwn_.back();
    atomicOwn_.pop_back();
    if (ownTransaction) {
        if (ok) {
            try {
                runControl(Control::Commit);
            } catch (...) {
                // A failed COMMIT can leave the transaction open. It is rolled back so that the
                // connection is usable again, and the caller gets the commit's error.
                runControl(Control::Rollback);
                noteSchemaChange();
                throw;
            }
        } else {
            // After some errors, such as a full disk, SQLite has already rolled back by itself,
            // and another ROLLBACK would fail.
            if (!sqlite3_get_autocommit(db)) runControl(Control::Rollback);
            // The undone work may have included schema changes, so what was learnt of the schema
            // meanwhile may no longer hold.
            noteSchemaChange();
        }
    } else {
        std::string where = file().string();
        std::string sp = "fp_atomic" + std::to_string(atomicDepth_);
        if (!ok) {
            // ROLLBACK TO undoes the work but keeps the savepoint, so the RELEASE below is needed
            // in both cases.
            detail::execSql(db, "ROLLBACK TO " + sp, where);
            noteSchemaChange();
        }
        detail::execSql(db, "RELEASE " + sp, where);
    }
}

void Database::createTable(std::string_view table, const TableDef& def, bool replace) {
    std::string name = text::trim(table);
    checkWritable(name);
    if (name.empty()) throw DbError("Není zadáno jméno tabulky.");
    if (def.fields.empty()) throw DbError(label(name) + ": tabulka musí mít aspoň jedno pole.");
    // Field names are compared upper-cased, so "Id" and "ID" count as defined twice.
    std::set<std::string> seen;
    for (const auto& f : def.fields) {
        if (text::trim(f.name).empty()) throw DbError(label(name) + ": pole bez jména.");
        if (!seen.insert(upperName(f.name)).second)
            throw DbError(label(name) + ": pole " + f.name + " je definováno dvakrát.");
    }
    // Keys and indexes may name only fields of this definition. This is checked before the lock is
    // taken and before an existing table is dropped.
    auto known = [&](const std::string& f) {
        if (!def.field(f)) throw DbError(label(name) + ": klíč uvádí neznámé pole " + f + ".");
    };
    for (const auto& f : def.primaryKey) known(f);
    for (const auto& ix : def.indexes)
        for (const auto& f : ix.fields) known(f);

    connection(true);
    detail::TableLock lock(folder_, name, detail::LockMode::Schema, lockFiles(), label(name));
    atomically([&] {
        // Looked up inside the transaction, so that no other writer can create the table between
        // the check and the CREATE.
        if (auto existing = findTable(name)) {
            if (!replace) throw DbError("Tabulka " + label(name) + " již existuje.");
            detail::execSql(db_, "DROP TABLE " + quoteIdent(*existing), label(name));
        }
        std::string sql = "CREATE TABLE " + quoteIdent(name) + " (";
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            if (i) sql += ", ";
            sql += detail::columnDecl(def.fields[i]);
        }
        if (!def.primaryKey.empty()) sql += ", PRIMARY KEY (" + columnList(def.primaryKey) + ")";
        sql += ")";
        detail::execSql(db_, sql, label(name));
        for (const auto& ix : def.indexes) {
            // The PRIMARY KEY clause above has already made this one.
            if (ix.primary) continue;
            detail::execSql(db_,
                            std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX " +
                                quoteIdent(sqliteIndexName(name, ix.name)) + " ON " +
                                quoteIdent(name) + " (" + columnList(ix.fields) + ")",
                            label(name));
        }
    });
    // Reached only when the block has committed or released its savepoint; an exception skips both
    // notes.
    noteSchemaChange();
    noteChange(name);
}

void Database::deleteTable(std::string_view table) {
    checkWritable(table);
    std::string name = requireTable(table);
    detail::TableLock lock(folder_, name, detail::LockMode::Schema, lockFiles(), label(name));
    // SQLite drops the table's indexes along with it.
    atomically([&] { detail::execSql(db_, "DROP TABLE " + quoteIdent(name), label(name)); });
    noteSchemaChange();
    noteChange(name);
}

void Database::emptyTable(std::string_view table) {
    checkWritable(table);
    std::string name = requireTable(table);
    detail::TableLock lock(folder_, name, detail::LockMode::Schema, lockFiles(), label(name));
    // Only the rows go; fields and indexes stay, so just the data change is noted and not a schema
    // change.
    atomically([&] { detail::execSql(db_, "DELETE FROM " + quoteIdent(name), label(name)); });
    noteChange(name);
}

void Database::alterTable(std::string_view table, const std::vector<AlterOp>& ops) {
    checkWritable(table);
    std::string name = requireTable(table);
    detail::TableLock lock(folder_, name, detail::LockMode::Schema, lockFiles(), label(name));
    // All operations share one atomic block: if the third fails, the first two are undone.
    atomically([&] {
        for (const auto& op : ops) {
            // Read again for each operation, so that later ones see earlier ones; a field can be
            // dropped and then added anew in one call.
            TableDef def = tableDef(name);
            const FieldDef* existing = def.field(op.field.name);
            if (op.kind == AlterOp::Kind::Add) {
                if (existing)
                    throw DbError(label(name) + ": pole " + op.field.name + " již existuje.");
                FieldDef f = op.field;
                f.required = false;  // existing rows have no value for it
                detail::execSql(db_, "ALTER TABLE " + quoteIdent(name) + " ADD COLUMN " +
                                         detail::columnDecl(f),
                                label(name));
            } else {
                if (!existing)
                    throw DbError(label(name) + ": pole " + op.field.name + " neexistuje.");
                // SQLite does not drop a primary key column, so this is refused beforehand with a
                // message naming the field.
                for (const auto& k : def.primaryKey)
                    if (sameName(k, existing->name))
                        throw DbError(label(name) + ": pole " + existing->name +
                                      " je součástí primárního klíče a nelze je zrušit.");
                // SQLite also refuses to drop a column that an index uses. The whole index goes,
                // even when it has other fields: dropping Kind removes an index on Name and Kind.
                for (const auto& ix : def.indexes) {
                    bool uses = std::any_of(ix.fields.begin(), ix.fields.end(), [&](auto& f) {
                        return sameName(f, existing->name);
                    });
                    if (uses)
                        detail::execSql(db_,
                                        "DROP INDEX " + quoteIdent(sqliteIndexName(name, ix.name)),
                                        label(name));
                }
                detail::execSql(db_, "ALTER TABLE " + quoteIdent(name) + " DROP COLUMN " +
                                         quoteIdent(existing->name),
                                label(name));
            }
        }
    });
    noteSchemaChange();
    noteChange(name);
}

void Database::addFields(std::string_view table, const std::vector<FieldDef>& fields) {
    std::vector<AlterOp> ops;
    for (const auto& f : fields) ops.push_back({AlterOp::Kind::Add, f});
    alterTable(table, ops);
}

void Database::dropFields(std::string_view table, const std::vector<std::string>& names) {
    std::vector<AlterOp> ops;
    // Dropping looks only at the name, so the rest of the definition keeps its defaults.
    for (const auto& n : names) ops.push_back({AlterOp::Kind::Drop, FieldDef{n}});
    alterTable(table, ops);
}

// SQLite cannot change a primary key in place. The table is therefore created anew under a
// temporary name, filled, and renamed over the old one. The steps must run inside atomically and
// under the Schema lock, as both callers do, or a failure halfway could leave the table missing.
// copyColumns pairs each new column with the old one that fills it.
void Database::rebuildTable(const std::string& table, const TableDef& def,
                            const std::vector<std::pair<std::string, std::string>>& copyColumns) {
    std::string temp = table + "$rebuild";
    std::string sql = "CREATE TABLE " + quoteIdent(temp) + " (";
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += detail::columnDecl(def.fields[i]);
    }
    if (!def.primaryKey.empty()) sql += ", PRIMARY KEY (" + columnList(def.primaryKey) + ")";
    sql += ")";
    detail::execSql(db_, sql, label(table));
    std::string to, from;
    // Both lists grow in step, as INSERT matches columns by position.
    for (const auto& [target, source] : copyColumns) {
        if (!to.empty()) {
            to += ", ";
            from += ", ";
        }
        to += quoteIdent(target);
        from += quoteIdent(source);
    }
    try {
        // Reading by rowid keeps the rows in their former order in the new table.
        detail::execSql(db_, "INSERT INTO " + quoteIdent(temp) + " (" + to + ") SELECT " + from +
                                 " FROM " + quoteIdent(table) + " ORDER BY rowid",
                        label(table));
    } catch (const detail::SqlError& e) {
        // Rows that repeat the new key surface here. The old table has not been dropped yet, and
        // the error makes the enclosing block undo the temporary one.
        if (e.isConstraint())
            throw KeyViolation(label(table) + ": řádky tabulky opakují klíč " +
                                   keyText(def.primaryKey) + ".",
                               table, {});
        throw;
    }
    // This also removes the old indexes. Index names are unique within the store, so the same
    // names can be created again only after this step.
    detail::execSql(db_, "DROP TABLE " + quoteIdent(table), label(table));
    detail::execSql(db_, "ALTER TABLE " + quoteIdent(temp) + " RENAME TO " + quoteIdent(table),
                    label(table));
    for (const auto& ix : def.indexes)
        detail::execSql(db_,
                        std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX " +
                            quoteIdent(sqliteIndexName(table, ix.name)) + " ON " +
                            quoteIdent(table) + " (" + columnList(ix.fields) + ")",
                        label(table));
}

void Database::addIndex(std::string_view table, const IndexDef& index) {
    checkWritable(table);
    std::string name = requireTable(table);
    TableDef def = tableDef(name);
    for (const auto& f : index.fields)
        if (!def.field(f)) throw DbError(label(name) + ": index uvádí neznámé pole " + f + ".");
    if (index.fields.empty()) throw DbError(label(name) + ": index bez polí.");
    detail::TableLock lock(folder_, name, detail::LockMode::Schema, lockFiles(), label(name));
    atomically([&] {
        // A primary index becomes the table's key by a rebuild, replacing a key it had before; the
        // other definitions and the rows are carried over.
        if (index.primary) {
            TableDef next = def;
            next.primaryKey = index.fields;
            std::vector<std::pair<std::string, std::string>> copy;
            for (const auto& f : def.fields) copy.emplace_back(f.name, f.name);
            rebuildTable(name, next, copy);
            return;
        }
        for (const auto& ix : def.indexes)
            if (sameName(ix.name, index.name))
                throw DbError(label(name) + ": index " + index.name + " již existuje.");
        try {
            detail::execSql(db_,
                            std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " +
                                quoteIdent(sqliteIndexName(name, index.name)) + " ON " +
                                quoteIdent(name) + " (" + columnList(index.fields) + ")",
                            label(name));
        } catch (const detail::SqlError& e) {
            // A unique index cannot be built over rows that repeat its fields, and the caller is
            // told which fields those are.
            if (e.isConstraint())
                throw KeyViolation(label(name) + ": řádky tabulky opakují klíč " +
                                       keyText(index.fields) + ".",
                                   name, {});
            throw;
        }
    });
    noteSchemaChange();
}

void Database::deleteIndex(std::string_view table, std::string_view indexName) {
    checkWritable(table);
    std::string name = requireTable(table);
    TableDef def = tableDef(name);
    detail::TableLock lock(folder_, name, detail::LockMode::Schema, lockFiles(), label(name));
    std::string wanted = text::trim(indexName);
    atomically([&] {
        // A blank name or "PRIMARY" in any case means the primary key, which has no listed index
        // of its own.
        if (wanted.empty() || sameName(wanted, "PRIMARY")) {
            if (def.primaryKey.empty())
                throw DbError(label(name) + ": tabulka nemá primární index.");
            // The table is rebuilt without its key; rows, fields and secondary indexes stay.
            TableDef next = def;
            next.primaryKey.clear();
            std::vector<std::pair<std::string, std::string>> copy;
            for (const auto& f : def.fields) copy.emplace_back(f.name, f.name);
            rebuildTable(name, next, copy);
            return;
        }
        for (const auto& ix : def.indexes)
            if (sameName(ix.name, wanted)) {
                detail::execSql(db_, "DROP INDEX " + quoteIdent(sqliteIndexName(name, ix.name)),
                                label(name));
                return;
            }
        // Raised inside the block, so the transaction is ended by a rollback.
        throw DbError(label(name) + ": index " + wanted + " neexistuje.");
    });
    noteSchemaChange();
}

void Database::startTransaction() {
    if (readOnly_) throw DbError(folder_.string() + ": tabulky jsou jen pro čtení.");
    sqlite3* db = connection(true);
    // Any open transaction blocks this one, including a read begun by beginRead. While the
    // caller's transaction runs, atomically uses savepoints within it.
    if (userTransaction_ || !sqlite3_get_autocommit(db))
        throw DbError(folder_.string() + ": transakce již běží.");
    runControl(Control::BeginImmediate);
    // Set only after BEGIN succeeded, so a wait that timed out leaves no transaction marked as
    // running.
    userTransaction_ = true;
}

void Database::commit() {
    if (!userTransaction_) throw DbError(folder_.string() + ": žádná transakce neběží.");
    runControl(Control::Commit);
    // Cleared only after COMMIT succeeded; after a failed one the caller can still try again or
    // call rollback().
    userTransaction_ = false;
}

void Database::rollback() {
    if (!userTransaction_) throw DbError(folder_.string() + ": žádná transakce neběží.");
    userTransaction_ = false;
    // SQLite may have ended the transaction itself after a serious error, and then there is
    // nothing left to roll back.
    if (!sqlite3_get_autocommit(db_)) runControl(Control::Rollback);
    noteSchemaChange();
}

bool Database::inTransaction() const { return userTransaction_; }

// Runs one of the statements that begin or end a transaction on the open
// connection.  Each is prepared the first time it is needed and kept, so
// that a small transaction does not parse its BEGIN and COMMIT every time;
// an error is raised as sqlite3_exec's would be, naming the table store.
void Database::runControl(Control which) {
    // Control values index this list, so its order must follow the enumeration; the assertion
    // checks only the count.
    static constexpr const char* kSql[] = {"BEGIN IMMEDIATE", "BEGIN", "COMMIT", "ROLLBACK"};
    static_assert(std::size(kSql) == static_cast<std::size_t>(Control::Count));
    auto& st = controlStmts_[static_cast<int>(which)];
    if (!st) st = std::make_unique<detail::Stmt>(db_, kSql[static_cast<int>(which)], file().string());
    detail::ResetGuard reset(*st);
    st->step();
}

void Database::beginRead() {
    // Silently does nothing when a read is already running or there is no store. An open
    // transaction, tested below, needs no read of its own either, and reading_ stays false so that
    // endRead leaves that transaction alone.
    if (reading_ || !exists()) return;
    sqlite3* db = connection();
    if (!sqlite3_get_autocommit(db)) return;
    // A plain BEGIN takes no lock yet; the first query does, and later ones then see the same
    // state of the tables.
    runControl(Control::BeginRead);
    reading_ = true;
    // SQLite's data version takes the read's lock and counts the commits of
    // other connections; it is kept one higher, so that 0 stays "unknown".
    // Should it not be read, the read goes on without it.
    if (!dataVersionTried_) {
        // Set before the try, so that a failure to prepare is not repeated at each read.
        dataVersionTried_ = true;
        try {
            dataVersionStmt_ = std::make_unique<detail::Stmt>(db, "PRAGMA data_version", file().string());
        } catch (const DbError&) {
        }
    }
    if (!dataVersionStmt_) return;
    sqlite3_stmt* st = dataVersionStmt_->get();
    // A data version of 1 is stored as 2. If the step gives no row, readVersion_ is left as it was
    // and no error is raised.
    if (sqlite3_step(st) == SQLITE_ROW) readVersion_ = static_cast<std::uint64_t>(sqlite3_column_int64(st, 0)) + 1;
    sqlite3_reset(st);
}

void Database::endRead() {
    if (!reading_) return;
    // The state is cleared before the commit, so a commit that fails does not leave a read marked
    // as running.
    reading_ = false;
    readVersion_ = 0;
    // A write made meanwhile went into this transaction: it is committed now.
    if (!sqlite3_get_autocommit(db_)) runControl(Control::Commit);
}

void Database::runSchema(std::string_view sql) {
    // The text is split before the transaction starts. The statements then share one atomic block,
    // so a failing one also undoes those before it.
    auto statements = detail::splitStatements(sql);
    atomically([&] {
        for (const auto& s : statements) detail::runLocalSql(*this, s, {}, {});
    });
}

void Database::runSchemaFile(const stdfs::path& file) {
    // Binary mode passes the bytes on unchanged, line ends included.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DbError("Soubor " + file.string() + " nelze číst.");
    std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        runSchema(sql);
    } catch (const DbError& e) {
        // runSchema does not know where its text came from, so the file name is put in front here.
        throw DbError(file.string() + ": " + e.what());
    }
}

std::uint64_t* Database::changeCounter(std::string_view table) {
    // Upper-casing makes Roads and ROADS share a counter. Asking for a table not counted yet
    // creates its counter at 0.
    return &counters_[text::upper(table)];
}

void Database::noteChange(std::string_view table) { ++counters_[text::upper(table)]; }

}  // namespace platform::db

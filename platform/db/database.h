#pragma once
// Local tables.  All tables of one folder live in that folder's SQLite file
// "tables.sqlite", each under the name of its table file without the
// extension ("LHC.DB" is the table LHC).  A Database is the table store of one
// folder; the programs reach it by a database name (an alias for a folder,
// which can be pointed elsewhere at run time) or by a path.
//
// Text columns compare in Czech order.  The file uses SQLite's rollback
// journal (data sets lie on shared network folders where WAL does not work),
// which stays beside the store between commits with its header zeroed;
// every write outside an explicit transaction is on disk when it returns.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

struct sqlite3;

namespace platform::db {

namespace detail {
class Stmt;
}

// --- Named databases ---------------------------------------------------------------

struct DatabaseAlias {
    std::string name;
    std::filesystem::path folder;
    bool readOnly = false;  // every table opened through the name is read-only
};

// Defines (or re-points) a database name of this process.  Names are
// case-insensitive.  The folder may be a Windows path; it is mapped through
// platform::fs.
void defineDatabase(std::string_view name, std::string_view folder, bool readOnly = false);
void renameDatabase(std::string_view oldName, std::string_view newName);
void removeDatabase(std::string_view name);
std::optional<DatabaseAlias> findDatabase(std::string_view name);

// --- The table store of a folder --------------------------------------------------

// One change of a table's columns.
struct AlterOp {
    enum class Kind { Add, Drop } kind = Kind::Add;
    FieldDef field;  // Add: the new field; Drop: only the name counts
};

class Database : public std::enable_shared_from_this<Database> {
public:
    // The database of a folder given by a database name or a folder path
    // (Windows or native).  One object per folder and mode in the process.
    // A folder that cannot be written (read-only medium or permissions) opens
    // read-only, and so does `readOnly`.  A read-only database whose folder
    // holds a commit that a crashed program left unfinished plays it back on
    // first use when this program may write the folder; where it may not, it
    // raises DbError naming the folder (a program with write access must
    // open it once).
    static std::shared_ptr<Database> open(std::string_view nameOrFolder, bool readOnly = false);
    static std::shared_ptr<Database> openFolder(const std::filesystem::path& folder,
                                                bool readOnly = false);

    // A table addressed as the programs address a table file: a database name
    // (or folder) and a file name ("LHC.DB"), or a full path in the file name.
    struct Location {
        std::shared_ptr<Database> db;
        std::string table;  // name without folder and extension
    };
    static Location locate(std::string_view databaseName, std::string_view tableFile,
                           bool readOnly = false);
    // "C:\X\LHC.DB" -> "LHC"; "ZvlSt.db" -> "ZvlSt".
    static std::string tableNameOf(std::string_view fileName);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const;
    bool readOnly() const { return readOnly_; }
    // For messages: "LHC (/data/zdroj)".
    std::string label(std::string_view table) const;

    // Whether the folder has a table store at all (nothing is created by asking).
    bool exists() const;
    std::vector<std::string> tableNames();
    bool tableExists(std::string_view table);
    // The stored name of a table matched case-insensitively; nullopt when absent.
    std::optional<std::string> findTable(std::string_view table);
    // Raises DbError naming the table when it does not exist.
    TableDef tableDef(std::string_view table);

    // Creates a table (and the folder's table store when needed).  With
    // `replace` an existing table of the name is dropped first, in the same
    // transaction; without it an existing table is an error.
    void createTable(std::string_view table, const TableDef& def, bool replace = false);
    void deleteTable(std::string_view table);
    // Deletes every row (the table stays).
    void emptyTable(std::string_view table);
    // Adds and drops columns, in the given order, all or nothing.  Rows keep
    // their other values.  A dropped column that is part of a secondary index
    // takes that index with it; a primary-key column cannot be dropped.
    void alterTable(std::string_view table, const std::vector<AlterOp>& ops);
    void addFields(std::string_view table, const std::vector<FieldDef>& fields);
    void dropFields(std::string_view table, const std::vector<std::string>& names);
    // A primary index (index.primary) replaces the table's primary key; a
    // secondary index is named per table.  Existing rows that repeat a key make
    // a KeyViolation and leave the table as it was.
    void addIndex(std::string_view table, const IndexDef& index);
    // "" or "PRIMARY" removes the primary key.
    void deleteIndex(std::string_view table, std::string_view indexName);

    // Transactions over all tables of the folder (writes of every cursor and
    // query on this database).
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    // A read of many statements against one state of the folder: the shared
    // lock is taken once for all of them instead of once per statement.
    // Inside a transaction, or a read already begun, it does nothing.
    void beginRead();
    void endRead();
    // While a read begun by beginRead is held: a number that stays the same
    // from one such read to the next as long as no other connection (another
    // program, or this folder opened in the other mode) has written to the
    // folder in between; 0 outside such a read.  Rows read under the same
    // number hold no change of others, whenever they were read.
    std::uint64_t readVersion() const { return readVersion_; }

    // Runs the local SQL statements of a schema file (separated by ";";
    // "--" comments) in one transaction: CREATE TABLE, CREATE INDEX, ALTER
    // TABLE and the rest of the local SQL.
    void runSchemaFile(const std::filesystem::path& file);
    void runSchema(std::string_view sql);

    // --- Used by cursors and queries --------------------------------------------------
    sqlite3* connection(bool create = false);
    bool hasConnection() const { return db_ != nullptr; }
    // Counts writes per table (and to any table): cursors compare them to know
    // when their cached rows may be stale.
    std::uint64_t* changeCounter(std::string_view table);
    std::uint64_t anyChange() const { return anyChange_; }
    void noteChange(std::string_view table);
    void noteChangeAll() { ++anyChange_; }
    std::uint64_t schemaVersion() const { return schemaVersion_; }
    void noteSchemaChange() { ++schemaVersion_; ++anyChange_; }
    // Runs `body` inside a savepoint when a transaction is active, else inside
    // a transaction of its own: all or nothing.
    template <class F>
    void atomically(F&& body);
    // Whether tables of the folder take file locks (not on read-only media or
    // folders this user cannot write).
    bool lockFiles() const { return folderWritable_; }

private:
    Database(std::filesystem::path folder, bool readOnly, bool immutable, bool folderWritable);
    void beginAtomic();
    void endAtomic(bool ok);
    void checkWritable(std::string_view table) const;
    // A read-only open that finds a commit a crash interrupted: plays it back
    // through a short read-write connection, or raises DbError with
    // unfinishedCommitMessage() where this program cannot write the folder.
    void rollBackUnfinishedCommit();
    std::string unfinishedCommitMessage() const;
    std::string requireTable(std::string_view table);
    void rebuildTable(const std::string& table, const TableDef& def,
                      const std::vector<std::pair<std::string, std::string>>& copyColumns);

    std::filesystem::path folder_;
    bool readOnly_ = false;
    bool immutable_ = false;
    bool folderWritable_ = false;
    sqlite3* db_ = nullptr;
    // The listing of the table names, prepared once for the connection: every
    // opening of a cursor or a query looks its tables up by name.
    std::unique_ptr<detail::Stmt> tableNamesStmt_;
    // The statements that begin and end transactions, each prepared once for
    // the connection: a program that saves many small transactions (one per
    // compartment) runs them at every save.
    enum class Control { BeginImmediate, BeginRead, Commit, Rollback, Count };
    void runControl(Control which);
    std::unique_ptr<detail::Stmt> controlStmts_[static_cast<int>(Control::Count)];
    // The statement that reads SQLite's data version at the start of a read,
    // prepared once for the connection (a loader begins a read per
    // compartment); null when it could not be prepared.
    std::unique_ptr<detail::Stmt> dataVersionStmt_;
    bool dataVersionTried_ = false;
    int atomicDepth_ = 0;
    std::vector<bool> atomicOwn_;  // per level: a transaction of its own, else a savepoint
    bool userTransaction_ = false;
    bool reading_ = false;
    std::uint64_t readVersion_ = 0;
    std::uint64_t anyChange_ = 1;
    std::uint64_t schemaVersion_ = 1;
    std::map<std::string, std::uint64_t> counters_;
};

template <class F>
void Database::atomically(F&& body) {
    beginAtomic();
    try {
        body();
    } catch (...) {
        endAtomic(false);
        throw;
    }
    endAtomic(true);
}

// Holds an explicit transaction and rolls it back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.startTransaction(); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        db_.commit();
        done_ = true;
    }
    void rollback() {
        db_.rollback();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

// Holds a read of the folder (Database::beginRead) for its lifetime.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db) : db_(db) { db_.beginRead(); }
    ~ReadTransaction() {
        try {
            db_.endRead();
        } catch (...) {
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
};

// The name of the table store in every folder.
inline constexpr const char* kTablesFileName = "tables.sqlite";

}  // namespace platform::db

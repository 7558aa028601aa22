#pragma once
// Thin helpers over the SQLite C API used inside platform/db.  Every
// statement is reset as soon as its rows have been read, so no read lock is
// held between calls and autocommit writes commit when they return.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace platform::db::detail {

// The name under which the Czech collation is registered with SQLite.
inline constexpr const char* kCollation = "CZECH";

void registerCollation(sqlite3* db);

// An SQLite failure; `code` is the extended result code.
class SqlError : public DbError {
public:
    SqlError(std::string message, int code) : DbError(std::move(message)), code_(code) {}
    int code() const { return code_; }
    bool isConstraint() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }

private:
    int code_;
};

[[noreturn]] void throwSqlite(sqlite3* db, int rc, std::string_view where);

// "name" with inner quotes doubled.
std::string quoteIdent(std::string_view name);
// A file path as an SQLite URI ("file:/a/b%23c"): "?", "#" and "%" of folder
// names would otherwise start the query, the fragment or an escape.
std::string uriPath(std::string_view path);

class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, std::string_view sql, std::string_view where);
    ~Stmt();
    Stmt(Stmt&& o) noexcept;
    Stmt& operator=(Stmt&& o) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool valid() const { return st_ != nullptr; }
    sqlite3_stmt* get() const { return st_; }

    void bind(int index, const Value& v);  // 1-based
    // The same without SQLite's own copy of a text: `v` must stay unchanged
    // until the statement has been stepped, and every parameter is bound
    // again before the next step.
    void bindUntilStep(int index, const Value& v);
    int paramIndex(std::string_view name) const;  // ":name"; 0 when absent
    int paramCount() const { return sqlite3_bind_parameter_count(st_); }

    // True while a row is available; throws SqlError on failure (and resets).
    bool step();
    // Resets and clears the bindings.
    void reset();

    int columnCount() const { return sqlite3_column_count(st_); }
    Value column(int i) const;
    void readColumn(int i, Value& out) const;
    // The columns first .. first + count - 1 into out[0 .. count - 1].
    void readColumns(int first, Value* out, int count) const;
    std::int64_t columnInt(int i) const { return sqlite3_column_int64(st_, i); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    std::string where_;
};

// Resets a statement when the scope ends, also on exceptions.
class ResetGuard {
public:
    explicit ResetGuard(Stmt& s) : s_(s) {}
    ~ResetGuard() { s_.reset(); }
    ResetGuard(const ResetGuard&) = delete;
    ResetGuard& operator=(const ResetGuard&) = delete;

private:
    Stmt& s_;
};

// Runs statements without results.
void execSql(sqlite3* db, const std::string& sql, std::string_view where);

// --- Declared column types ------------------------------------------------------------

// The SQLite column declaration of a field ("CHAR(40) COLLATE CZECH", "INTEGER", ...).
std::string columnDecl(const FieldDef& f);
// The field of a declared column type ("CHAR(40)" -> Alpha 40, "FLOAT" -> Float ...).
FieldDef fieldFromDecl(std::string_view name, std::string_view declType);

}  // namespace platform::db::detail

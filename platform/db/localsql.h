#pragma once
// Local SQL: the statements the programs run over their tables, in the
// dialect they were written in, carried out by SQLite.
//
// Table names stand where a table may stand (after FROM, JOIN, UPDATE, INTO,
// TABLE, ON of CREATE INDEX) as a bare name (a table of the query's database),
// a quoted file name ("LHC.DB") or a quoted path ('C:\DATA\ETAZ.DB').  Tables
// of other folders are reached by attaching their folder's table store for
// the statement; a dBase file (".DBF") is read into a temporary table.
// ALTER TABLE (several ADD / DROP in one statement), CREATE TABLE, CREATE
// INDEX, DROP TABLE and DROP INDEX are carried out through Database; the other
// statements run in SQLite after the table names were replaced by quoted
// identifiers.  Values reach SQLite only as bound parameters (":name" or "?").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"

namespace platform::db {
class Database;
}

namespace platform::db::detail {

struct SqlParams {
    std::vector<std::pair<std::string, Value>> named;  // without the ":"
    std::vector<Value> positional;                      // for "?" in order
};

struct ResultSet {
    std::vector<FieldDef> fields;
    std::vector<std::vector<Value>> rows;
};

// Splits a script at ";" outside texts, quoted names and comments; empty
// statements are dropped.
std::vector<std::string> splitStatements(std::string_view sql);

// Runs one statement.  `db` is the database of bare table names (may be null
// when every table is named by path).  A SELECT fills `result` when given.
// Returns the number of rows changed by INSERT, UPDATE and DELETE.
std::int64_t runLocalSql(const std::shared_ptr<Database>& db, std::string_view sql,
                         const SqlParams& params, ResultSet* result);

// Convenience for Database::runSchema (which has no shared_ptr at hand).
std::int64_t runLocalSql(Database& db, std::string_view sql, const SqlParams& params,
                         ResultSet* result);

}  // namespace platform::db::detail

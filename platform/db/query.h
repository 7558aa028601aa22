#pragma once
// Local SQL over the tables of one or several folders and over dBase files
// (see localsql.h for the dialect).  A SELECT's rows are read whole when the
// query opens, so the query holds no lock afterwards.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/localsql.h"

namespace platform::db {

class Query : public Dataset {
public:
    Query() = default;
    // The database of table names written without a path: a database name or a folder.
    explicit Query(std::string databaseName) : databaseName_(std::move(databaseName)) {}

    // Naming another database drops the Database given by setDatabase.
    void setDatabaseName(std::string name);
    const std::string& databaseName() const { return databaseName_; }
    // The open Database that the database name stands for: the statements
    // run on it without opening the folder by name again, until another name
    // is set.  For a caller that holds the Database and runs statements often.
    void setDatabase(std::shared_ptr<Database> database) { database_ = std::move(database); }

    // The statement; setting it closes the query and keeps the parameters.
    void setSql(std::string sql);
    const std::string& sql() const { return sql_; }
    // Adds a line to the statement (the programs build statements line by line).
    void addLine(std::string_view line);

    // ":name" parameters (name without the colon, case-insensitive).
    void setParam(std::string_view name, const Value& v);
    // "?" parameters in order.
    void setParams(std::vector<Value> values) { params_.positional = std::move(values); }
    void clearParams() { params_ = {}; }

    // Runs a SELECT and moves to its first row.
    void open();
    // Runs any other statement; the number of rows changed.
    std::int64_t execSql();
    void close();
    bool active() const override { return active_; }
    std::string displayName() const override;

    const std::vector<FieldDef>& fieldDefs() const override { return result_.fields; }
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    bool isEmpty() const override { return result_.rows.empty(); }
    std::int64_t recordCount() override { return static_cast<std::int64_t>(result_.rows.size()); }
    const Value& value(int index) const override;

private:
    std::shared_ptr<Database> defaultDatabase() const;
    void requireActive() const;

    std::string databaseName_;
    std::shared_ptr<Database> database_;  // set by setDatabase, else opened by name per statement
    std::string sql_;
    detail::SqlParams params_;
    detail::ResultSet result_;
    bool active_ = false;
    std::size_t pos_ = 0;
    bool eof_ = true, bof_ = true;
};

}  // namespace platform::db

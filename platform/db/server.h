#pragma once
// Sessions to the plan database server through SOCI.  An alias of the suite's
// settings names a connection string without the login ("postgresql://host=…
// dbname=…", "odbc://DSN=…"; a string without a backend is PostgreSQL); the
// user and password come from the login and are used for the connection only:
// they are never logged, shown in messages or stored by this object.
//
// Statements run in explicit transactions: a transaction is open from the
// connection on, and commit or rollback end it and open the next.  A failing
// statement leaves the work done before it in the transaction (as the plan
// database server does), so a writer can note the failure and go on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/dataset.h"

namespace soci {
class session;
}

namespace platform::db {

// A failure of the server or the connection; the message carries the server's own.
class ServerError : public DbError {
public:
    using DbError::DbError;
};

class ServerSession {
public:
    ServerSession();
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // The alias whose connection string the suite's settings give.
    void setAlias(std::string_view alias);
    const std::string& alias() const { return alias_; }
    // A connection string given directly (tests, settings read elsewhere).
    void setConnectionString(std::string_view connection);

    // Connects and opens the first transaction.  A refused login raises
    // ServerError with the server's message (never the password).
    void connect(std::string_view user, std::string_view password);
    void disconnect();
    bool connected() const;

    void commit();
    void rollback();

    // The underlying session (for the queries of this layer).
    soci::session& handle();
    // PostgreSQL ends a transaction at a failing statement; there each
    // statement runs inside a savepoint so that the work before it stays.
    bool statementSavepoints() const { return savepoints_; }
    std::string label() const;

private:
    std::string alias_;
    std::string connection_;
    std::unique_ptr<soci::session> session_;
    bool savepoints_ = false;
};

// A statement on a server session.  A SELECT's rows are fetched whole when the
// query opens.
class ServerQuery : public Dataset {
public:
    explicit ServerQuery(ServerSession& session) : session_(&session) {}

    void setSql(std::string sql);
    void addLine(std::string_view line);
    const std::string& sql() const { return sql_; }
    // ":name" parameters (without the colon).
    void setParam(std::string_view name, const Value& v);
    void clearParams() { params_.clear(); }

    void open();
    // INSERT, UPDATE, DELETE and the rest; the number of rows changed.
    std::int64_t execSql();
    void close();

    bool active() const override { return active_; }
    std::string displayName() const override;
    const std::vector<FieldDef>& fieldDefs() const override { return fields_; }
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    bool isEmpty() const override { return rows_.empty(); }
    std::int64_t recordCount() override { return static_cast<std::int64_t>(rows_.size()); }
    const Value& value(int index) const override;

private:
    std::int64_t run(bool select);

    ServerSession* session_;
    std::string sql_;
    std::vector<std::pair<std::string, Value>> params_;
    std::vector<FieldDef> fields_;
    std::vector<std::vector<Value>> rows_;
    bool active_ = false, eof_ = true, bof_ = true;
    std::size_t pos_ = 0;
};

}  // namespace platform::db

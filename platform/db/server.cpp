/*
 * Connects to a PostgreSQL or ODBC server through SOCI and runs statements there. A ServerSession
 * keeps a transaction open from connect() to disconnect(): commit() and rollback() end one and
 * begin the next, and disconnecting rolls back what was not committed. A ServerQuery borrows the
 * session's handle for each statement, binds its parameters by name and copies a SELECT's rows
 * into memory, where the cursor methods move over them. With PostgreSQL each statement runs inside
 * its own savepoint, so a failure undoes that statement and leaves the rest of the transaction
 * usable.
 */
#include "platform/db/server.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>

#include <cstring>
#include <ctime>
#include <deque>

#include "platform/fs/settings.h"
#include "platform/text/text.h"

// Defined by SOCI's ODBC backend library, which therefore has to be linked in.
extern "C" soci::backend_factory const* factory_odbc();

namespace platform::db {

namespace {

// Wipes a text that held a password before its memory is given back.
void wipe(std::string& s) {
    // Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
    // not read again.
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

std::string withoutPassword(std::string message, std::string_view password) {
    // A very short password would match ordinary letters all over the message, and an empty one
    // would be found without end.
    if (password.size() < 3) return message;
    for (std::size_t at; (at = message.find(password)) != std::string::npos;)
        message.replace(at, password.size(), "***");
    return message;
}

// A value of a libpq connection string: quoted, with \ and ' escaped.
std::string pqQuote(std::string_view v) {
    // The text o'k becomes 'o\'k'. Without the quotes a space would end the value and the
    // remainder would be read as another setting.
    std::string out = "'";
    for (char c : v) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    out += "'";
    return out;
}

// A value of an ODBC connection string: in braces, "}" doubled.
std::string odbcQuote(std::string_view v) {
    // The text a}b becomes {a}}b}. Inside the braces a semicolon does not end the value.
    std::string out = "{";
    for (char c : v) {
        out += c;
        if (c == '}') out += '}';
    }
    out += "}";
    return out;
}

// libpq ends its messages with a line break, which would split the sentence they are put into.
std::string serverMessage(const std::exception& e) {
    std::string m = e.what();
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m;
}

Value fromTm(const std::tm& t) {
    text::DateTime d;
    // std::tm counts years from 1900 and months from 0, so tm_year = 124 with tm_mon = 0 is
    // January 2024.
    d.date = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    return Value::timestamp(d);
}

}  // namespace

// --- Session ----------------------------------------------------------------------------

ServerSession::ServerSession() = default;

ServerSession::~ServerSession() {
    // An exception leaving a destructor would end the program.
    try {
        disconnect();
    } catch (...) {
    }
}

// Clears an explicit connection string, so the next connect() looks the alias up; a string meant
// to be used has to be set after the alias. A connection already open is not touched.
void ServerSession::setAlias(std::string_view alias) {
    alias_ = text::trim(alias);
    connection_.clear();
}

// When not empty, the string is used instead of the alias's setting. The alias still names the
// session in messages.
void ServerSession::setConnectionString(std::string_view connection) {
    connection_ = std::string(connection);
}

std::string ServerSession::label() const {
    return alias_.empty() ? std::string("databáze") : "databáze " + alias_;
}

soci::session& ServerSession::handle() {
    if (!session_) throw ServerError(label() + ": není připojena.");
    return *session_;
}

bool ServerSession::connected() const { return session_ != nullptr; }

void ServerSession::connect(std::string_view user, std::string_view password) {
    // The old connection ends first, with its uncommitted work rolled back, even if the new one
    // then fails.
    disconnect();
    std::string connection = connection_;
    if (connection.empty()) {
        auto found = SuiteSettings::current().alias(alias_);
        if (!found)
            throw ServerError("Alias " + alias_ + " není v nastavení uveden.");
        connection = *found;
    }
    std::string backend = "postgresql";
    if (auto sep = connection.find("://"); sep != std::string::npos) {
        backend = upperName(connection.substr(0, sep)) == "ODBC" ? "odbc" : "postgresql";
        connection = connection.substr(sep + 3);
    }
    // An empty user or password adds nothing, so whatever the connection string itself says stays
    // in force.
    std::string login = connection;
    if (backend == "odbc") {
        if (!user.empty()) login += ";UID=" + odbcQuote(user);
        if (!password.empty()) login += ";PWD=" + odbcQuote(password);
    } else {
        if (!user.empty()) login += " user=" + pqQuote(user);
        if (!password.empty()) login += " password=" + pqQuote(password);
    }
    // Held locally until opening and begin() have both succeeded; after a failure session_ is null
    // and connected() is false.
    auto session = std::make_unique<soci::session>();
    try {
        if (backend == "odbc")
            session->open(*factory_odbc(), login);
        else
            session->open(soci::postgresql, login);
        wipe(login);
        // Opens the first transaction, which commit() and rollback() count on finding.
        session->begin();
    } catch (const std::exception& e) {
        wipe(login);
        throw ServerError(label() + " nelze připojit: " +
                          withoutPassword(serverMessage(e), password));
    }
    // PostgreSQL refuses every further statement in a transaction once one has failed, until a
    // rollback. Savepoints confine that to the failed statement.
    savepoints_ = backend == "postgresql";
    session_ = std::move(session);
}

void ServerSession::disconnect() {
    if (!session_) return;
    // The connection may already be broken; a rollback that fails must not stop the session from
    // being closed.
    try {
        session_->rollback();
    } catch (...) {
    }
    session_->close();
    session_.reset();
}

void ServerSession::commit() {
    auto& s = handle();
    try {
        s.commit();
        // The next transaction starts at once. Without it later statements would take effect one
        // by one, and SAVEPOINT would be refused outside a transaction.
        s.begin();
    } catch (const std::exception& e) {
        throw ServerError(label() + ": transakci nelze potvrdit: " + serverMessage(e));
    }
}

void ServerSession::rollback() {
    auto& s = handle();
    try {
        // Drops all work since the last commit, then opens a new transaction as commit() does.
        s.rollback();
        s.begin();
    } catch (const std::exception& e) {
        throw ServerError(label() + ": transakci nelze zrušit: " + serverMessage(e));
    }
}

// --- Query ------------------------------------------------------------------------------

void ServerQuery::setSql(std::string sql) {
    close();
    sql_ = std::move(sql);
}

void ServerQuery::addLine(std::string_view line) {
    close();
    if (!sql_.empty()) sql_ += "\n";
    sql_.append(line);
}

void ServerQuery::setParam(std::string_view name, const Value& v) {
    std::string n(name);
    if (!n.empty() && n[0] == ':') n.erase(0, 1);
    // run() binds every entry of this list, so a name must not appear in it twice.
    for (auto& p : params_)
        if (sameName(p.first, n)) {
            p.second = v;
            return;
        }
    params_.emplace_back(std::move(n), v);
}

std::string ServerQuery::displayName() const {
    std::string s = text::trim(sql_);
    if (s.size() > 80) s = text::substr(s, 0, 80) + "…";
    return session_->label() + " (" + s + ")";
}

// Runs sql_ once. With select it fills fields_ and rows_ and returns 0; otherwise it returns the
// number of affected rows. A missing connection is reported by handle(), before the savepoint is
// set.
std::int64_t ServerQuery::run(bool select) {
    rows_.clear();
    soci::session& s = session_->handle();
    bool savepoint = session_->statementSavepoints();
    // Parameter holders live as long as the statement.
    std::deque<std::string> texts;
    // SOCI keeps the addresses of bound values until the statement runs. A deque leaves its
    // elements in place as it grows, while a vector could move them and leave those addresses
    // dangling.
    std::deque<long long> integers;
    std::deque<double> reals;
    std::deque<soci::indicator> indicators;
    std::int64_t changed = 0;
    try {
        if (savepoint) s << "SAVEPOINT fp_statement";
        try {
            // Declared inside the inner block so that the statement is gone before the savepoint
            // is released or rolled back.
            soci::statement st(s);
            soci::row row;
            if (select) st.exchange(soci::into(row));
            for (auto& [name, v] : params_) {
                // A null travels in the indicator; the value in the holder then does not count.
                indicators.push_back(v.isNull() ? soci::i_null : soci::i_ok);
                switch (v.kind()) {
                    case Value::Kind::Integer:
                        integers.push_back(v.integer());
                        st.exchange(soci::use(integers.back(), indicators.back(), name));
                        break;
                    case Value::Kind::Float:
                        reals.push_back(v.real());
                        st.exchange(soci::use(reals.back(), indicators.back(), name));
                        break;
                    // Every kind other than Integer and Float is sent as its text, and the server
                    // converts it.
                    default:
                        texts.push_back(v.text());
                        st.exchange(soci::use(texts.back(), indicators.back(), name));
                        break;
                }
            }
            st.alloc();
            st.prepare(sql_);
            // Attaches the holders passed to exchange(), so all of them must have been handed over
            // by now.
            st.define_and_bind();
            if (select) {
                fields_.clear();
                rows_.clear();
                // Executes without fetching, so the loop below reads the first row like the
                // others.
                st.execute(false);
                bool described = false;
                std::vector<bool> dateOnly;
                // The row is described when the statement runs, so a result
                // without rows still has its fields.
                auto describe = [&] {
                    if (!described) {
                        for (std::size_t i = 0; i < row.size(); ++i) {
                            const auto& p = row.get_properties(i);
                            FieldDef f;
                            f.name = p.get_name();
                            switch (p.get_data_type()) {
                                case soci::dt_integer:
                                case soci::dt_long_long:
                                case soci::dt_unsigned_long_long: f.type = FieldType::Integer; break;
                                case soci::dt_double: f.type = FieldType::Float; break;
                                case soci::dt_date: f.type = FieldType::Timestamp; break;
                                default: f.type = FieldType::Memo; break;
                            }
                            fields_.push_back(f);
                        }
                        // Each column counts as dates without times until a row shows a time other
                        // than midnight.
                        dateOnly.assign(fields_.size(), true);
                        described = true;
                    }
                };
                if (row.size() > 0) describe();
                while (st.fetch()) {
                    describe();
                    std::vector<Value> values(row.size());
                    for (std::size_t i = 0; i < row.size(); ++i) {
                        // The value stays a default Value, which is null; reading the column
                        // without this check would make SOCI throw.
                        if (row.get_indicator(i) == soci::i_null) continue;
                        switch (row.get_properties(i).get_data_type()) {
                            case soci::dt_integer: values[i] = Value(row.get<int>(i)); break;
                            case soci::dt_long_long: values[i] = Value(row.get<long long>(i)); break;
                            case soci::dt_unsigned_long_long:
                                values[i] = Value(static_cast<long long>(row.get<unsigned long long>(i)));
                                break;
                            case soci::dt_double: values[i] = Value(row.get<double>(i)); break;
                            case soci::dt_date: {
                                std::tm t = row.get<std::tm>(i);
                                if (t.tm_hour || t.tm_min || t.tm_sec) dateOnly[i] = false;
                                values[i] = fromTm(t);
                                break;
                            }
                            default: values[i] = Value(row.get<std::string>(i)); break;
                        }
                    }
                    rows_.push_back(std::move(values));
                }
                // A column of dates without times reads as dates.
                for (std::size_t i = 0; i < fields_.size(); ++i)
                    if (fields_[i].type == FieldType::Timestamp && dateOnly[i]) {
                        // If the rows hold 2024-01-05 00:00:00 and 2024-02-01 00:00:00, the column
                        // becomes Date and its values keep their first ten characters, the length
                        // of YYYY-MM-DD. A single 08:30:00 keeps the whole column Timestamp. A
                        // column without values becomes Date as well.
                        fields_[i].type = FieldType::Date;
                        for (auto& r : rows_)
                            if (!r[i].isNull()) r[i] = Value(r[i].text().substr(0, 10));
                    }
            } else {
                st.execute(true);
                changed = st.get_affected_rows();
            }
        } catch (...) {
            if (savepoint) {
                // An error while rolling back is swallowed, so that the rethrow below passes on
                // the original one.
                try {
                    s << "ROLLBACK TO SAVEPOINT fp_statement";
                } catch (...) {
                }
            }
            throw;
        }
        // Ends the savepoint but keeps its changes in the transaction; otherwise savepoints would
        // pile up until the commit.
        if (savepoint) s << "RELEASE SAVEPOINT fp_statement";
    } catch (const std::exception& e) {
        throw ServerError(displayName() + ": " + serverMessage(e));
    }
    return changed;
}

void ServerQuery::open() {
    close();
    // If this throws, active_ is still false and value() returns null.
    run(true);
    rebuildFieldIndex();
    active_ = true;
    first();
}

std::int64_t ServerQuery::execSql() {
    close();
    return run(false);
}

// fields_ is kept here; the next SELECT that runs replaces it.
void ServerQuery::close() {
    active_ = false;
    rows_.clear();
    pos_ = 0;
    eof_ = bof_ = true;
}

// Works on a closed query too: without rows both flags become true, so a loop until eof() ends at
// once.
void ServerQuery::first() {
    pos_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void ServerQuery::last() {
    // The empty case is taken apart because size() - 1 would wrap round. eof_ is raised although
    // the last row can still be read.
    pos_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

void ServerQuery::next() {
    // From pos_ = 0 in a result of 2 rows, the first call moves to row 1 and the second stays
    // there and raises eof_.
    if (pos_ + 1 < rows_.size()) {
        ++pos_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void ServerQuery::prior() {
    // A position above 0 implies that rows exist, so no separate test for an empty result is
    // needed.
    if (pos_ > 0) {
        --pos_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

const Value& ServerQuery::value(int index) const {
    static const Value null;
    // Checked before indexing, as pos_ is 0 even when there is no row.
    if (!active_ || rows_.empty() || index < 0 || static_cast<std::size_t>(index) >= fields_.size())
        return null;
    return rows_[pos_][static_cast<std::size_t>(index)];
}

}  // namespace platform::db

/*
 * Wraps the SQLite C API so that failures become SqlError and values travel as Value. A Stmt is
 * prepared once, then bound, stepped and read row by row, and it must be reset before it is bound
 * again. Failing calls on a connection end in throwSqlite, which reads the error SQLite keeps
 * there, so nothing else may use the connection in between. The last two functions translate
 * between field definitions and declared column types, and have to agree on the type names.
 */
#include "platform/db/sqlite_util.h"

#include <cstdio>
#include <cstring>

#include "platform/text/text.h"

namespace platform::db::detail {

namespace {

// SQLite passes byte lengths and texts that need not end in a zero, so both sides are wrapped with
// their lengths. Indexes on collated columns are stored in this order; changing the comparison
// would make existing ones disagree with it.
int czechCompare(void*, int la, const void* a, int lb, const void* b) {
    return text::compare(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                         std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

}  // namespace

// Collations belong to a connection, not to the file. Each connection needs this before it
// compares or sorts columns declared with the collation, or SQLite reports an unknown collating
// sequence.
void registerCollation(sqlite3* db) {
    int rc = sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, czechCompare, nullptr);
    if (rc != SQLITE_OK) throwSqlite(db, rc, "collation");
}

void throwSqlite(sqlite3* db, int rc, std::string_view where) {
    int code = db ? sqlite3_extended_errcode(db) : rc;
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
    // 0xff = 5, which is SQLITE_BUSY.
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
        msg = "soubor není databáze tabulek nebo je poškozen (" + msg + ")";
    else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        msg = "databázi právě zapisuje jiný program (" + msg + ")";
    else if ((rc & 0xff) == SQLITE_READONLY)
        msg = "databázi nelze zapisovat (" + msg + ")";
    // Falls back to the caller's code when the connection itself has no error recorded.
    throw SqlError(std::string(where) + ": " + msg, code ? code : rc);
}

// The name a"b becomes "a""b", so a quote inside a name cannot end the identifier early.
std::string quoteIdent(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string uriPath(std::string_view path) {
    std::string out = "file:";
    // The unsigned type keeps the value passed to %02X non-negative. The folder 50%#1 comes out as
    // file:50%25%231; the buffer fits the percent sign, two digits and the closing zero.
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

Stmt::Stmt(sqlite3* db, std::string_view sql, std::string_view where) : db_(db), where_(where) {
    // The length is passed, so the SQL view needs no closing zero. Only the first statement of the
    // text is compiled, since no tail pointer is taken.
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
    if (rc != SQLITE_OK) {
        st_ = nullptr;
        throwSqlite(db, rc, where);
    }
}

Stmt::~Stmt() {
    if (st_) sqlite3_finalize(st_);
}

Stmt::Stmt(Stmt&& o) noexcept : db_(o.db_), st_(o.st_), where_(std::move(o.where_)) {
    // Leaves the source empty, so that only one of the two objects finalizes the statement.
    o.st_ = nullptr;
}

Stmt& Stmt::operator=(Stmt&& o) noexcept {
    if (this != &o) {
        if (st_) sqlite3_finalize(st_);
        db_ = o.db_;
        st_ = o.st_;
        where_ = std::move(o.where_);
        o.st_ = nullptr;
    }
    return *this;
}

namespace {

// The lifetime argument matters for texts only; numbers and nulls are held by SQLite itself.
int bindValue(sqlite3_stmt* st, int index, const Value& v, sqlite3_destructor_type textLife) {
    switch (v.kind()) {
        case Value::Kind::Null: return sqlite3_bind_null(st, index);
        case Value::Kind::Integer: return sqlite3_bind_int64(st, index, v.integer());
        case Value::Kind::Float: return sqlite3_bind_double(st, index, v.real());
        case Value::Kind::Text: {
            const std::string* s = v.textPtr();
            return sqlite3_bind_text(st, index, s->data(), static_cast<int>(s->size()), textLife);
        }
    }
    return SQLITE_OK;
}

}  // namespace

void Stmt::bind(int index, const Value& v) {
    // SQLite copies the text here, so a temporary Value may be bound.
    int rc = bindValue(st_, index, v, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) throwSqlite(db_, rc, where_);
}

void Stmt::bindUntilStep(int index, const Value& v) {
    int rc = bindValue(st_, index, v, SQLITE_STATIC);
    if (rc != SQLITE_OK) throwSqlite(db_, rc, where_);
}

int Stmt::paramIndex(std::string_view name) const {
    // SQLite's parameter names include the colon: "id" is looked up as ":id".
    std::string n(1, ':');
    n.append(name);
    return sqlite3_bind_parameter_index(st_, n.c_str());
}

bool Stmt::step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed execution so that the statement holds no lock and can be used again.
    sqlite3_reset(st_);
    throwSqlite(db_, rc, where_);
}

void Stmt::reset() {
    if (!st_) return;
    sqlite3_reset(st_);
    // sqlite3_reset alone keeps the bindings. Clearing them makes parameters not bound again null
    // and drops pointers left by bindUntilStep.
    sqlite3_clear_bindings(st_);
}

Value Stmt::column(int i) const {
    Value v;
    readColumn(i, v);
    return v;
}

void Stmt::readColumn(int i, Value& out) const { readColumns(i, &out, 1); }

void Stmt::readColumns(int first, Value* out, int count) const {
    // Each column's value is taken once and read in its own type, so no
    // conversion happens; each sqlite3_column_* call would take the
    // connection's lock again, the value accessors do not.  A statement is
    // stepped and read by one thread, and the value stays valid until the
    // next step.  A row's columns are read in one loop: a loader reads
    // every column of every row.
    for (int k = 0; k < count; ++k) {
        sqlite3_value* v = sqlite3_column_value(st_, first + k);
        Value& o = out[k];
        switch (sqlite3_value_type(v)) {
            case SQLITE_NULL: o.assignNull(); break;
            case SQLITE_INTEGER: o.assignInteger(sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: o.assignFloat(sqlite3_value_double(v)); break;
            default: {
                // The text is asked for before its length, because fetching it may convert the
                // value and change the byte count. Blobs also arrive here; an empty one may give a
                // null pointer.
                auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                int n = sqlite3_value_bytes(v);
                o.assignText(std::string_view(p ? p : "", static_cast<std::size_t>(n)));
                break;
            }
        }
    }
}

void execSql(sqlite3* db, const std::string& sql, std::string_view where) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // This copy of the message is only released; throwSqlite takes the text from the
        // connection.
        if (err) sqlite3_free(err);
        throwSqlite(db, rc, where);
    }
}

// --- Declared types -------------------------------------------------------------------

std::string columnDecl(const FieldDef& f) {
    std::string d = quoteIdent(f.name) + " ";
    switch (f.type) {
        case FieldType::Alpha:
            d += "CHAR(" + std::to_string(f.size > 0 ? f.size : 255) + ") COLLATE " + kCollation;
            break;
        case FieldType::Memo: d += std::string("TEXT COLLATE ") + kCollation; break;
        case FieldType::Short: d += "SMALLINT"; break;
        case FieldType::Integer: d += "INTEGER"; break;
        case FieldType::Float: d += "FLOAT"; break;
        case FieldType::Money: d += "MONEY"; break;
        case FieldType::Logical: d += "BOOLEAN"; break;
        case FieldType::Date: d += "DATE"; break;
        case FieldType::Time: d += "TIME"; break;
        case FieldType::Timestamp: d += "TIMESTAMP"; break;
        // Only a primary key declared exactly INTEGER becomes SQLite's row id, so an AUTOINC
        // column stays an ordinary one.
        case FieldType::AutoInc: d += "AUTOINC"; break;
    }
    if (f.required) d += " NOT NULL";
    return d;
}

FieldDef fieldFromDecl(std::string_view name, std::string_view declType) {
    FieldDef f;
    f.name = std::string(name);
    std::string t = upperName(text::trim(declType));
    auto paren = t.find('(');
    // For "char(40)" the base is CHAR and the size 40. Without a parenthesis the whole text is the
    // base and the size stays 0, which gives an Alpha field 255.
    std::string base = text::trim(t.substr(0, paren));
    int size = 0;
    if (paren != std::string::npos) size = std::atoi(t.c_str() + paren + 1);
    if (base == "CHAR" || base == "VARCHAR" || base == "CHARACTER" || base == "NCHAR" ||
        base == "NVARCHAR" || base == "ALPHA") {
        f.type = FieldType::Alpha;
        f.size = size > 0 ? size : 255;
    } else if (base == "SMALLINT" || base == "SHORT") {
        f.type = FieldType::Short;
    } else if (base == "INTEGER" || base == "INT" || base == "LONGINT" || base == "BIGINT") {
        f.type = FieldType::Integer;
    } else if (base == "FLOAT" || base == "REAL" || base == "DOUBLE" || base == "NUMERIC" ||
               base == "DECIMAL" || base == "NUMBER" || base == "DOUBLE PRECISION") {
        f.type = FieldType::Float;
    } else if (base == "MONEY") {
        f.type = FieldType::Money;
    } else if (base == "BOOLEAN" || base == "LOGICAL" || base == "BOOL") {
        f.type = FieldType::Logical;
    } else if (base == "DATE") {
        f.type = FieldType::Date;
    } else if (base == "TIME") {
        f.type = FieldType::Time;
    } else if (base == "TIMESTAMP" || base == "DATETIME") {
        f.type = FieldType::Timestamp;
    } else if (base == "AUTOINC") {
        f.type = FieldType::AutoInc;
    } else {
        f.type = FieldType::Memo;  // TEXT, MEMO, BLOB and anything unknown
    }
    return f;
}

}  // namespace platform::db::detail

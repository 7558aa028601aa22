/*
 * Runs one statement of local SQL against the program's tables, with SQLite doing the data work.
 * The text is cut into tokens first; ALTER, CREATE and DROP are parsed here and passed to Database
 * methods, while other statements go to SQLite with their table references rewritten. For those,
 * each reference is resolved to a database or a dBase file, then databases in other folders are
 * attached and dBase files copied to temporary tables. Tokens keep their byte positions, so text
 * outside the references reaches SQLite as written. Attached schemas and temporary tables live for
 * one call and are removed on success and on error.
 */
#include "platform/db/localsql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/db/database.h"
#include "platform/db/dbf.h"
#include "platform/db/locks.h"
#include "platform/db/sqlite_util.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace platform::db::detail {

namespace {

// --- Tokens ---------------------------------------------------------------------------

enum class TokKind { Word, QuotedName, String, Number, Param, Punct };

// The range covers the spelling as written, quotes or parameter prefix included, while text has
// them removed. For :od at byte 0, text is "od" and the range is 0 to 3. The rewriting in runData
// cuts by range, so both must come from the same statement string.
struct Token {
    TokKind kind;
    std::string text;  // words as written; quoted names and strings without quotes
    std::size_t begin = 0, end = 0;  // byte range in the statement
    // Only a bare word can be a keyword. A quoted "ORDER" is a QuotedName and stays usable as a
    // table or column name.
    bool is(std::string_view keyword) const {
        return kind == TokKind::Word && sameName(text, keyword);
    }
    bool punct(char c) const { return kind == TokKind::Punct && text.size() == 1 && text[0] == c; }
};

// Bytes from 0x80 up count as word characters, which keeps a UTF-8 letter of several bytes inside
// its word. The parameter is unsigned because isalnum is undefined for negative char values.
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Skips blanks and comments from i; returns the new position.
std::size_t skipBlank(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            auto e = s.find("*/", i + 2);
            // An unclosed block comment runs to the end of the text, so no tokens come from it.
            i = e == std::string_view::npos ? s.size() : e + 2;
        } else {
            break;
        }
    }
    return i;
}

// Splits the statement by the first character of each token. Quotes are tried first, so keywords
// and punctuation inside them have no effect; an unclosed quote raises DbError. Comments between
// tokens are dropped from the list but remain in the statement text.
std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = skipBlank(s, 0);
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        Token t;
        t.begin = i;
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            char close = c == '[' ? ']' : static_cast<char>(c);
            std::string v;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == close) {
                    // A doubled closing quote stands for one: 'it''s' gives it's. Brackets have no
                    // such form and end at the first ].
                    if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
                        v += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) throw DbError("SQL: neukončený text nebo jméno v příkazu.");
            t.kind = c == '\'' ? TokKind::String : TokKind::QuotedName;
            t.text = std::move(v);
        } else if ((c == ':' || c == '@') && i + 1 < s.size() &&
                   wordChar(static_cast<unsigned char>(s[i + 1])) && s[i + 1] != '$') {
            ++i;
            while (i < s.size() && wordChar(static_cast<unsigned char>(s[i]))) ++i;
            t.kind = TokKind::Param;
            // The prefix is cut from the text, which leaves the name that bindParams also compares
            // after its own removal of the prefix.
            t.text = std::string(s.substr(t.begin + 1, i - t.begin - 1));
        } else if (c == '?') {
            ++i;
            // The text stays empty, as a plain ? has no name and takes its value by position.
            t.kind = TokKind::Param;
        } else if (std::isdigit(c)) {
            // Digits must be tested before wordChar, which accepts them too; otherwise 12 would
            // become a Word and could be taken for a name. Letters and dots are included so that
            // 1.5, 1e5 or 0x1F stay whole.
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.'))
                ++i;
            t.kind = TokKind::Number;
            t.text = std::string(s.substr(t.begin, i - t.begin));
        } else if (wordChar(c)) {
            while (i < s.size() && wordChar(static_cast<unsigned char>(s[i]))) ++i;
            t.kind = TokKind::Word;
            t.text = std::string(s.substr(t.begin, i - t.begin));
        } else {
            ++i;
            // Two-character operators stay one token so that "::" casts pass.
            if (i < s.size() && ((c == '<' && (s[i] == '=' || s[i] == '>')) ||
                                 (c == '>' && s[i] == '=') || (c == '!' && s[i] == '=') ||
                                 (c == '|' && s[i] == '|') || (c == ':' && s[i] == ':')))
                ++i;
            t.kind = TokKind::Punct;
            t.text = std::string(s.substr(t.begin, i - t.begin));
        }
        t.end = i;
        out.push_back(std::move(t));
        i = skipBlank(s, i);
    }
    // A trailing ";" (the programs end some statements with one) is dropped.
    while (!out.empty() && out.back().punct(';')) out.pop_back();
    return out;
}

// Words that end a table reference and so can't be its alias: in UPDATE T SET x = 1, SET must not
// be read as an alias of T. Entries are upper case because isClauseWord looks them up through
// upperName. A clause keyword left out of this set would pass as an alias when it follows a table
// name.
const std::set<std::string>& clauseWords() {
    static const std::set<std::string> w = {
        "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "LIMIT", "ON",
        "USING", "SET", "WINDOW", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS",
        "NATURAL", "VALUES", "SELECT", "AS", "DEFAULT", "RETURNING", "OFFSET", "ADD", "DROP"};
    return w;
}

bool isClauseWord(const Token& t) {
    return t.kind == TokKind::Word && clauseWords().count(upperName(t.text)) > 0;
}

// --- Table references -----------------------------------------------------------------

struct TableRef {
    // Both ends are inclusive, and an alias lies outside the range. For T.DB A the range covers T,
    // the dot and DB, so the rewriting replaces these and leaves A in place.
    std::size_t first = 0, last = 0;  // token range of the reference
    std::string spelled;              // as written (file name, path or name)
    bool hasAlias = false;
};

bool isFileExtension(std::string_view w) {
    return sameName(w, "DB") || sameName(w, "DBF");
}

// Reads a table reference starting at token i; returns false when the tokens
// there are no table name.  i is moved past the reference.
bool readTableRef(const std::vector<Token>& toks, std::size_t& i, TableRef& ref) {
    // On false, i and ref are unchanged, so the caller can treat the same token as ordinary SQL.
    if (i >= toks.size()) return false;
    const Token& t = toks[i];
    if (t.kind != TokKind::Word && t.kind != TokKind::QuotedName && t.kind != TokKind::String)
        return false;
    if (t.kind == TokKind::Word && isClauseWord(t)) return false;
    ref.first = i;
    ref.spelled = t.text;
    ++i;
    // NAME.DB written bare
    if (i + 1 < toks.size() && toks[i].punct('.') && toks[i + 1].kind == TokKind::Word &&
        isFileExtension(toks[i + 1].text)) {
        // A bare T.DB arrives as three tokens and is joined again here. Only DB and DBF are
        // joined; in DROP INDEX T.IDX the dot is left for the caller. A quoted "T.DB" is already
        // one token.
        ref.spelled += "." + toks[i + 1].text;
        i += 2;
    }
    ref.last = i - 1;
    // Optional alias.
    if (i < toks.size() && toks[i].is("AS")) {
        // The alias is noted but not stepped over. runData needs to know of it, since a second AS
        // after the replacement would be a syntax error.
        ref.hasAlias = true;
    } else if (i < toks.size() && (toks[i].kind == TokKind::Word || toks[i].kind == TokKind::QuotedName) &&
               !isClauseWord(toks[i])) {
        ref.hasAlias = true;
    }
    return true;
}

bool looksLikePath(std::string_view s) {
    // A second character ':' marks a drive, as in C:T.DB, even without a slash.
    return s.find('/') != std::string_view::npos || s.find('\\') != std::string_view::npos ||
           (s.size() >= 2 && s[1] == ':');
}

bool hasFileExtension(std::string_view s) {
    auto dot = s.find_last_of('.');
    // The dot must not be the first character, so a name such as .X has no extension.
    return dot != std::string_view::npos && dot > 0;
}

bool hasDbfExtension(std::string_view s) {
    auto dot = s.find_last_of('.');
    return dot != std::string_view::npos && sameName(s.substr(dot + 1), "DBF");
}

// Finds every table reference of a data statement (SELECT, INSERT, UPDATE,
// DELETE) in token order.
std::vector<TableRef> findTableRefs(const std::vector<Token>& toks) {
    // Each open parenthesis has its own level, which says whether a comma there separates tables.
    // In SELECT f(a, b) FROM t, u the comma inside f( ) belongs to a level with no FROM and is
    // ignored, while the one after t makes u a reference.
    std::vector<TableRef> refs;
    struct Level {
        bool fromList = false;
    };
    std::vector<Level> levels(1);
    bool expect = false;
    for (std::size_t i = 0; i < toks.size();) {
        const Token& t = toks[i];
        if (expect) {
            expect = false;
            // The token is visited again with expect cleared, so the parenthesis opens its level
            // below and a FROM inside the subquery is found in the normal way.
            if (t.punct('(')) continue;  // a subquery: handled as its tokens come
            TableRef ref;
            std::size_t j = i;
            // When no name follows, the token falls through to the keyword tests. In ON CONFLICT
            // DO UPDATE SET, UPDATE asks for a table, but SET is a clause word and is handled as
            // one.
            if (readTableRef(toks, j, ref)) {
                refs.push_back(ref);
                i = j;
                continue;
            }
        }
        if (t.punct('(')) {
            levels.push_back({});
        } else if (t.punct(')')) {
            // The outermost level is kept even for a surplus ')', because levels.back() needs an
            // element.
            if (levels.size() > 1) levels.pop_back();
        } else if (t.is("FROM")) {
            levels.back().fromList = true;
            expect = true;
        } else if (t.is("JOIN") || t.is("UPDATE") || t.is("INTO")) {
            expect = true;
            if (t.is("JOIN")) levels.back().fromList = true;
        } else if (t.punct(',') && levels.back().fromList) {
            expect = true;
        } else if (isClauseWord(t) && !t.is("AS") && !t.is("JOIN") && !t.is("INNER") &&
                   !t.is("LEFT") && !t.is("RIGHT") && !t.is("FULL") && !t.is("OUTER") &&
                   !t.is("CROSS") && !t.is("NATURAL")) {
            // A clause such as WHERE or ORDER ends the table list, so the comma in ORDER BY a, b
            // names no table. AS and the join words are exempt because they occur within the list.
            levels.back().fromList = false;
        }
        ++i;
    }
    return refs;
}

// Where a referenced table lives.
struct Resolved {
    // Three outcomes are possible: db set for a local table, dbfPath set for a dBase file, or
    // neither for a name left to SQLite. Callers must test both members to tell the last two
    // apart.
    std::shared_ptr<Database> db;  // null for a dBase file
    std::string table;             // stored name (local) or stem (dBase)
    std::filesystem::path dbfPath;
};

Resolved resolve(const std::shared_ptr<Database>& defaultDb, const std::string& spelled,
                 bool readOnly) {
    Resolved r;
    // The dBase test comes before the path test, so a .DBF file never goes through
    // Database::locate, with or without a folder in its spelling.
    if (hasDbfExtension(spelled)) {
        std::filesystem::path base = defaultDb ? defaultDb->folder() : std::filesystem::path();
        r.dbfPath = nativePath(spelled, base);
        r.table = Database::tableNameOf(spelled);
        return r;
    }
    const bool path = looksLikePath(spelled);
    if (path) {
        auto loc = Database::locate(defaultDb ? defaultDb->folder().string() : std::string(),
                                    spelled, readOnly);
        r.db = loc.db;
        r.table = loc.table;
    } else {
        if (!defaultDb)
            throw DbError("SQL: tabulka " + spelled + " bez databáze nebo cesty.");
        r.db = defaultDb;
        r.table = Database::tableNameOf(spelled);
    }
    // One listing of the tables finds the stored name; a bare name that is no
    // table (a WITH name) is left to SQLite.
    auto stored = r.db->findTable(r.table);
    // Only a bare name may be a WITH name. A path or a name with an extension can mean nothing but
    // a table, so for those a missing table is an error.
    if (!stored && !path && !hasFileExtension(spelled)) {
        r.db = nullptr;
        return r;
    }
    if (!stored) throw DbError("Tabulka " + r.db->label(r.table) + " neexistuje.");
    r.table = *stored;
    return r;
}

// --- DDL ---------------------------------------------------------------------------------

[[noreturn]] void syntax(std::string_view sql, std::string_view what) {
    std::string shown(sql.substr(0, 200));
    throw DbError("SQL: " + std::string(what) + " v příkazu: " + shown);
}

// Reading position for the DDL parser. The accept methods move on only after a match, which lets
// alternatives be tried in turn; the expect methods raise a syntax error instead. The tokens and
// text are held by reference and must outlive the cursor.
struct Cursor {
    const std::vector<Token>& toks;
    std::string_view sql;
    std::size_t i = 0;
    bool atEnd() const { return i >= toks.size(); }
    const Token& peek() const {
        // At the end an empty Punct token is returned, so a caller can test for a keyword without
        // checking atEnd first.
        static const Token none{TokKind::Punct, "", 0, 0};
        return atEnd() ? none : toks[i];
    }
    bool accept(std::string_view word) {
        if (!atEnd() && toks[i].is(word)) {
            ++i;
            return true;
        }
        return false;
    }
    bool acceptPunct(char c) {
        if (!atEnd() && toks[i].punct(c)) {
            ++i;
            return true;
        }
        return false;
    }
    void expect(std::string_view word) {
        if (!accept(word)) syntax(sql, "očekáváno " + std::string(word));
    }
    void expectPunct(char c) {
        if (!acceptPunct(c)) syntax(sql, std::string("očekáváno ") + c);
    }
    std::string name() {
        if (atEnd() || (toks[i].kind != TokKind::Word && toks[i].kind != TokKind::QuotedName))
            syntax(sql, "očekáváno jméno");
        return toks[i++].text;
    }
    int number() {
        // A sign is a Punct token, so a negative size such as CHAR(-5) is refused here.
        if (atEnd() || toks[i].kind != TokKind::Number) syntax(sql, "očekáváno číslo");
        return std::atoi(toks[i++].text.c_str());
    }
};

std::string readTableName(Cursor& c) {
    TableRef ref;
    // Works on a copy of the position and moves the cursor only on success. It stops before an
    // alias or ON, which runDdl then reads itself.
    std::size_t j = c.i;
    if (!readTableRef(c.toks, j, ref)) syntax(c.sql, "očekávána tabulka");
    c.i = j;
    return ref.spelled;
}

// A column type of local SQL: CHAR(n), VARCHAR(n), SMALLINT, INTEGER, FLOAT,
// NUMERIC(p,s), MONEY, BOOLEAN, DATE, TIME, TIMESTAMP, BLOB(n,1) (memo),
// MEMO, AUTOINC.
FieldDef readColumn(Cursor& c) {
    FieldDef f;
    f.name = c.name();
    std::string type = upperName(c.name());
    // PRECISION is stepped over and the type stays DOUBLE. CHARACTER VARYING, in contrast, turns
    // into VARCHAR.
    if (type == "DOUBLE") c.accept("PRECISION");
    if (type == "CHARACTER" && c.accept("VARYING")) type = "VARCHAR";
    std::vector<int> args;
    if (c.acceptPunct('(')) {
        args.push_back(c.number());
        while (c.acceptPunct(',')) args.push_back(c.number());
        c.expectPunct(')');
    }
    if (type == "BLOB" || type == "MEMO") {
        // The arguments of BLOB(n,1) have been read by now and are not used: a memo gets its type
        // here and nothing more.
        f.type = FieldType::Memo;
    } else {
        // The declaration is rebuilt for fieldFromDecl, so that one function maps type names for
        // DDL and for query results. CHAR(20) is passed as "CHAR(20)" and DATE without
        // parentheses.
        FieldDef d = fieldFromDecl(f.name, type + (args.empty() ? "" : "(" + std::to_string(args[0]) + ")"));
        f.type = d.type;
        f.size = d.size;
        if (type == "TEXT") f.type = FieldType::Memo;
    }
    // Takes NOT NULL and NULL in any number, the latter without effect. Anything else ends the
    // column and is left to the caller, which is how runDdl finds PRIMARY KEY after a column.
    for (;;) {
        if (c.accept("NOT")) {
            c.expect("NULL");
            f.required = true;
        } else if (c.accept("NULL")) {
        } else {
            break;
        }
    }
    return f;
}

std::vector<std::string> readNameList(Cursor& c) {
    std::vector<std::string> names;
    c.expectPunct('(');
    do {
        names.push_back(c.name());
        // A sort direction after a column is stepped over and not kept.
        c.accept("ASC") || c.accept("DESC");
    } while (c.acceptPunct(','));
    c.expectPunct(')');
    return names;
}

// Unlike resolve, this does not ask whether the table exists, since CREATE TABLE names one that
// does not.
Database::Location locateForDdl(const std::shared_ptr<Database>& db, const std::string& spelled) {
    if (looksLikePath(spelled))
        return Database::locate(db ? db->folder().string() : std::string(), spelled);
    if (!db) throw DbError("SQL: tabulka " + spelled + " bez databáze nebo cesty.");
    return {db, Database::tableNameOf(spelled)};
}

// Returns false, with nothing done, when the first word is not ALTER, CREATE or DROP; the caller
// then runs the statement as data. Otherwise it returns true or throws. Each branch parses the
// statement to its end before it calls the Database method, so a syntax error leaves the tables
// unchanged.
bool runDdl(const std::shared_ptr<Database>& db, const std::vector<Token>& toks,
            std::string_view sql) {
    Cursor c{toks, sql};
    if (c.accept("ALTER")) {
        c.expect("TABLE");
        auto loc = locateForDdl(db, readTableName(c));
        // Changes are collected in the order written and passed on together, so ADD a INTEGER,
        // DROP b is one alterTable call.
        std::vector<AlterOp> ops;
        do {
            if (c.accept("ADD")) {
                c.accept("COLUMN");
                ops.push_back({AlterOp::Kind::Add, readColumn(c)});
            } else if (c.accept("DROP")) {
                c.accept("COLUMN");
                ops.push_back({AlterOp::Kind::Drop, FieldDef{c.name()}});
            } else {
                syntax(sql, "očekáváno ADD nebo DROP");
            }
        } while (c.acceptPunct(','));
        if (!c.atEnd()) syntax(sql, "nadbytečný text");
        loc.db->alterTable(loc.table, ops);
        return true;
    }
    if (c.accept("CREATE")) {
        if (c.accept("TABLE")) {
            auto loc = locateForDdl(db, readTableName(c));
            TableDef def;
            c.expectPunct('(');
            do {
                // PRIMARY at the start of an item is the table's key list, as in PRIMARY KEY (A,
                // B). A column of that name must therefore be quoted.
                if (c.accept("PRIMARY")) {
                    c.expect("KEY");
                    def.primaryKey = readNameList(c);
                } else {
                    FieldDef f = readColumn(c);
                    if (c.accept("PRIMARY")) {
                        c.expect("KEY");
                        // Replaces a key given earlier in the statement; a key of several columns
                        // needs the list form.
                        def.primaryKey = {f.name};
                    }
                    def.fields.push_back(std::move(f));
                }
            } while (c.acceptPunct(','));
            c.expectPunct(')');
            if (!c.atEnd()) syntax(sql, "nadbytečný text");
            loc.db->createTable(loc.table, def);
            return true;
        }
        IndexDef index;
        if (c.accept("UNIQUE")) index.unique = true;
        if (c.accept("PRIMARY")) index.primary = true;
        c.expect("INDEX");
        // The name may be left out, which the check further down permits for a primary index only:
        // CREATE PRIMARY INDEX ON T (A) passes, CREATE INDEX ON T (A) does not.
        if (!c.peek().is("ON")) index.name = c.name();
        c.expect("ON");
        auto loc = locateForDdl(db, readTableName(c));
        index.fields = readNameList(c);
        if (!c.atEnd()) syntax(sql, "nadbytečný text");
        if (!index.primary && index.name.empty()) syntax(sql, "index bez jména");
        loc.db->addIndex(loc.table, index);
        return true;
    }
    if (c.accept("DROP")) {
        if (c.accept("TABLE")) {
            auto loc = locateForDdl(db, readTableName(c));
            if (!c.atEnd()) syntax(sql, "nadbytečný text");
            loc.db->deleteTable(loc.table);
            return true;
        }
        c.expect("INDEX");
        // DROP INDEX table.index  |  DROP INDEX index ON table
        std::string first = readTableName(c);
        std::string table, index;
        if (c.accept("ON")) {
            index = first;
            table = readTableName(c);
        } else {
            if (!c.acceptPunct('.')) syntax(sql, "očekáváno tabulka.index");
            table = first;
            index = c.name();
        }
        if (!c.atEnd()) syntax(sql, "nadbytečný text");
        auto loc = locateForDdl(db, table);
        loc.db->deleteIndex(loc.table, sameName(index, "PRIMARY") ? "" : index);
        return true;
    }
    return false;
}

// --- dBase files as temporary tables -----------------------------------------------------

void loadDbf(sqlite3* conn, const std::filesystem::path& file, const std::string& tempName) {
    // Copies the whole file into a temporary table, so the statement sees the records as they were
    // at this moment. Deleted records are left out, since first and next pass over them. The file
    // is opened for reading only and closed when dbf goes out of scope.
    DbfFile dbf;
    dbf.open(file.string(), true);
    std::string where = file.string();
    std::string sql = "CREATE TEMP TABLE " + quoteIdent(tempName) + " (";
    std::string marks;
    for (int i = 0; i < dbf.fieldCount(); ++i) {
        FieldDef f = dbf.fieldDefs()[static_cast<std::size_t>(i)];
        // The copy only has to hold what the file contains. Text columns get a width of at least
        // 1, other types drop their width, and no column is required, so empty values can be
        // inserted.
        if (f.type == FieldType::Alpha) f.size = std::max(f.size, 1);
        f.required = false;
        if (f.type != FieldType::Alpha) f.size = 0;
        if (i) {
            sql += ", ";
            marks += ", ";
        }
        sql += columnDecl(f);
        marks += "?";
    }
    sql += ")";
    execSql(conn, sql, where);
    Stmt ins(conn, "INSERT INTO temp." + quoteIdent(tempName) + " VALUES (" + marks + ")", where);
    for (dbf.first(); !dbf.eof(); dbf.next()) {
        for (int i = 0; i < dbf.fieldCount(); ++i) ins.bind(i + 1, dbf.value(i));
        // SQLite accepts new bindings only on a statement that has been reset, hence a guard for
        // each row rather than one around the loop.
        ResetGuard g(ins);
        ins.step();
    }
}

sqlite3* scratchConnection() {
    // Opened at the first use and shared by later calls. If opening throws, the static stays
    // uninitialised and the next call tries again.
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        if (sqlite3_open_v2(":memory:", &d, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            throwSqlite(d, SQLITE_CANTOPEN, "SQL");
        registerCollation(d);
        return d;
    }();
    return db;
}

// --- Running a data statement -----------------------------------------------------------

void bindParams(Stmt& st, const SqlParams& params, std::string_view sql) {
    std::size_t nextPositional = 0;
    for (int i = 1; i <= st.paramCount(); ++i) {
        const char* name = sqlite3_bind_parameter_name(st.get(), i);
        if (name && (name[0] == ':' || name[0] == '@' || name[0] == '$')) {
            std::string_view n(name + 1);
            auto it = std::find_if(params.named.begin(), params.named.end(),
                                   [&](const auto& p) { return sameName(p.first, n); });
            if (it == params.named.end())
                throw DbError("SQL: parametr " + std::string(n) + " nemá hodnotu (" +
                              std::string(sql.substr(0, 120)) + ").");
            st.bind(i, it->second);
        } else {
            if (nextPositional >= params.positional.size())
                throw DbError("SQL: chybí hodnota parametru číslo " + std::to_string(i) + ".");
            st.bind(i, params.positional[nextPositional++]);
        }
    }
}

FieldDef resultField(sqlite3_stmt* st, int i) {
    const char* name = sqlite3_column_name(st, i);
    const char* decl = sqlite3_column_decltype(st, i);
    // SQLite gives a declared type only for a result column that comes straight from a table
    // column. Expressions start as Memo, and runData adjusts them from the first value.
    if (decl) return fieldFromDecl(name ? name : "", decl);
    FieldDef f;
    f.name = name ? name : "";
    f.type = FieldType::Memo;
    return f;
}

std::int64_t runData(const std::shared_ptr<Database>& defaultDb, const std::vector<Token>& toks,
                     std::string_view sql, const SqlParams& params, ResultSet* result) {
    bool writes = !toks.empty() && (toks[0].is("INSERT") || toks[0].is("UPDATE") ||
                                    toks[0].is("DELETE") || toks[0].is("REPLACE"));
    auto refs = findTableRefs(toks);

    // Resolve every reference; the main connection is the default database's,
    // or the first referenced table's.
    std::vector<Resolved> resolved;
    // resolved runs parallel to refs, index for index, and the code below depends on it. Resolving
    // comes before any attaching, copying or locking, so a missing table fails with nothing to
    // undo.
    for (const auto& ref : refs) resolved.push_back(resolve(defaultDb, ref.spelled, false));
    std::shared_ptr<Database> main = defaultDb;
    if (!main)
        for (const auto& r : resolved)
            if (r.db) {
                main = r.db;
                break;
            }
    // The first reference of a writing statement is its target. INSERT INTO X.DBF is refused here,
    // while INSERT INTO T SELECT * FROM X.DBF may read the file.
    if (writes && !refs.empty() && !resolved[0].dbfPath.empty())
        throw DbError(resolved[0].dbfPath.string() + ": soubor dBase lze přes SQL jen číst.");
    if (!main && !std::any_of(resolved.begin(), resolved.end(),
                              [](const Resolved& r) { return !r.dbfPath.empty(); }))
        throw DbError("SQL: příkaz neuvádí žádnou tabulku ani databázi.");
    if (writes && (!main || main->readOnly()))
        throw DbError((main ? main->folder().string() : std::string("SQL")) +
                      ": tabulky jsou jen pro čtení.");
    // Statements over dBase files alone run in a scratch database in memory.
    sqlite3* conn = main ? main->connection() : scratchConnection();

    // Schemas: main, attached folders, temporary dBase copies.
    std::map<std::string, std::string> schemaOf;  // folder -> schema name
    std::vector<std::string> attached, temps;
    // Declared outside the try block, so the locks are held until the function returns, after
    // cleanup has run.
    std::vector<TableLock> locks;
    // Must run on every way out: the names fp_dbf0, fp_att0 and so on start again in each call and
    // would collide with leftovers on the same connection. Errors are swallowed so that one
    // failure neither stops the remaining removals nor hides the exception being handled.
    auto cleanup = [&] {
        for (const auto& t : temps) {
            try {
                execSql(conn, "DROP TABLE IF EXISTS temp." + quoteIdent(t), "SQL");
            } catch (...) {
            }
        }
        for (const auto& a : attached) {
            try {
                execSql(conn, "DETACH DATABASE " + quoteIdent(a), "SQL");
            } catch (...) {
            }
        }
    };

    std::string out;
    std::size_t pos = 0;
    try {
        std::map<std::string, std::string> dbfTemp;  // path -> temp table
        // Copies the text up to each reference, then its replacement. In SELECT * FROM T.DB WHERE
        // x = 1 the reference covers bytes 14 to 18: bytes 0 to 14 are copied, the quoted main.T
        // is added, and copying resumes at 18. This relies on refs being in token order.
        for (std::size_t k = 0; k < refs.size(); ++k) {
            const auto& ref = refs[k];
            const auto& r = resolved[k];
            std::string replacement;
            if (!r.db && r.dbfPath.empty()) continue;  // left to SQLite
            if (!r.db) {
                auto key = r.dbfPath.string();
                // A file named twice, as in a self join, is read once and both references use the
                // same copy.
                if (!dbfTemp.count(key)) {
                    std::string temp = "fp_dbf" + std::to_string(temps.size());
                    // Recorded before loading, so a copy that fails halfway is still dropped.
                    temps.push_back(temp);
                    loadDbf(conn, r.dbfPath, temp);
                    dbfTemp[key] = temp;
                }
                replacement = "temp." + quoteIdent(dbfTemp[key]);
            } else {
                std::string schema;
                // Folders are compared too, because another Database object may stand for the same
                // folder; its tables are reached through main without attaching.
                if (main && (r.db == main || r.db->folder() == main->folder())) {
                    schema = "main";
                } else {
                    auto key = r.db->folder().string();
                    if (!schemaOf.count(key)) {
                        std::string name = "fp_att" + std::to_string(attached.size());
                        std::string uri = uriPath(r.db->file().string());
                        if (r.db->readOnly()) uri += "?mode=ro";
                        Stmt att(conn, "ATTACH DATABASE ?1 AS " + quoteIdent(name), "SQL");
                        att.bind(1, Value(uri));
                        ResetGuard g(att);
                        att.step();
                        // Recorded only once ATTACH has succeeded, so cleanup detaches just what
                        // was attached.
                        attached.push_back(name);
                        schemaOf[key] = name;
                    }
                    schema = schemaOf[key];
                }
                // Taken once for each reference, before the statement is prepared. dBase copies
                // need none, as the statement no longer touches their file.
                locks.emplace_back(r.db->folder(), r.table, LockMode::Access, r.db->lockFiles(),
                                   r.db->label(r.table));
                replacement = quoteIdent(schema) + "." + quoteIdent(r.table);
            }
            // Columns may be qualified by the table's name, which a temporary name such as fp_dbf0
            // would break. The alias restores it for dBase files and paths, unless the statement
            // gives its own.
            if (!ref.hasAlias && (looksLikePath(ref.spelled) || !r.db))
                replacement += " AS " + quoteIdent(Database::tableNameOf(ref.spelled));
            out.append(sql.substr(pos, toks[ref.first].begin - pos));
            out += replacement;
            pos = toks[ref.last].end;
        }
        // Ends with the last token, so a dropped trailing ";" and any comment after it are not
        // passed on.
        out.append(sql.substr(pos, toks.empty() ? 0 : toks.back().end - pos));

        Stmt st(conn, out, "SQL");
        bindParams(st, params, sql);
        ResetGuard g(st);
        if (result) {
            result->fields.clear();
            result->rows.clear();
            int n = st.columnCount();
            // Fields are filled before the first step, so a query without rows still reports its
            // columns.
            for (int i = 0; i < n; ++i) result->fields.push_back(resultField(st.get(), i));
            std::vector<bool> typed(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) typed[static_cast<std::size_t>(i)] = sqlite3_column_decltype(st.get(), i) != nullptr;
            while (st.step()) {
                std::vector<Value> row(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) {
                    st.readColumn(i, row[static_cast<std::size_t>(i)]);
                    auto& f = result->fields[static_cast<std::size_t>(i)];
                    // NULL says nothing about the type, so the search goes on: an expression
                    // giving NULL in row 1 and 2.5 in row 2 becomes Float. If all its values are
                    // NULL, it stays Memo.
                    if (!typed[static_cast<std::size_t>(i)] && !row[static_cast<std::size_t>(i)].isNull()) {
                        // An expression column takes the type of its first value.
                        typed[static_cast<std::size_t>(i)] = true;
                        auto kind = row[static_cast<std::size_t>(i)].kind();
                        f.type = kind == Value::Kind::Integer ? FieldType::Integer
                                 : kind == Value::Kind::Float ? FieldType::Float
                                                              : FieldType::Memo;
                    }
                }
                result->rows.push_back(std::move(row));
            }
        } else {
            // Rows are discarded, but stepping to the end is what makes the statement run
            // completely.
            while (st.step()) {
            }
        }
        // SQLite keeps the count of the last change on the connection, so after a SELECT it would
        // be that of an earlier statement; hence 0.
        std::int64_t changed = writes ? sqlite3_changes64(conn) : 0;
        if (writes && main) {
            main->noteChangeAll();
            for (const auto& r : resolved)
                if (r.db) r.db->noteChangeAll();
        }
        cleanup();
        return changed;
    } catch (const SqlError& e) {
        // The statement was destroyed as the try block unwound. SQLite would refuse to drop a
        // table that a running statement still reads.
        cleanup();
        if (e.isConstraint())
            throw KeyViolation("SQL: porušení klíče: " + std::string(e.what()), "", {});
        throw;
    } catch (...) {
        cleanup();
        throw;
    }
}

}  // namespace

// Cuts a script at each ";" outside quotes and comments. "DELETE FROM a; -- x;" followed by a line
// "SELECT ';'" gives two statements, the second with its comment. Pieces holding only blanks or
// comments are left out, so ";;" yields nothing.
std::vector<std::string> splitStatements(std::string_view sql) {
    std::vector<std::string> out;
    std::size_t start = 0, i = 0;
    auto push = [&](std::size_t end) {
        std::string_view piece = sql.substr(start, end - start);
        if (skipBlank(piece, 0) < piece.size()) out.emplace_back(piece);
    };
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            ++i;
            while (i < sql.size()) {
                if (sql[i] == c) {
                    if (i + 1 < sql.size() && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            auto e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? sql.size() : e + 2;
        } else if (c == ';') {
            push(i);
            start = ++i;
        } else {
            ++i;
        }
    }
    // i may stand one past the end after an unclosed quote, so the size is used instead. Such a
    // piece is kept, and tokenize reports it when it is run.
    if (start < sql.size()) push(sql.size());
    return out;
}

// Text with no tokens, such as a lone ";" or a comment, is an error. DDL returns 0 and leaves
// params unused and result untouched; other statements return the number of changed rows, or 0 for
// a query.
std::int64_t runLocalSql(const std::shared_ptr<Database>& db, std::string_view sql,
                         const SqlParams& params, ResultSet* result) {
    auto toks = tokenize(sql);
    if (toks.empty()) throw DbError("SQL: prázdný příkaz.");
    if (runDdl(db, toks, sql)) return 0;
    return runData(db, toks, sql, params, result);
}

std::int64_t runLocalSql(Database& db, std::string_view sql, const SqlParams& params,
                         ResultSet* result) {
    // The Database must already be owned by a shared_ptr, otherwise shared_from_this throws
    // std::bad_weak_ptr.
    return runLocalSql(db.shared_from_this(), sql, params, result);
}

}  // namespace platform::db::detail

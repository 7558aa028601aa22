#include "platform/db/table.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "platform/text/text.h"

namespace platform::db {

using detail::quoteIdent;

namespace {

constexpr int kMaxChunk = 1024;
// Rows read earlier are read again after this time (changes by other programs
// show at the next move); see mayBeOutdated for rows read in reads.
constexpr auto kMaxAge = std::chrono::seconds(2);
// The most master rows whose detail rows one statement reads ahead.  A walk
// builds its elements from a batch's rows while it reads the next batches
// of the other levels; a batch of a few dozen masters stays in the
// processor's cache until its rows are used, where one of a few hundred
// (over a megabyte for wide tables) is mostly read back from memory.
constexpr std::size_t kMaxPrefetch = 32;

std::uint64_t stmtKey(int kind, std::size_t n = 0, std::uint32_t nullMask = 0) {
    return static_cast<std::uint64_t>(kind) | (static_cast<std::uint64_t>(n & 0xffff) << 8) |
           (static_cast<std::uint64_t>(nullMask) << 24);
}

// Rewinds a statement of the table when the scope ends, also on exceptions.
// Its values stay bound: every use binds all of them again.
struct Rewind {
    detail::Stmt& st;
    ~Rewind() { sqlite3_reset(st.get()); }
};

std::uint32_t nullMask(const std::vector<Value>& values) {
    std::uint32_t m = 0;
    for (std::size_t i = 0; i < values.size() && i < 32; ++i)
        if (values[i].isNull()) m |= 1u << i;
    return m;
}

}  // namespace

Table::Table(std::string databaseName, std::string tableName)
    : databaseName_(std::move(databaseName)), tableName_(std::move(tableName)) {}

Table::~Table() {
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (Table* d : details_) d->master_ = nullptr;
}

void Table::setDatabaseName(std::string name) {
    if (active()) throw DbError(displayName() + ": jméno databáze nelze měnit u otevřené tabulky.");
    databaseName_ = std::move(name);
}

void Table::setTableName(std::string name) {
    if (active()) throw DbError(displayName() + ": jméno tabulky nelze měnit u otevřené tabulky.");
    tableName_ = std::move(name);
}

bool Table::readOnly() const { return readOnly_ || (db_ && db_->readOnly()); }

std::string Table::displayName() const {
    if (db_) return label_;
    if (databaseName_.empty()) return tableName_;
    return tableName_ + " (" + databaseName_ + ")";
}

bool Table::exists() const {
    try {
        auto loc = Database::locate(databaseName_, tableName_, readOnly_);
        return loc.db->tableExists(loc.table);
    } catch (const DbError&) {
        return false;
    }
}

// --- Opening -----------------------------------------------------------------------------

void Table::open() {
    if (active()) return;
    auto loc = Database::locate(databaseName_, tableName_, readOnly_);
    auto stored = loc.db->findTable(loc.table);
    if (!stored) throw DbError("Tabulka " + loc.db->label(loc.table) + " neexistuje.");
    db_ = loc.db;
    table_ = *stored;
    label_ = db_->label(table_);
    try {
        loadDefinition();
        lock_ = detail::TableLock(db_->folder(), table_,
                                  exclusive_ ? detail::LockMode::Exclusive : detail::LockMode::Shared,
                                  db_->lockFiles(), displayName());
    } catch (...) {
        db_.reset();
        table_.clear();
        throw;
    }
    counter_ = db_->changeCounter(table_);
    state_ = TableState::Browse;
    behind_ = masterBehind_ = false;
    if (master_) {
        if (master_->active()) master_->catchUp();
        readMasterValues();
    }
    first();
    if (afterOpen) afterOpen(*this);
}

void Table::close() {
    if (!active()) return;
    if (beforeClose) beforeClose(*this);
    state_ = TableState::Inactive;
    lock_.release();
    stmts_.clear();
    orderStmts_.clear();
    updateStmts_.clear();
    window_.clear();
    spare_.clear();
    view_ = nullptr;
    cache_ = DetailCache{};
    hasCurrent_ = false;
    eof_ = bof_ = true;
    behind_ = masterBehind_ = false;
    db_.reset();
    counter_ = nullptr;
    for (Table* d : details_)
        if (d->active()) d->masterMoved();
}

void Table::loadDefinition() {
    static std::atomic<std::uint64_t> layouts{0};
    layout_ = ++layouts;
    fieldEventsDirty_ = true;
    def_ = db_->tableDef(table_);
    fields_ = def_.fields;
    stored_ = static_cast<int>(fields_.size());
    for (const auto& c : calcFields_) fields_.push_back(c);
    rebuildFieldIndex();
    quotedTable_ = quoteIdent(table_);
    selectList_ = "rowid";
    for (int i = 0; i < stored_; ++i) selectList_ += ", " + quoteIdent(fields_[static_cast<std::size_t>(i)].name);
    resolveOrder();
    if (master_) resolveLink();
    rowidAlias_ = -1;
    if (def_.primaryKey.size() == 1) {
        // SQLite makes a single primary-key column declared exactly INTEGER the row id.
        detail::Stmt st(db_->connection(), "SELECT type FROM pragma_table_info(?1) WHERE pk = 1",
                        displayName());
        st.bind(1, Value(table_));
        detail::ResetGuard g(st);
        if (st.step() && upperName(st.column(0).text()) == "INTEGER")
            rowidAlias_ = fieldIndex(def_.primaryKey[0]);
    }
    schemaSeen_ = db_->schemaVersion();
    resetStatements();
}

void Table::resolveOrder() {
    order_.clear();
    std::vector<std::string> names;
    if (!indexFieldNames_.empty()) {
        names = splitFieldList(indexFieldNames_);
    } else if (!indexName_.empty()) {
        bool found = false;
        for (const auto& ix : def_.indexes)
            if (sameName(ix.name, indexName_)) {
                names = ix.fields;
                found = true;
                break;
            }
        if (!found && (sameName(indexName_, "PRIMARY")))
            names = def_.primaryKey, found = true;
        if (!found) throw DbError(displayName() + ": index " + indexName_ + " neexistuje.");
    } else {
        names = def_.primaryKey;
    }
    for (const auto& n : names) {
        int i = -1;
        for (int k = 0; k < stored_; ++k)
            if (sameName(fields_[static_cast<std::size_t>(k)].name, n)) i = k;
        if (i < 0) throw DbError(displayName() + ": pole " + n + " neexistuje.");
        order_.push_back(i);
    }
}

std::vector<std::string> Table::orderFields() const {
    std::vector<std::string> names;
    for (int i : order_) names.push_back(fields_[static_cast<std::size_t>(i)].name);
    return names;
}

void Table::setIndexName(std::string name) {
    std::string previous = statementsKey();
    indexName_ = std::move(name);
    indexFieldNames_.clear();
    if (!active()) return;
    checkBrowse();
    resolveOrder();
    switchStatements(std::move(previous));
    firstWhenUsed();
}

void Table::setIndexFieldNames(std::string fields) {
    std::string previous = statementsKey();
    indexFieldNames_ = std::move(fields);
    indexName_.clear();
    if (!active()) return;
    checkBrowse();
    resolveOrder();
    switchStatements(std::move(previous));
    firstWhenUsed();
}

std::string Table::orderKey() const { return indexName_ + '\n' + upperName(indexFieldNames_); }

// The statements' shape: the order and, with a range, the number of values
// at each end and which of them are null (a null bound is spelled out in the
// SQL, the others are bound).
std::string Table::statementsKey() const {
    std::string k = orderKey();
    if (!hasRange_) return k;
    auto add = [&k](const std::vector<Value>& bound) {
        k += '\n';
        for (const Value& v : bound) k += v.isNull() ? '0' : '1';
    };
    add(rangeStart_);
    add(rangeEnd_);
    return k;
}

void Table::resetStatements() {
    stmts_.clear();
    orderStmts_.clear();
    updateStmts_.clear();
    countCache_ = -1;
    cache_.valid = false;
}

// The statements of the shape left are kept for a return to it (a finder
// that switches orders, or moves a range to rows of another shape, prepares
// each statement once); those of the new shape are taken back when it was
// used before.  The rows read for the old order or range are dropped.
void Table::switchStatements(std::string previous) {
    countCache_ = -1;
    cache_.valid = false;
    std::string current = statementsKey();
    if (current == previous) return;
    auto kept = std::move(stmts_);
    stmts_.clear();
    if (auto it = orderStmts_.find(current); it != orderStmts_.end()) {
        stmts_ = std::move(it->second);
        orderStmts_.erase(it);
    }
    orderStmts_[std::move(previous)] = std::move(kept);
}

void Table::addCalculatedField(FieldDef def) {
    if (active()) throw DbError(displayName() + ": počítané pole lze přidat jen u zavřené tabulky.");
    def.calculated = true;
    calcFields_.push_back(std::move(def));
}

// --- Checks ---------------------------------------------------------------------------------

void Table::requireActive() const {
    if (!active()) throw DbError(displayName() + ": tabulka není otevřena.");
}

void Table::requireWritable() const {
    requireActive();
    if (readOnly()) throw DbError(displayName() + ": tabulka je otevřena jen pro čtení.");
}

void Table::checkBrowse() {
    requireActive();
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
}

void Table::markSeen() {
    counterSeen_ = counter_ ? *counter_ : 0;
    anySeen_ = db_ ? db_->anyChange() : 0;
}

void Table::ensureFresh() {
    if (db_->schemaVersion() != schemaSeen_) {
        // The table's structure changed: read it again and find the same row.
        bool had = hasCurrent_;
        std::int64_t rowid = had ? currentRow().rowid : 0;
        if (!db_->tableExists(table_)) {
            setEmpty();
            throw DbError("Tabulka " + displayName() + " již neexistuje.");
        }
        loadDefinition();
        Row r;
        spare_.clear();
        if (had && readByRowid(rowid, true, r)) {
            spare_.push_back(std::move(r));
            setWindow(spare_, 0, false, false);
        } else if (fetchInto(Kind::First, chunk_, nullptr, spare_) > 0) {
            setWindow(spare_, 0, true, static_cast<int>(spare_.size()) < chunk_);
            bof_ = true;
            eof_ = false;
        } else {
            setEmpty();
        }
        markSeen();
        return;
    }
    if (*counter_ != counterSeen_ || db_->anyChange() != anySeen_ ||
        (hasCurrent_ && mayBeOutdated(windowFetched_, windowReadVersion_))) {
        if (hasCurrent_) {
            Row old = currentRow();
            reanchor(old);
        }
        countCache_ = -1;
        markSeen();
    }
}

// --- SQL ------------------------------------------------------------------------------------

std::string Table::filterSql(std::vector<Value>& binds, bool withMaster, bool text) const {
    std::string sql;
    auto add = [&](const std::string& cond) {
        if (!text) return;
        sql += sql.empty() ? " WHERE " : " AND ";
        sql += cond;
    };
    auto name = [&](int col) {
        return text ? quoteIdent(fields_[static_cast<std::size_t>(col)].name) : std::string();
    };
    if (master_ && withMaster) {
        for (std::size_t i = 0; i < detailCols_.size(); ++i) {
            add(name(detailCols_[i]) + " = ?");
            binds.push_back(i < masterValues_.size() ? masterValues_[i] : Value());
        }
    }
    if (hasRange_) {
        std::string s;
        const std::vector<int> cols(order_.begin(), order_.begin() + static_cast<long>(rangeStart_.size()));
        compareSql(s, binds, cols, rangeStart_, false, 0, ">=", text);
        add(s);
        s.clear();
        const std::vector<int> cols2(order_.begin(), order_.begin() + static_cast<long>(rangeEnd_.size()));
        compareSql(s, binds, cols2, rangeEnd_, false, 0, "<=", text);
        const bool endKnown =
            std::none_of(rangeEnd_.begin(), rangeEnd_.end(), [](const Value& v) { return v.isNull(); });
        if (endKnown && !rangeEnd_.empty()) {
            // A row whose field is empty where its leading fields equal the
            // end's sorts before the end, which the whole-key comparison
            // (unknown against an empty field) does not tell.
            if (text) s = "(" + s;
            for (std::size_t j = 0; j < rangeEnd_.size(); ++j) {
                if (text) s += " OR (";
                for (std::size_t i = 0; i < j; ++i) {
                    if (text) s += name(order_[i]) + " = ? AND ";
                    binds.push_back(rangeEnd_[i]);
                }
                if (text) s += name(order_[j]) + " IS NULL)";
            }
            if (text) s += ")";
        }
        add(s);
        // The bounds of the leading field alone, on which the index is
        // searched when the comparisons above do not serve: rows with an
        // empty leading field lie before a known start.
        if (!rangeStart_.empty() && !rangeStart_[0].isNull()) {
            add(name(order_[0]) + " >= ?");
            binds.push_back(rangeStart_[0]);
            if (!rangeEnd_.empty() && !rangeEnd_[0].isNull()) {
                add(name(order_[0]) + " <= ?");
                binds.push_back(rangeEnd_[0]);
            }
        }
    }
    return sql;
}

std::string Table::orderSql(bool descending) const {
    std::string s = " ORDER BY ";
    for (int i : order_) {
        s += quoteIdent(fields_[static_cast<std::size_t>(i)].name);
        s += descending ? " DESC, " : ", ";
    }
    s += descending ? "rowid DESC" : "rowid";
    return s;
}

// Appends the comparison of the tuple (cols..., [rowid]) with the values in
// index order, where null sorts first: op is one of > >= < <=.  All values
// known: a row-value comparison the index can serve; otherwise the expanded
// lexicographic form.  Without text only the values are bound, in the same
// order (for a statement prepared before).
void Table::compareSql(std::string& sql, std::vector<Value>& binds, const std::vector<int>& cols,
                       const std::vector<Value>& values, bool withRowid, std::int64_t rowid,
                       const char* op, bool text) const {
    std::string o(op);
    bool anyNull = std::any_of(values.begin(), values.end(), [](const Value& v) { return v.isNull(); });
    auto col = [&](std::size_t i) { return quoteIdent(fields_[static_cast<std::size_t>(cols[i])].name); };
    std::size_t n = cols.size() + (withRowid ? 1 : 0);
    if (n == 0) {
        if (text) sql += "1";
        return;
    }
    if (!text) {
        // The binds of either form below: every known value, the rowid last;
        // the expanded form binds them per term.
        auto val = [&](std::size_t i) {
            return i < cols.size() ? values[i] : Value(static_cast<long long>(rowid));
        };
        auto bindKnown = [&](std::size_t i) {
            Value v = val(i);
            if (!v.isNull()) binds.push_back(std::move(v));
        };
        if (!anyNull) {
            for (std::size_t i = 0; i < n; ++i) bindKnown(i);
            return;
        }
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t i = 0; i <= j; ++i) bindKnown(i);
        if (o.size() == 2)
            for (std::size_t i = 0; i < n; ++i) bindKnown(i);
        return;
    }
    if (!anyNull) {
        std::string l = "(", r = "(";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i) {
                l += ", ";
                r += ", ";
            }
            l += col(i);
            r += "?";
            binds.push_back(values[i]);
        }
        if (withRowid) {
            if (!cols.empty()) {
                l += ", ";
                r += ", ";
            }
            l += "rowid";
            r += "?";
            binds.push_back(Value(static_cast<long long>(rowid)));
        }
        sql += l + ") " + o + " " + r + ")";
        return;
    }
    bool greater = o[0] == '>';
    bool orEqual = o.size() == 2;
    auto name = [&](std::size_t i) { return i < cols.size() ? col(i) : std::string("rowid"); };
    auto val = [&](std::size_t i) {
        return i < cols.size() ? values[i] : Value(static_cast<long long>(rowid));
    };
    auto eq = [&](std::size_t i) {
        Value v = val(i);
        if (v.isNull()) return name(i) + " IS NULL";
        binds.push_back(v);
        return name(i) + " = ?";
    };
    auto strict = [&](std::size_t i) {
        Value v = val(i);
        if (greater) {
            if (v.isNull()) return name(i) + " IS NOT NULL";
            binds.push_back(v);
            return name(i) + " > ?";
        }
        if (v.isNull()) return std::string("0");
        binds.push_back(v);
        return "(" + name(i) + " < ? OR " + name(i) + " IS NULL)";
    };
    std::string s = "(";
    for (std::size_t j = 0; j < n; ++j) {
        if (j) s += " OR ";
        s += "(";
        for (std::size_t i = 0; i < j; ++i) s += eq(i) + " AND ";
        s += strict(j) + ")";
    }
    if (orEqual) {
        s += " OR (";
        for (std::size_t i = 0; i < n; ++i) {
            if (i) s += " AND ";
            s += eq(i);
        }
        s += ")";
    }
    s += ")";
    sql += s;
}

detail::Stmt& Table::stmt(std::uint64_t key, const std::string& sql) {
    auto it = stmts_.find(key);
    if (it != stmts_.end()) return it->second;
    return stmts_.emplace(key, detail::Stmt(db_->connection(), sql, displayName())).first->second;
}

int Table::fetch(detail::Stmt& st, const std::vector<Value>& binds, std::vector<Row>& out,
                 int limit, bool keepRows) {
    // A statement prepared before is bound again without its text: every
    // one of its values must be given anew.
    if (st.paramCount() != static_cast<int>(binds.size()) + (limit > 0 ? 1 : 0))
        throw DbError(displayName() + ": vnitřní chyba, dotaz má jiný počet hodnot.");
    for (std::size_t i = 0; i < binds.size(); ++i) st.bind(static_cast<int>(i) + 1, binds[i]);
    if (limit > 0) st.bind(static_cast<int>(binds.size()) + 1, Value(limit));
    Rewind g{st};
    std::size_t n = 0;
    std::size_t width = fields_.size();
    while (st.step()) {
        if (out.size() <= n) out.emplace_back();
        Row& r = out[n];
        r.values.resize(width);
        r.rowid = st.columnInt(0);
        st.readColumns(1, r.values.data(), stored_);
        for (std::size_t i = static_cast<std::size_t>(stored_); i < width; ++i) r.values[i].assignNull();
        ++n;
    }
    if (!keepRows) out.resize(n);
    return static_cast<int>(n);
}

std::vector<Value> Table::keyOf(const Row& r) const {
    std::vector<Value> k;
    for (int i : order_) k.push_back(r.values[static_cast<std::size_t>(i)]);
    return k;
}

// Fetches up to `limit` rows of the kind (First, Last, After `from`, Before
// `from`) into out; Last and Before come back in index order.
int Table::fetchInto(Kind kind, int limit, const Row* from, std::vector<Row>& out) {
    std::vector<Value> binds;
    bool desc = kind == Kind::Last || kind == Kind::Before;
    std::uint64_t key;
    std::string sql;
    if (kind == Kind::After || kind == Kind::Before) {
        std::vector<Value> k = keyOf(*from);
        key = stmtKey(static_cast<int>(kind), order_.size(), nullMask(k));
        const bool text = !stmts_.count(key);
        std::string filter = filterSql(binds, true, text);
        std::string cmp;
        compareSql(cmp, binds, order_, k, true, from->rowid, kind == Kind::After ? ">" : "<", text);
        if (text)
            sql = "SELECT " + selectList_ + " FROM " + quotedTable_ +
                  (filter.empty() ? " WHERE " : filter + " AND ") + cmp + orderSql(desc) + " LIMIT ?";
    } else {
        key = stmtKey(static_cast<int>(kind));
        const bool text = !stmts_.count(key);
        std::string filter = filterSql(binds, true, text);
        if (text) sql = "SELECT " + selectList_ + " FROM " + quotedTable_ + filter + orderSql(desc) + " LIMIT ?";
    }
    int n = fetch(stmt(key, sql), binds, out, limit);
    if (desc) std::reverse(out.begin(), out.end());
    return n;
}

bool Table::readByRowid(std::int64_t rowid, bool filtered, Row& out) {
    std::vector<Value> binds;
    Kind kind = filtered ? Kind::ByRowidFiltered : Kind::ByRowid;
    std::uint64_t key = stmtKey(static_cast<int>(kind));
    const bool text = !stmts_.count(key);
    std::string filter = filtered ? filterSql(binds, true, text) : std::string();
    binds.push_back(Value(static_cast<long long>(rowid)));
    std::string sql;
    if (text)
        sql = "SELECT " + selectList_ + " FROM " + quotedTable_ +
              (filter.empty() ? " WHERE " : filter + " AND ") + "rowid = ?";
    std::vector<Row> rows;
    if (fetch(stmt(key, sql), binds, rows, 0) == 0) return false;
    out = std::move(rows[0]);
    return true;
}

// --- Position -------------------------------------------------------------------------------

void Table::setWindow(std::vector<Row>& rows, std::size_t pos, bool atStart, bool atEnd) {
    std::swap(window_, rows);
    view_ = nullptr;
    windowFetched_ = Clock::now();
    windowReadVersion_ = db_->readVersion();
    pos_ = pos;
    windowAtStart_ = atStart;
    windowAtEnd_ = atEnd;
    hasCurrent_ = !window_.empty();
}

// Rows read in a read of the folder, looked at in a read again, are as
// stored exactly when the folder's read version is the same: however old
// they are (a loader walks a compartment, and the next ones, in reads of
// their own), and at once after another program wrote.  Otherwise (a
// version not known, 0) other programs' changes show once the rows are
// older than kMaxAge.
bool Table::mayBeOutdated(Clock::time_point fetched, std::uint64_t readVersion) const {
    const std::uint64_t now = db_->readVersion();
    if (readVersion != 0 && now != 0) return readVersion != now;
    return Clock::now() - fetched > kMaxAge;
}

void Table::setEmpty() {
    window_.clear();
    view_ = nullptr;
    pos_ = 0;
    hasCurrent_ = false;
    eof_ = bof_ = true;
    windowAtStart_ = windowAtEnd_ = true;
}

void Table::becameCurrent() {
    if (!calcFields_.empty() && hasCurrent_ && onCalcFields) {
        inCalc_ = true;
        try {
            onCalcFields(*this);
        } catch (...) {
            inCalc_ = false;
            throw;
        }
        inCalc_ = false;
    }
    notifyDetails();
    if (afterScroll) afterScroll(*this);
}

void Table::notifyDetails() {
    for (Table* d : details_)
        if (d->active()) d->masterMoved();
}

const std::vector<int>& Table::masterColumns() {
    if (masterColsLayout_ != master_->layout_ || masterCols_.size() != masterFields_.size()) {
        masterCols_.clear();
        for (const auto& f : masterFields_) masterCols_.push_back(master_->fieldIndex(f));
        masterColsLayout_ = master_->layout_;
    }
    return masterCols_;
}

void Table::readMasterValues() {
    // Assigned in place: a text link keeps its buffer from move to move.
    masterValues_.resize(masterFields_.size());
    const std::vector<int>* cols = master_ && master_->active() ? &masterColumns() : nullptr;
    for (std::size_t k = 0; k < masterFields_.size(); ++k) {
        int i = cols ? (*cols)[k] : -1;
        if (i >= 0 && master_->hasCurrent_)
            masterValues_[k] = master_->value(i);
        else
            masterValues_[k].assignNull();
    }
}

void Table::masterMoved() {
    if (state_ == TableState::Edit || state_ == TableState::Insert) cancel();
    readMasterValues();
    masterBehind_ = false;
    countCache_ = -1;
    if (!followsAtOnce()) {
        behind_ = true;
        markDetailsBehind();
        return;
    }
    first();
}

bool Table::followsAtOnce() const {
    if (afterScroll || (onCalcFields && !calcFields_.empty())) return true;
    for (const Table* d : details_)
        if (d->active() && d->followsAtOnce()) return true;
    return false;
}

// The details of a table that has not read its rows yet: their link values
// are known only once it has.  Rows being edited are dropped now, as a move
// would drop them.
void Table::markDetailsBehind() {
    for (Table* d : details_) {
        if (!d->active()) continue;
        if (d->state_ == TableState::Edit || d->state_ == TableState::Insert) d->cancel();
        d->behind_ = d->masterBehind_ = true;
        d->countCache_ = -1;
        d->markDetailsBehind();
    }
}

// Moves to the first row; when nothing watches the moves of this table or of
// its details, the rows are read at the next use instead.
void Table::firstWhenUsed() {
    if (followsAtOnce()) {
        first();
        return;
    }
    behind_ = true;
    countCache_ = -1;
    markDetailsBehind();
}

// Before a move that replaces the rows in view (a search, a bookmark): a
// table that has not read its rows yet needs only its link values for it.
void Table::prepareJump() {
    if (!behind_) {
        checkBrowse();
        ensureFresh();
        return;
    }
    requireActive();
    if (masterBehind_) syncMaster();
    if (db_->schemaVersion() != schemaSeen_)
        catchUp();
    else
        markSeen();
}

// Brings the master to its place (which tells this table its link values).
void Table::syncMaster() {
    if (master_ && master_->active() && master_->behind_) {
        master_->first();
        if (!masterBehind_) return;
    }
    masterBehind_ = false;
    readMasterValues();
}

// Finds a place again after the rows changed: the same row when it is still
// in view, else the row after its old key, else the row before it.
void Table::reanchor(const Row& old) {
    Row r;
    spare_.clear();
    if (readByRowid(old.rowid, true, r)) {
        spare_.push_back(std::move(r));
        setWindow(spare_, 0, false, false);
        return;  // same row: eof / bof as they were
    }
    if (fetchInto(Kind::After, chunk_, &old, spare_) > 0) {
        bool end = static_cast<int>(spare_.size()) < chunk_;
        setWindow(spare_, 0, false, end);
        bof_ = eof_ = false;
        return;
    }
    if (fetchInto(Kind::Before, 1, &old, spare_) > 0) {
        setWindow(spare_, 0, false, true);
        bof_ = false;
        eof_ = true;
        return;
    }
    setEmpty();
}

std::optional<Table::LinkKey> Table::linkKey(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return std::nullopt;
        case Value::Kind::Integer:
        case Value::Kind::Float: return LinkKey(v.real());
        case Value::Kind::Text: return LinkKey(*v.textPtr());
    }
    return std::nullopt;
}

const Table::LinkGroup* Table::findGroup(const LinkKey& key) {
    const auto& g = cache_.groups;
    // A walk over the masters asks for the groups in turn: the one after the
    // last found is tried first.
    if (const std::size_t next = cache_.lastGroup + 1; next < g.size() && g[next].key == key) {
        cache_.lastGroup = next;
        return &g[next];
    }
    auto it = std::lower_bound(g.begin(), g.end(), key,
                               [](const LinkGroup& e, const LinkKey& k) { return e.key < k; });
    if (it == g.end() || !(it->key == key)) return nullptr;
    cache_.lastGroup = static_cast<std::size_t>(it - g.begin());
    return &*it;
}

// Whether two link values are the same link, as linkKey compares them.
static bool sameLink(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isText() || b.isText()) return a.isText() && b.isText() && *a.textPtr() == *b.textPtr();
    return a.real() == b.real();
}

// Positions on the detail rows of the master's current row when the cache of
// the master's batch holds them (fetching that cache when needed).
bool Table::fromDetailCache() {
    if (detailCols_.size() != 1 || masterValues_.size() != 1 || !master_ || !master_->active())
        return false;
    auto key = linkKey(masterValues_[0]);
    if (!key) return false;
    if (cache_.valid && (cache_.counter != *counter_ || cache_.any != db_->anyChange() ||
                         cache_.schema != db_->schemaVersion() || mayBeOutdated(cache_.fetched, cache_.readVersion)))
        cache_.valid = false;
    const LinkGroup* group = cache_.valid ? findGroup(*key) : nullptr;
    if (!group) {
        if (!prefetchDetails(*key)) return false;
        group = findGroup(*key);
        if (!group) return false;
    }
    const std::size_t begin = group->begin, end = group->end;
    if (begin == end) {
        setEmpty();
        countCache_ = 0;
        return true;
    }
    view_ = cache_.rows.data() + begin;
    viewSize_ = end - begin;
    pos_ = 0;
    windowAtStart_ = windowAtEnd_ = true;
    hasCurrent_ = true;
    windowFetched_ = cache_.fetched;
    windowReadVersion_ = cache_.readVersion;
    bof_ = true;
    eof_ = false;
    countCache_ = static_cast<std::int64_t>(end - begin);
    return true;
}

// Reads the detail rows of the master's current row and of the other rows of
// the master's window (or parent) in one statement; with read-ahead, of the
// master rows from the current one on through the master's batch.  The keys
// go to statements of a few fixed sizes (the list padded with the current
// key), each prepared once; whole numbers that lie close together, as the
// IDs of a batch of masters mostly do, go to one range instead.
bool Table::prefetchDetails(const LinkKey& current) {
    const int masterCol = masterColumns()[0];
    if (masterCol < 0) return false;
    const Row* zdroj = master_->view_ ? master_->view_ : master_->window_.data();
    std::size_t pocet = master_->winSize(), od = 0, nejvic = pocet + 1;
    if (readAhead_) {
        if (master_->view_) {
            zdroj = master_->cache_.rows.data();
            pocet = master_->cache_.count;
            od = static_cast<std::size_t>(master_->view_ - zdroj);
        }
        od += master_->pos_;
        nejvic = kMaxPrefetch;
    }
    // The keys wanted, each with the master's value that is bound for it (the
    // first of equal ones); sorted, they are the groups looked up later.
    auto& wanted = wanted_;
    wanted.clear();
    wanted.push_back({current, &masterValues_[0]});
    for (std::size_t m = od; m < pocet && wanted.size() < nejvic; ++m) {
        const Value& v = zdroj[m].values[static_cast<std::size_t>(masterCol)];
        if (auto k = linkKey(v)) wanted.push_back({std::move(*k), &v});
    }
    // Mostly in order already (masters by ID); the current key leads.
    const auto byKey = [](const LinkGroup& a, const LinkGroup& b) { return a.key < b.key; };
    if (!std::is_sorted(wanted.begin(), wanted.end(), byKey)) std::stable_sort(wanted.begin(), wanted.end(), byKey);
    wanted.erase(std::unique(wanted.begin(), wanted.end(),
                             [](const LinkGroup& a, const LinkGroup& b) { return a.key == b.key; }),
                 wanted.end());
    if (wanted.size() < 2) return false;  // one master row: the plain query serves
    // A list makes the index be searched once per key.  Whole numbers of a
    // numeric link, at least every other one from the least to the greatest,
    // are read with one range and one search; the rows of the numbers in
    // between that no master here has come with it and are left out of the
    // groups.  (In a text field numbers compare as texts, so no range.)
    const FieldType linkType = fields_[static_cast<std::size_t>(detailCols_[0])].type;
    bool range = isIntegerType(linkType) || linkType == FieldType::Float || linkType == FieldType::Money;
    for (std::size_t i = 0; range && i < wanted.size(); ++i) {
        const double* d = std::get_if<double>(&wanted[i].key);
        range = d && *d == std::floor(*d);
    }
    if (range) {
        const double least = std::get<double>(wanted.front().key), greatest = std::get<double>(wanted.back().key);
        range = greatest - least + 1 <= 2.0 * static_cast<double>(wanted.size());
    }
    std::size_t size = 2;
    while (!range && size < wanted.size()) size *= 2;
    std::uint64_t skey = range ? stmtKey(static_cast<int>(Kind::PrefetchRange))
                               : stmtKey(static_cast<int>(Kind::Prefetch), size);
    const bool text = !stmts_.count(skey);
    std::vector<Value> binds;
    std::string filter = filterSql(binds, false, text);
    const std::size_t filterBinds = binds.size();
    if (range) {
        binds.push_back(*wanted.front().bound);
        binds.push_back(*wanted.back().bound);
    } else {
        binds.reserve(filterBinds + size);
        for (const auto& g : wanted) binds.push_back(*g.bound);
        binds.resize(filterBinds + size, masterValues_[0]);
    }
    std::string sql;
    if (text) {
        const std::string link = quoteIdent(fields_[static_cast<std::size_t>(detailCols_[0])].name);
        std::string keys;
        if (range) {
            keys = link + " >= ? AND " + link + " <= ?";
        } else {
            keys = link + " IN (";
            for (std::size_t i = 0; i < size; ++i) keys += i ? ", ?" : "?";
            keys += ")";
        }
        // Grouped by the link, each group in the detail's order (the link
        // among the order's fields adds nothing once it leads).
        std::string order = " ORDER BY " + link;
        for (int i : order_)
            if (i != detailCols_[0]) order += ", " + quoteIdent(fields_[static_cast<std::size_t>(i)].name);
        order += ", rowid";
        sql = "SELECT " + selectList_ + " FROM " + quotedTable_ + (filter.empty() ? " WHERE " : filter + " AND ") +
              keys + order;
    }
    if (view_) setEmpty();  // the rows are read again
    std::swap(cache_.groups, wanted_);
    auto& groups = cache_.groups;
    for (auto& g : groups) {
        g.bound = nullptr;  // the master's rows may move before the next look-up
        g.begin = g.end = 0;
    }
    // Read into the rows of the previous batch: their values keep their
    // buffers, so a walk over many masters allocates little.
    cache_.count = static_cast<std::size_t>(fetch(stmt(skey, sql), binds, cache_.rows, 0, true));
    cache_.lastGroup = 0;
    const std::size_t known = groups.size();
    const std::size_t n = cache_.count;
    const auto linkCol = static_cast<std::size_t>(detailCols_[0]);
    std::size_t i = 0;
    while (i < n) {
        const Value& v = cache_.rows[i].values[linkCol];
        std::size_t j = i + 1;
        while (j < n && sameLink(cache_.rows[j].values[linkCol], v)) ++j;
        if (auto k = linkKey(v)) {
            // A later run of the same key replaces an earlier one.
            const auto knownEnd = groups.begin() + static_cast<long>(known);
            auto it = std::lower_bound(groups.begin(), knownEnd, *k,
                                       [](const LinkGroup& e, const LinkKey& x) { return e.key < x; });
            if (it == knownEnd || !(it->key == *k)) {
                if (range) {  // another master's rows, read with the range
                    i = j;
                    continue;
                }
                it = std::find_if(knownEnd, groups.end(), [&](const LinkGroup& e) { return e.key == *k; });
                if (it == groups.end()) it = groups.insert(groups.end(), LinkGroup{std::move(*k), nullptr});
            }
            it->begin = i;
            it->end = j;
        }
        i = j;
    }
    if (groups.size() > known)  // rows whose link equals a wanted key only by the collation
        std::sort(groups.begin(), groups.end(), [](const LinkGroup& a, const LinkGroup& b) { return a.key < b.key; });
    cache_.valid = true;
    cache_.counter = *counter_;
    cache_.any = db_->anyChange();
    cache_.schema = db_->schemaVersion();
    cache_.fetched = Clock::now();
    cache_.readVersion = db_->readVersion();
    return true;
}

void Table::first() {
    checkBrowse();
    if (masterBehind_) syncMaster();
    behind_ = false;
    if (db_->schemaVersion() != schemaSeen_) ensureFresh();
    markSeen();
    if (master_ && fromDetailCache()) {
        becameCurrent();
        return;
    }
    chunk_ = 16;
    int n = fetchInto(Kind::First, chunk_, nullptr, spare_);
    if (n == 0) {
        setEmpty();
    } else {
        setWindow(spare_, 0, true, n < chunk_);
        bof_ = true;
        eof_ = false;
        if (windowAtEnd_) countCache_ = n;
    }
    becameCurrent();
}

void Table::last() {
    catchUp();
    checkBrowse();
    if (db_->schemaVersion() != schemaSeen_) ensureFresh();
    markSeen();
    chunk_ = 16;
    int n = fetchInto(Kind::Last, chunk_, nullptr, spare_);
    if (n == 0) {
        setEmpty();
    } else {
        setWindow(spare_, 0, n < chunk_, true);
        pos_ = window_.size() - 1;
        eof_ = true;
        bof_ = false;
    }
    becameCurrent();
}

void Table::next() {
    catchUp();
    checkBrowse();
    ensureFresh();
    if (!hasCurrent_) {
        eof_ = true;
        return;
    }
    if (pos_ + 1 < winSize()) {
        ++pos_;
        bof_ = eof_ = false;
        becameCurrent();
        return;
    }
    if (windowAtEnd_) {
        eof_ = true;
        return;
    }
    chunk_ = std::min(chunk_ * 4, kMaxChunk);
    Row from = currentRow();
    int n = fetchInto(Kind::After, chunk_, &from, spare_);
    if (n == 0) {
        windowAtEnd_ = true;
        eof_ = true;
        return;
    }
    setWindow(spare_, 0, false, n < chunk_);
    bof_ = eof_ = false;
    becameCurrent();
}

void Table::prior() {
    catchUp();
    checkBrowse();
    ensureFresh();
    if (!hasCurrent_) {
        bof_ = true;
        return;
    }
    if (pos_ > 0) {
        --pos_;
        bof_ = eof_ = false;
        becameCurrent();
        return;
    }
    if (windowAtStart_) {
        bof_ = true;
        return;
    }
    chunk_ = std::min(chunk_ * 4, kMaxChunk);
    Row from = currentRow();
    int n = fetchInto(Kind::Before, chunk_, &from, spare_);
    if (n == 0) {
        windowAtStart_ = true;
        bof_ = true;
        return;
    }
    setWindow(spare_, 0, n < chunk_, false);
    pos_ = window_.size() - 1;
    bof_ = eof_ = false;
    becameCurrent();
}

bool Table::isEmpty() const {
    catchUp();
    return !hasCurrent_;
}

std::int64_t Table::recordCount() {
    requireActive();
    catchUp();
    ensureFresh();
    if (countCache_ >= 0) return countCache_;
    std::vector<Value> binds;
    std::uint64_t key = stmtKey(static_cast<int>(Kind::Count));
    const bool text = !stmts_.count(key);
    std::string filter = filterSql(binds, true, text);
    std::string sql;
    if (text) sql = "SELECT count(*) FROM " + quotedTable_ + filter;
    auto& st = stmt(key, sql);
    for (std::size_t i = 0; i < binds.size(); ++i) st.bind(static_cast<int>(i) + 1, binds[i]);
    Rewind g{st};
    countCache_ = st.step() ? st.columnInt(0) : 0;
    return countCache_;
}

const Value& Table::value(int index) const {
    static const Value null;
    if (index < 0 || static_cast<std::size_t>(index) >= fields_.size()) return null;
    catchUp();
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        return edit_.values[static_cast<std::size_t>(index)];
    if (!hasCurrent_) return null;
    return currentRow().values[static_cast<std::size_t>(index)];
}

const Value* Table::currentValues() const {
    catchUp();
    if (state_ == TableState::Edit || state_ == TableState::Insert) return edit_.values.data();
    if (!hasCurrent_) return nullptr;
    return currentRow().values.data();
}

namespace {

// Whether writing `b` over `a` would store the same value: the same kind and
// the same content (reals bit for bit, so that -0.0 replaces 0.0).
bool sameStoredValue(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Null: return true;
        case Value::Kind::Integer: return a.integer() == b.integer();
        case Value::Kind::Float: return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real());
        case Value::Kind::Text: return *a.textPtr() == *b.textPtr();
    }
    return false;
}

// Stores `v` in the slot as setValue stores it in a field of the type (see
// toFieldValue), keeping the slot's text buffer: a text that fits the field
// and a whole number in a local integer field are taken as they are, every
// other value is converted (and checked) by toFieldValue.
void storeFieldValue(Value& slot, const Value& v, const FieldDef& def, std::string_view where) {
    if (const std::string* s = v.textPtr(); s && !s->empty() && (def.type == FieldType::Memo ||
        (def.type == FieldType::Alpha && (def.size <= 0 || s->size() <= static_cast<std::size_t>(def.size))))) {
        slot.assignText(*s);
        return;
    }
    if (v.kind() == Value::Kind::Integer && def.type == FieldType::Integer && def.size == 0) {
        if (const std::int64_t i = v.integer(); i >= INT32_MIN && i <= INT32_MAX) {
            slot.assignInteger(i);
            return;
        }
    }
    slot = toFieldValue(v, def, where);
}

}  // namespace

void Table::setValue(int index, const Value& v) {
    requireActive();
    catchUp();
    if (index < 0 || static_cast<std::size_t>(index) >= fields_.size())
        throw DbError(displayName() + ": pole číslo " + std::to_string(index) + " neexistuje.");
    const FieldDef& def = fields_[static_cast<std::size_t>(index)];
    if (def.calculated) {
        if (!inCalc_)
            throw DbError(displayName() + ": počítané pole " + def.name + " nelze zapisovat.");
        if (state_ == TableState::Edit || state_ == TableState::Insert)
            edit_.values[static_cast<std::size_t>(index)] = v;
        else if (hasCurrent_)
            currentRow().values[static_cast<std::size_t>(index)] = v;
        return;
    }
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw DbError(displayName() + ": tabulka není v režimu úprav (pole " + def.name + ").");
    // Only a real change marks the field: a post writes the fields marked,
    // and writes nothing when a row was only set to the values it holds.
    Value stored = toFieldValue(v, def, label_);
    Value& slot = edit_.values[static_cast<std::size_t>(index)];
    if (!sameStoredValue(slot, stored)) {
        slot = std::move(stored);
        changed_[static_cast<std::size_t>(index)] = true;
    }
    if (fieldEvents_.empty()) return;
    if (fieldEventsDirty_ || fieldEventOf_.size() != fields_.size()) {
        // Events are kept by name; each field's event is found once per layout.
        fieldEventOf_.assign(fields_.size(), -1);
        for (std::size_t f = 0; f < fields_.size(); ++f)
            for (std::size_t e = 0; e < fieldEvents_.size(); ++e)
                if (sameName(fieldEvents_[e].first, fields_[f].name)) fieldEventOf_[f] = static_cast<int>(e);
        fieldEventsDirty_ = false;
    }
    if (const int e = fieldEventOf_[static_cast<std::size_t>(index)]; e >= 0) {
        // A copy: the event may detach or replace itself while it runs.
        const FieldEvent run = fieldEvents_[static_cast<std::size_t>(e)].second;
        run(*this);
    }
}

Table::FieldEvent Table::setOnFieldChange(std::string_view field, FieldEvent event) {
    fieldEventsDirty_ = true;
    for (auto it = fieldEvents_.begin(); it != fieldEvents_.end(); ++it) {
        if (!sameName(it->first, field)) continue;
        FieldEvent previous = std::move(it->second);
        if (event)
            it->second = std::move(event);
        else
            fieldEvents_.erase(it);
        return previous;
    }
    if (event) fieldEvents_.emplace_back(std::string(field), std::move(event));
    return {};
}

// --- Keys -------------------------------------------------------------------------------------

std::vector<Value> Table::convertKey(const std::vector<Value>& key, std::size_t maxFields) const {
    if (order_.empty())
        throw DbError(displayName() + ": tabulka nemá index, podle kterého by šlo hledat.");
    if (key.empty() || key.size() > maxFields)
        throw DbError(displayName() + ": klíč má " + std::to_string(key.size()) +
                      " hodnot, index " + std::to_string(maxFields) + " polí.");
    // A value that does not convert is reported under the table's name,
    // taken once for the key.
    const std::string where = displayName();
    std::vector<Value> out;
    out.reserve(key.size());
    for (std::size_t i = 0; i < key.size(); ++i)
        out.push_back(toFieldValue(key[i], fields_[static_cast<std::size_t>(order_[i])], where));
    return out;
}

bool Table::findKey(const std::vector<Value>& key) {
    prepareJump();
    std::vector<Value> k = convertKey(key, order_.size());
    std::vector<Value> binds;
    binds.reserve(detailCols_.size() + k.size());
    std::uint64_t skey = stmtKey(static_cast<int>(Kind::FindExact), k.size(), nullMask(k));
    // The statement of this key shape is looked up once; prepared before, it
    // is only bound again.
    const auto found = stmts_.find(skey);
    const bool prepared = found != stmts_.end();
    std::string sql;
    std::string filter = filterSql(binds, true, !prepared);
    std::string cond;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (!prepared) {
            if (i) cond += " AND ";
            cond += quoteIdent(fields_[static_cast<std::size_t>(order_[i])].name) +
                    (k[i].isNull() ? " IS NULL" : " = ?");
        }
        if (!k[i].isNull()) binds.push_back(std::move(k[i]));
    }
    if (!prepared)
        sql = "SELECT " + selectList_ + " FROM " + quotedTable_ +
              (filter.empty() ? " WHERE " : filter + " AND ") + cond + orderSql(false) + " LIMIT ?";
    detail::Stmt& st = prepared ? found->second : stmt(skey, sql);
    if (fetch(st, binds, spare_, 1) == 0) return false;
    setWindow(spare_, 0, false, false);
    bof_ = eof_ = false;
    behind_ = false;
    becameCurrent();
    return true;
}

void Table::findNearest(const std::vector<Value>& key) {
    catchUp();
    checkBrowse();
    ensureFresh();
    std::vector<Value> k = convertKey(key, order_.size());
    std::vector<Value> binds;
    std::uint64_t skey = stmtKey(static_cast<int>(Kind::FindNearest), k.size(), nullMask(k));
    const bool text = !stmts_.count(skey);
    std::string filter = filterSql(binds, true, text);
    std::vector<int> cols(order_.begin(), order_.begin() + static_cast<long>(k.size()));
    std::string cmp;
    compareSql(cmp, binds, cols, k, false, 0, ">=", text);
    std::string sql;
    if (text)
        sql = "SELECT " + selectList_ + " FROM " + quotedTable_ +
              (filter.empty() ? " WHERE " : filter + " AND ") + cmp + orderSql(false) + " LIMIT ?";
    if (fetch(stmt(skey, sql), binds, spare_, 1) == 0) {
        last();
        return;
    }
    setWindow(spare_, 0, false, false);
    bof_ = eof_ = false;
    becameCurrent();
}

void Table::setRange(const std::vector<Value>& start, const std::vector<Value>& end) {
    checkBrowse();
    // Both ends converted before either is kept: a bad value leaves the range as it was.
    std::vector<Value> s = convertKey(start, order_.size());
    std::vector<Value> e = convertKey(end, order_.size());
    std::string previous = statementsKey();
    rangeStart_ = std::move(s);
    rangeEnd_ = std::move(e);
    hasRange_ = true;
    switchStatements(std::move(previous));
    first();
}

void Table::cancelRange() {
    checkBrowse();
    if (!hasRange_) return;
    std::string previous = statementsKey();
    hasRange_ = false;
    rangeStart_.clear();
    rangeEnd_.clear();
    switchStatements(std::move(previous));
    first();
}

// --- Master / detail --------------------------------------------------------------------------

void Table::setMaster(Table* master, std::string_view detailFields, std::string_view masterFields) {
    clearMaster();
    if (!master) return;
    if (master == this) throw DbError(displayName() + ": tabulka nemůže být sama sobě nadřízená.");
    auto d = splitFieldList(detailFields);
    auto m = splitFieldList(masterFields);
    if (d.empty() || d.size() != m.size())
        throw DbError(displayName() + ": vazba na nadřízenou tabulku má různý počet polí.");
    masterFields_ = m;
    masterColsLayout_ = 0;
    detailLinkNames_ = d;
    master_ = master;
    master->details_.push_back(this);
    if (active()) {
        resolveLink();
        resetStatements();
        masterMoved();
    }
}

void Table::clearMaster() {
    if (!master_) return;
    auto& d = master_->details_;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
    master_ = nullptr;
    behind_ = masterBehind_ = false;
    detailCols_.clear();
    masterFields_.clear();
    masterColsLayout_ = 0;
    detailLinkNames_.clear();
    masterValues_.clear();
    if (active()) {
        resetStatements();
        first();
    }
}

void Table::resolveLink() {
    detailCols_.clear();
    for (const auto& n : detailLinkNames_) {
        int i = -1;
        for (int k = 0; k < stored_; ++k)
            if (sameName(fields_[static_cast<std::size_t>(k)].name, n)) i = k;
        if (i < 0) throw DbError(displayName() + ": pole vazby " + n + " neexistuje.");
        detailCols_.push_back(i);
    }
}

// --- Bookmarks --------------------------------------------------------------------------------

Bookmark Table::bookmark() const {
    if (!active()) return {};
    catchUp();
    if (!hasCurrent_) return {};
    return {currentRow().rowid, true};
}

bool Table::bookmarkValid(const Bookmark& b) {
    requireActive();
    catchUp();
    Row r;
    return b.valid && readByRowid(b.rowid, true, r);
}

void Table::gotoBookmark(const Bookmark& b) {
    prepareJump();
    Row r;
    if (!b.valid || !readByRowid(b.rowid, true, r))
        throw DbError(displayName() + ": záznam záložky již neexistuje.");
    spare_.clear();
    spare_.push_back(std::move(r));
    setWindow(spare_, 0, false, false);
    bof_ = eof_ = false;
    behind_ = false;
    becameCurrent();
}

// --- Editing ------------------------------------------------------------------------------------

void Table::insert() {
    requireWritable();
    catchUp();
    checkBrowse();
    ensureFresh();
    if (beforeInsert) beforeInsert(*this);
    edit_.rowid = 0;
    edit_.values.assign(fields_.size(), Value());
    changed_.assign(fields_.size(), false);
    state_ = TableState::Insert;
    if (master_)
        for (std::size_t i = 0; i < detailCols_.size() && i < masterValues_.size(); ++i) {
            edit_.values[static_cast<std::size_t>(detailCols_[i])] = masterValues_[i];
            changed_[static_cast<std::size_t>(detailCols_[i])] = true;
        }
    if (onNewRecord) onNewRecord(*this);
    if (afterInsert) afterInsert(*this);
}

void Table::append() { insert(); }

void Table::appendRow(std::span<const Value> values) {
    if (beforeInsert || onNewRecord || afterInsert || master_ || !fieldEvents_.empty() ||
        values.size() > static_cast<std::size_t>(stored_)) {
        append();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!values[i].isNull()) setValue(static_cast<int>(i), values[i]);
        post();
        return;
    }
    // What insert() does when no event or master link is set.
    requireWritable();
    catchUp();
    checkBrowse();
    ensureFresh();
    edit_.rowid = 0;
    edit_.values.resize(fields_.size());
    changed_.assign(fields_.size(), false);
    state_ = TableState::Insert;
    // What setValue() does for each value given, in field order: the row
    // after the post swaps its buffers with the window's, so a run of
    // appends writes each text into a buffer of an earlier row.  A value
    // that does not fit its field stops the row as setValue would, with the
    // fields before it set and the rest empty.
    std::size_t i = 0;
    try {
        for (; i < values.size(); ++i) {
            Value& slot = edit_.values[i];
            if (values[i].isNull()) {
                slot.assignNull();
                continue;
            }
            storeFieldValue(slot, values[i], fields_[i], label_);
            changed_[i] = !slot.isNull();
        }
    } catch (...) {
        for (; i < edit_.values.size(); ++i) edit_.values[i].assignNull();
        throw;
    }
    for (; i < edit_.values.size(); ++i) edit_.values[i].assignNull();
    post();
}

void Table::edit() {
    requireWritable();
    if (state_ == TableState::Edit || state_ == TableState::Insert) return;
    catchUp();
    ensureFresh();
    if (!hasCurrent_) {
        insert();
        return;
    }
    if (beforeEdit) beforeEdit(*this);
    edit_ = currentRow();
    changed_.assign(fields_.size(), false);
    state_ = TableState::Edit;
    if (afterEdit) afterEdit(*this);
}

void Table::keyViolation(const detail::SqlError& e) const {
    std::string msg = e.what();
    int ext = e.code();
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        auto dot = msg.rfind('.');
        std::string field = dot == std::string::npos ? std::string() : msg.substr(dot + 1);
        throw DbError(displayName() + ": pole " + field + " musí mít hodnotu.");
    }
    // "UNIQUE constraint failed: T.A, T.B" names the key's columns.
    std::vector<std::string> names, values;
    auto colon = msg.find("failed: ");
    if (colon != std::string::npos) {
        std::string list = msg.substr(colon + 8);
        std::size_t start = 0;
        while (start < list.size()) {
            auto comma = list.find(", ", start);
            std::string item = list.substr(start, comma == std::string::npos ? std::string::npos
                                                                              : comma - start);
            auto dot = item.find('.');
            if (dot != std::string::npos) item = item.substr(dot + 1);
            names.push_back(item);
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    std::string shown;
    for (const auto& n : names) {
        int i = fieldIndex(n);
        std::string v = i >= 0 ? fieldText(edit_.values[static_cast<std::size_t>(i)],
                                           fields_[static_cast<std::size_t>(i)].type)
                               : std::string();
        values.push_back(v);
        if (!shown.empty()) shown += ", ";
        shown += n + "=" + v;
    }
    throw KeyViolation(displayName() + ": porušení klíče, řádek s klíčem " +
                           (shown.empty() ? std::string("(?)") : shown) + " již existuje.",
                       table_, values);
}

void Table::post() {
    requireActive();
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    if (beforePost) beforePost(*this);
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;  // cancelled by the handler
    for (int i = 0; i < stored_; ++i) {
        const auto& f = fields_[static_cast<std::size_t>(i)];
        if (f.required && edit_.values[static_cast<std::size_t>(i)].isNull() &&
            f.type != FieldType::AutoInc)
            throw DbError(displayName() + ": pole " + f.name + " musí mít hodnotu.");
    }
    sqlite3* conn = db_->connection();
    try {
        if (state_ == TableState::Insert) {
            for (int i = 0; i < stored_; ++i) {
                const auto& f = fields_[static_cast<std::size_t>(i)];
                if (f.type != FieldType::AutoInc || !edit_.values[static_cast<std::size_t>(i)].isNull())
                    continue;
                std::string sql = "SELECT coalesce(max(" + quoteIdent(f.name) + "), 0) + 1 FROM " + quotedTable_;
                detail::Stmt st(conn, sql, displayName());
                detail::ResetGuard g(st);
                if (st.step()) edit_.values[static_cast<std::size_t>(i)] = st.column(0);
            }
            std::uint64_t key = stmtKey(static_cast<int>(Kind::Insert));
            std::string sql;
            if (!stmts_.count(key)) {
                sql = "INSERT INTO " + quotedTable_ + " (";
                std::string marks;
                for (int i = 0; i < stored_; ++i) {
                    if (i) {
                        sql += ", ";
                        marks += ", ";
                    }
                    sql += quoteIdent(fields_[static_cast<std::size_t>(i)].name);
                    marks += "?";
                }
                sql += ") VALUES (" + marks + ")";
            }
            auto& st = stmt(key, sql);
            // The edit row is left as it is until the row is stored.
            for (int i = 0; i < stored_; ++i) st.bindUntilStep(i + 1, edit_.values[static_cast<std::size_t>(i)]);
            Rewind g{st};
            st.step();
            edit_.rowid = sqlite3_last_insert_rowid(conn);
        } else {
            // The statement that sets the changed fields is kept under their
            // pattern, a '1' or '0' per stored field; its text is made once.
            std::string pattern(static_cast<std::size_t>(stored_), '0');
            bool any = false;
            for (int i = 0; i < stored_; ++i)
                if (changed_[static_cast<std::size_t>(i)]) {
                    pattern[static_cast<std::size_t>(i)] = '1';
                    any = true;
                }
            if (any) {
                auto it = updateStmts_.find(pattern);
                if (it == updateStmts_.end()) {
                    std::string sql = "UPDATE " + quotedTable_ + " SET ";
                    bool first = true;
                    for (int i = 0; i < stored_; ++i) {
                        if (!changed_[static_cast<std::size_t>(i)]) continue;
                        if (!first) sql += ", ";
                        sql += quoteIdent(fields_[static_cast<std::size_t>(i)].name) + " = ?";
                        first = false;
                    }
                    sql += " WHERE rowid = ?";
                    it = updateStmts_.emplace(pattern, detail::Stmt(conn, sql, displayName())).first;
                }
                auto& st = it->second;
                int k = 1;
                for (int i = 0; i < stored_; ++i)
                    if (changed_[static_cast<std::size_t>(i)])
                        st.bind(k++, edit_.values[static_cast<std::size_t>(i)]);
                st.bind(k, Value(static_cast<long long>(edit_.rowid)));
                Rewind g{st};
                st.step();
                if (rowidAlias_ >= 0 && changed_[static_cast<std::size_t>(rowidAlias_)])
                    edit_.rowid = edit_.values[static_cast<std::size_t>(rowidAlias_)].integer();
            }
        }
    } catch (const detail::SqlError& e) {
        if (e.isConstraint()) keyViolation(e);
        throw;
    }
    ++*counter_;
    markSeen();
    countCache_ = -1;
    state_ = TableState::Browse;
    // The posted row stays current, at its place in the order.  The buffers
    // are swapped, not freed, so that a run of appends reuses them.
    spare_.resize(1);
    std::swap(spare_[0], edit_);
    setWindow(spare_, 0, false, false);
    bof_ = eof_ = false;
    if (!calcFields_.empty() && onCalcFields) {
        inCalc_ = true;
        try {
            onCalcFields(*this);
        } catch (...) {
            inCalc_ = false;
            throw;
        }
        inCalc_ = false;
    }
    if (afterPost) afterPost(*this);
    notifyDetails();
}

void Table::cancel() {
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    if (beforeCancel) beforeCancel(*this);
    bool wasInsert = state_ == TableState::Insert;
    state_ = TableState::Browse;
    edit_ = Row{};
    changed_.clear();
    if (afterCancel) afterCancel(*this);
    if (wasInsert) notifyDetails();
}

void Table::deleteRecord() {
    requireWritable();
    if (state_ == TableState::Insert) {
        cancel();
        return;
    }
    if (state_ == TableState::Edit) cancel();
    catchUp();
    ensureFresh();
    if (!hasCurrent_) throw DbError(displayName() + ": není žádný záznam ke smazání.");
    if (beforeDelete) beforeDelete(*this);
    Row old = currentRow();
    std::uint64_t key = stmtKey(static_cast<int>(Kind::Delete));
    std::string sql;
    if (!stmts_.count(key)) sql = "DELETE FROM " + quotedTable_ + " WHERE rowid = ?";
    auto& st = stmt(key, sql);
    st.bind(1, Value(static_cast<long long>(old.rowid)));
    {
        Rewind g{st};
        st.step();
    }
    ++*counter_;
    markSeen();
    countCache_ = -1;
    reanchor(old);
    if (afterDelete) afterDelete(*this);
    becameCurrent();
}

void Table::emptyTable() {
    requireWritable();
    if (state_ == TableState::Edit || state_ == TableState::Insert) cancel();
    catchUp();
    db_->emptyTable(table_);
    markSeen();
    countCache_ = -1;
    setEmpty();
    becameCurrent();
}

void Table::refresh() {
    catchUp();
    checkBrowse();
    cache_.valid = false;
    if (db_->schemaVersion() != schemaSeen_) {
        ensureFresh();
    } else if (hasCurrent_) {
        Row old = currentRow();
        reanchor(old);
        markSeen();
    } else {
        first();
        return;
    }
    countCache_ = -1;
    becameCurrent();
}

}  // namespace platform::db

#pragma once
// The table cursor: one table of a folder read and written row by row in the
// order of its primary index, a named secondary index or a list of fields.
//
// The cursor holds no database lock between calls: it reads rows in small
// batches, each batch a statement of its own that is finished before the call
// returns.  It moves from the current row by its key (the order fields and
// the row id), so a row that another cursor inserts or deletes is seen at the
// next move.  Every post is on disk when it returns unless a transaction of
// the folder is active.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/locks.h"
#include "platform/db/sqlite_util.h"

namespace platform::db {

enum class TableState { Inactive, Browse, Edit, Insert };

// A remembered row of a table.
struct Bookmark {
    std::int64_t rowid = 0;
    bool valid = false;
};

class Table : public Dataset {
public:
    using Event = std::function<void(Table&)>;

    Table() = default;
    // The table file as the programs name it: a database name and a file name
    // ("LHC.DB"), or a full path as the table name.
    Table(std::string databaseName, std::string tableName);
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void setDatabaseName(std::string name);
    const std::string& databaseName() const { return databaseName_; }
    void setTableName(std::string name);
    const std::string& tableName() const { return tableName_; }
    // Read-only and exclusive take effect at the next open.
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const;
    void setExclusive(bool on) { exclusive_ = on; }
    bool exclusive() const { return exclusive_; }

    // The order: "" is the primary index (physical order without one); a name
    // is a secondary index of the table; setIndexFieldNames orders by fields
    // ("Vazba;N_Druh_vykonu;ID") whether indexed or not.  Setting either
    // clears the other and, on an open table, moves to the first row.
    void setIndexName(std::string name);
    const std::string& indexName() const { return indexName_; }
    void setIndexFieldNames(std::string fields);
    const std::string& indexFieldNames() const { return indexFieldNames_; }
    // The fields of the current order.
    std::vector<std::string> orderFields() const;
    // The same as positions in fieldDefs(), for a caller that looks them up
    // often (no names copied).
    const std::vector<int>& orderColumns() const { return order_; }

    // Whether the table exists (nothing is opened or created).
    bool exists() const;
    // Opens the table and moves to its first row.  A missing table, a damaged
    // database file or a lock conflict raises DbError; nothing is written.
    void open();
    void close();
    bool active() const override { return state_ != TableState::Inactive; }
    std::shared_ptr<Database> database() const { return db_; }
    // The stored table name (without extension).
    const std::string& name() const { return table_; }
    std::string displayName() const override;
    // A number that differs after every load of the table's fields (at
    // open, and when its structure changed), unique among all tables: what
    // a caller derived from the fields holds while the number is the same.
    std::uint64_t layout() const { return layout_; }
    TableState state() const { return state_; }
    const TableDef& definition() const { return def_; }

    // --- Dataset ------------------------------------------------------------------------
    const std::vector<FieldDef>& fieldDefs() const override { return fields_; }
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool eof() const override {
        catchUp();
        return eof_;
    }
    bool bof() const override {
        catchUp();
        return bof_;
    }
    bool isEmpty() const override;
    std::int64_t recordCount() override;
    const Value& value(int index) const override;
    // The values of the row that value() reads, one per field in field
    // order; null when there is no current row.  For a reader of many
    // fields of one row, until the table moves or changes.
    const Value* currentValues() const;
    void setValue(int index, const Value& v) override;

    // --- Keys and ranges ------------------------------------------------------------
    // Exact search on the leading fields of the current order (1 to all of
    // them); values are converted to the fields' types (text keys given as
    // numbers and the other way round).  Not found: false, the cursor stays.
    bool findKey(const std::vector<Value>& key);
    // The first row whose leading fields are at or after the key in the
    // current order; past the last key the last row.
    void findNearest(const std::vector<Value>& key);
    // Restricts the rows to those whose leading order fields lie between the
    // two keys (inclusive, compared as whole keys in index order), and moves
    // to the first of them.
    void setRange(const std::vector<Value>& start, const std::vector<Value>& end);
    void cancelRange();
    bool hasRange() const { return hasRange_; }

    // --- Master and detail ----------------------------------------------------------
    // Shows only the rows whose detail fields equal the master's fields in
    // the master's current row, and follows the master as it moves or posts.
    // The master must outlive the link or clear it (destroying either side
    // unlinks).  A row inserted into the detail takes the master's values.
    void setMaster(Table* master, std::string_view detailFields = "VAZBA",
                   std::string_view masterFields = "ID");
    void clearMaster();
    Table* master() const { return master_; }
    // Whether other tables follow this one as their master.
    bool hasDetails() const { return !details_.empty(); }
    // Read-ahead for a walk over every row of the master: the detail rows are
    // read for up to a few dozen master rows from the master's current one
    // on, through the master's whole batch when the master is itself a
    // detail (instead of the rows of the master's window or parent only).
    void setReadAhead(bool on) { readAhead_ = on; }

    // --- Bookmarks ------------------------------------------------------------------
    Bookmark bookmark() const;
    // Raises DbError when the row is gone or outside the current range.
    void gotoBookmark(const Bookmark& b);
    bool bookmarkValid(const Bookmark& b);

    // --- Editing --------------------------------------------------------------------
    // insert and append start a new row (they differ only in name, the row
    // takes its place by its key); edit starts editing the current row (on an
    // empty table it inserts).  post writes the row; cancel drops the changes.
    void insert();
    void append();
    // append(), setValue() of every field whose value is not null (values
    // are given for the first fields in field order, a null leaves its field
    // as append left it), then post(): the same conversions, checks, events
    // and errors, and on an error the table is left as those steps leave it.
    // For a writer of many rows: a table whose insert events, master link or
    // field change events watch the steps takes them one by one; any other
    // fills the new row in its reused buffers without the per-field calls.
    void appendRow(std::span<const Value> values);
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Deletes every row of the table (other programs must not have it open).
    void emptyTable();
    // Reads the current row and the rows around it again.
    void refresh();

    // A field whose value onCalcFields computes for every row; never stored.
    void addCalculatedField(FieldDef def);

    // The change event of a field: called after a value is written into that
    // field of the row being edited or inserted.  An empty event detaches it;
    // the previous event is returned so a caller can put it back.
    using FieldEvent = std::function<void(Table&)>;
    FieldEvent setOnFieldChange(std::string_view field, FieldEvent event);

    // Events as the programs use them.  A before-event may throw Abort to
    // stop the operation quietly.
    Event beforeInsert, afterInsert, onNewRecord, beforeEdit, afterEdit, beforePost, afterPost,
        beforeCancel, afterCancel, beforeDelete, afterDelete, afterScroll, afterOpen, beforeClose,
        onCalcFields;

private:
    struct Row {
        std::int64_t rowid = 0;
        std::vector<Value> values;
    };
    enum class Kind : std::uint8_t {
        First, Last, After, Before, FindExact, FindNearest, ByRowid, ByRowidFiltered, Count,
        Insert, Delete, Prefetch, PrefetchRange
    };
    using Clock = std::chrono::steady_clock;
    // A link value as the database compares it: numbers as reals, texts as texts.
    using LinkKey = std::variant<double, std::string>;
    // The detail rows of every master row in the master's batch, fetched in
    // one statement, so that a loader walking a master/detail tree does not
    // query the detail at every move of its master.
    struct LinkGroup {
        LinkKey key;
        const Value* bound = nullptr;  // while fetching: the master's value bound for the key
        std::size_t begin = 0, end = 0;  // [begin, end) of rows
    };
    struct DetailCache {
        bool valid = false;
        std::uint64_t counter = 0, any = 0, schema = 0;
        Clock::time_point fetched;
        std::uint64_t readVersion = 0;  // the folder's read version then (Database::readVersion)
        std::vector<Row> rows;          // the batch's rows, [0, count); the rest are kept buffers
        std::size_t count = 0;
        std::vector<LinkGroup> groups;  // sorted by key
        std::size_t lastGroup = 0;      // the group found last: a walk asks for the next one
    };

    void requireActive() const;
    void requireWritable() const;
    void checkBrowse();
    void loadDefinition();
    void resolveOrder();
    void resetStatements();
    void ensureFresh();
    void markSeen();
    std::vector<Value> convertKey(const std::vector<Value>& key, std::size_t maxFields) const;

    // SQL pieces.
    // Without text only the values are bound (the statement was prepared before).
    std::string filterSql(std::vector<Value>& binds, bool withMaster = true, bool text = true) const;
    std::string orderSql(bool descending) const;
    void compareSql(std::string& sql, std::vector<Value>& binds, const std::vector<int>& cols,
                    const std::vector<Value>& values, bool withRowid, std::int64_t rowid,
                    const char* op, bool text = true) const;
    detail::Stmt& stmt(std::uint64_t key, const std::string& sql);
    // Reads the rows into out; with keepRows the rows after the last one read
    // stay in out (their buffers serve the next fetch), else out holds just
    // the rows read.  Returns the number of rows read.
    int fetch(detail::Stmt& st, const std::vector<Value>& binds, std::vector<Row>& out,
              int limit, bool keepRows = false);
    int fetchInto(Kind kind, int limit, const Row* from, std::vector<Row>& out);
    bool readByRowid(std::int64_t rowid, bool filtered, Row& out);

    void setWindow(std::vector<Row>& rows, std::size_t pos, bool atStart, bool atEnd);
    // Whether rows read then may miss changes that other programs made since.
    bool mayBeOutdated(Clock::time_point fetched, std::uint64_t readVersion) const;
    bool fromDetailCache();
    bool prefetchDetails(const LinkKey& current);
    const LinkGroup* findGroup(const LinkKey& key);
    static std::optional<LinkKey> linkKey(const Value& v);
    void becameCurrent();
    void notifyDetails();
    void masterMoved();
    // A detail without scroll or calculation handlers (in its whole subtree)
    // follows its master lazily: a move of the master only marks it, and its
    // rows are read again at its next use.
    bool followsAtOnce() const;
    void markDetailsBehind();
    void catchUp() const {
        if (behind_) const_cast<Table*>(this)->first();
    }
    void syncMaster();
    void readMasterValues();
    // The master's fields of the link, by position (found once per layout of the master).
    const std::vector<int>& masterColumns();
    void firstWhenUsed();
    std::string orderKey() const;
    std::string statementsKey() const;
    void switchStatements(std::string previous);
    void prepareJump();
    void resolveLink();
    void reanchor(const Row& old);
    void setEmpty();
    // The rows around the current one: window_, or a view into the detail cache.
    std::size_t winSize() const { return view_ ? viewSize_ : window_.size(); }
    Row& rowAt(std::size_t i) { return view_ ? view_[i] : window_[i]; }
    const Row& rowAt(std::size_t i) const { return view_ ? view_[i] : window_[i]; }
    Row& currentRow() { return rowAt(pos_); }
    const Row& currentRow() const { return rowAt(pos_); }
    std::vector<Value> keyOf(const Row& r) const;
    [[noreturn]] void keyViolation(const detail::SqlError& e) const;

    std::string databaseName_, tableName_;
    bool readOnly_ = false, exclusive_ = false;
    std::string indexName_, indexFieldNames_;

    std::shared_ptr<Database> db_;
    std::string table_;
    std::string label_;  // the table and its folder, for messages
    detail::TableLock lock_;
    TableDef def_;
    std::vector<FieldDef> fields_;      // stored fields, then calculated ones
    std::vector<FieldDef> calcFields_;
    int stored_ = 0;
    std::string selectList_, quotedTable_;
    std::vector<int> order_;           // stored field positions of the order
    int rowidAlias_ = -1;              // an INTEGER primary key is SQLite's row id
    std::uint64_t schemaSeen_ = 0;
    std::uint64_t* counter_ = nullptr;  // the database's count of writes to this table
    std::uint64_t counterSeen_ = 0, anySeen_ = 0;

    bool hasRange_ = false;
    std::vector<Value> rangeStart_, rangeEnd_;
    Table* master_ = nullptr;
    std::vector<int> detailCols_;
    std::vector<std::string> detailLinkNames_, masterFields_;
    std::vector<Value> masterValues_;
    std::vector<int> masterCols_;
    std::uint64_t masterColsLayout_ = 0;  // the master's layout that masterCols_ belongs to
    std::uint64_t layout_ = 0;            // this table's fields as last loaded, unique per load
    std::vector<Table*> details_;

    std::vector<Row> window_, spare_;
    Row* view_ = nullptr;
    std::size_t viewSize_ = 0;
    std::size_t pos_ = 0;
    bool windowAtStart_ = false, windowAtEnd_ = false;
    bool hasCurrent_ = false, eof_ = true, bof_ = true;
    // The master moved and first() has not run since; masterBehind_: the
    // master itself is behind, so the link values are not known yet.
    bool behind_ = false, masterBehind_ = false;
    Clock::time_point windowFetched_;
    std::uint64_t windowReadVersion_ = 0;
    int chunk_ = 16;
    DetailCache cache_;
    std::vector<LinkGroup> wanted_;  // the keys of the next batch, while it is fetched
    bool readAhead_ = false;
    std::int64_t countCache_ = -1;

    TableState state_ = TableState::Inactive;
    Row edit_;
    std::vector<bool> changed_;
    bool inCalc_ = false;

    std::unordered_map<std::uint64_t, detail::Stmt> stmts_;
    std::map<std::string, std::unordered_map<std::uint64_t, detail::Stmt>> orderStmts_;  // by statementsKey()
    std::unordered_map<std::string, detail::Stmt> updateStmts_;  // by the fields set, '1'/'0' per stored field
    std::vector<std::pair<std::string, FieldEvent>> fieldEvents_;
    std::vector<int> fieldEventOf_;  // per field: its event in fieldEvents_, -1 none
    bool fieldEventsDirty_ = true;
};

}  // namespace platform::db

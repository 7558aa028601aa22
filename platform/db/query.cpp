/*
 * Runs a statement through runLocalSql and walks over the rows it returned, which are held in
 * memory. Changing the text closes the query, and open() fills result_ anew. The cursor is pos_
 * with two flags: eof_ and bof_ are raised by a move that finds no further row, while pos_ stays
 * on a valid row.
 */
#include "platform/db/query.h"

#include <algorithm>

#include "platform/text/text.h"

namespace platform::db {

void Query::setSql(std::string sql) {
    close();
    sql_ = std::move(sql);
}

void Query::addLine(std::string_view line) {
    close();
    // The line break keeps the last word of one line from joining the first of the next.
    if (!sql_.empty()) sql_ += "\n";
    sql_.append(line);
}

void Query::setParam(std::string_view name, const Value& v) {
    std::string n(name);
    if (!n.empty() && n[0] == ':') n.erase(0, 1);
    // A name has one entry; setting it again replaces the value.
    for (auto& p : params_.named)
        if (sameName(p.first, n)) {
            p.second = v;
            return;
        }
    params_.named.emplace_back(std::move(n), v);
}

void Query::setDatabaseName(std::string name) {
    if (name != databaseName_) database_.reset();
    databaseName_ = std::move(name);
}

std::shared_ptr<Database> Query::defaultDatabase() const {
    // A Database given by the caller goes before the name. With neither, null is returned and the
    // statement must name its tables by path.
    if (database_) return database_;
    if (text::trim(databaseName_).empty()) return nullptr;
    return Database::open(databaseName_);
}

std::string Query::displayName() const {
    std::string s = text::trim(sql_);
    if (s.size() > 80) s = text::substr(s, 0, 80) + "…";
    return "SQL (" + s + ")";
}

void Query::open() {
    close();
    detail::ResultSet rs;
    // Rows go to a local set first, so a failing statement leaves the query closed and empty.
    detail::runLocalSql(defaultDatabase(), sql_, params_, &rs);
    result_ = std::move(rs);
    rebuildFieldIndex();
    // Must precede first(), which refuses an inactive query.
    active_ = true;
    first();
}

std::int64_t Query::execSql() {
    close();
    return detail::runLocalSql(defaultDatabase(), sql_, params_, nullptr);
}

void Query::close() {
    active_ = false;
    result_ = {};
    pos_ = 0;
    eof_ = bof_ = true;
}

void Query::requireActive() const {
    if (!active_) throw DbError(displayName() + ": dotaz není otevřen.");
}

void Query::first() {
    requireActive();
    pos_ = 0;
    bof_ = true;
    eof_ = result_.rows.empty();
}

void Query::last() {
    requireActive();
    pos_ = result_.rows.empty() ? 0 : result_.rows.size() - 1;
    eof_ = true;
    bof_ = result_.rows.empty();
}

void Query::next() {
    requireActive();
    // Written as pos_ + 1 because size() - 1 would wrap round on an empty result. With 3 rows and
    // pos_ = 2 the row stays and eof_ is raised.
    if (pos_ + 1 < result_.rows.size()) {
        ++pos_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior() {
    requireActive();
    if (pos_ > 0 && !result_.rows.empty()) {
        --pos_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

const Value& Query::value(int index) const {
    // Gives the returned reference something lasting to point to when there is no such value.
    static const Value null;
    if (!active_ || result_.rows.empty() || index < 0 ||
        static_cast<std::size_t>(index) >= result_.fields.size())
        return null;
    return result_.rows[pos_][static_cast<std::size_t>(index)];
}

}  // namespace platform::db

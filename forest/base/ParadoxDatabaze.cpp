/*
 * Opens databases for reading only and tests data sets for rows.
 */
#include "forest/base/ParadoxDatabaze.h"

namespace forest {

namespace db = platform::db;

std::shared_ptr<db::Database> PripravParadoxDatabazi(std::string_view databaze) {
    if (const auto alias = db::findDatabase(databaze)) {
        // A known alias is redefined as read-only before it is opened; other names go straight to
        // open.
        db::defineDatabase(alias->name, alias->folder.string(), true);
        return db::Database::open(alias->name, true);
    }
    return db::Database::open(databaze, true);
}

bool JePrazdna(const db::Dataset* data) { return !data || !data->active() || data->isEmpty(); }

}  // namespace forest

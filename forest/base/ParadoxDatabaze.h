#pragma once
// Data sets of the forest programs on media that may be read-only.
#include <memory>
#include <string_view>

#include "platform/db/database.h"
#include "platform/db/dataset.h"

namespace forest {

// Prepares a database for reading only: the database name (or a folder path)
// becomes read-only, so every table opened through it is read-only, and its
// folder's table store is opened read-only.  Nothing is written into the
// folder: no write test, no lock file (the table store takes no file locks on
// a medium that cannot be written).  Raises platform::db::DbError when the
// folder does not exist.
std::shared_ptr<platform::db::Database> PripravParadoxDatabazi(std::string_view databaze);

// True when the data set is missing, not open or holds no row.
bool JePrazdna(const platform::db::Dataset* data);

}  // namespace forest

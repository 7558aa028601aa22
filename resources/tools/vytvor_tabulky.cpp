// Build step: creates the empty tables of a folder from a schema file.
//
//   fp_vytvor_tabulky <schema.sql> <folder>
//
// The folder's table store is built beside it first and moved into place only
// when every statement succeeded, so a failed build never leaves a half-made
// store that looks up to date.
#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/db/database.h"

namespace stdfs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "použití: fp_vytvor_tabulky <schéma.sql> <složka>\n";
        return 2;
    }
    stdfs::path schema = argv[1];
    stdfs::path folder = stdfs::absolute(argv[2]);
    stdfs::path work = folder.parent_path() / (folder.filename().string() + ".tmp");
    try {
        stdfs::remove_all(work);
        stdfs::create_directories(work);
        {
            auto db = platform::db::Database::openFolder(work);
            db->runSchemaFile(schema);
        }
        stdfs::create_directories(folder);
        stdfs::rename(work / platform::db::kTablesFileName, folder / platform::db::kTablesFileName);
        stdfs::remove_all(work);
    } catch (const std::exception& e) {
        std::cerr << schema.string() << ": " << e.what() << "\n";
        std::error_code ignored;
        stdfs::remove_all(work, ignored);
        return 1;
    }
    return 0;
}

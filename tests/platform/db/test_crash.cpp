// A commit that a crash interrupted leaves a journal beside the table store;
// the next open, a read-only one included, plays it back or says who must.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "helpers.h"
#include "tests/platform/unprivileged.h"

using namespace dbtest;
namespace stdfs = std::filesystem;

namespace {

TableDef lhcDef() {
    TableDef d;
    d.fields = {F("ID", FieldType::Integer), F("NAZEV", FieldType::Alpha, 10)};
    d.primaryKey = {"ID"};
    return d;
}

// In the child: SQLite's file layer, except that syncing the table store
// (the step of a commit after the new pages are written to it and before the
// journal is let go) tells the parent and waits there to be killed.
sqlite3_vfs* realVfs = nullptr;
const sqlite3_io_methods* realStore = nullptr;
sqlite3_io_methods stoppingStore;
int stopPipe = -1;
bool stopArmed = false;

int syncOrStop(sqlite3_file* file, int flags) {
    if (stopArmed) {
        (void)!write(stopPipe, "s", 1);
        for (;;) pause();
    }
    return realStore->xSync(file, flags);
}

int openWithStop(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods) {
        realStore = file->pMethods;
        stoppingStore = *realStore;
        stoppingStore.xSync = syncOrStop;
        file->pMethods = &stoppingStore;
    }
    return rc;
}

// The folder's table store with the rows 1 and 2 committed and the commit of
// row 3 killed after its pages were written, while its journal still holds it.
void leaveInterruptedCommit(const stdfs::path& folder) {
    {
        Database::openFolder(folder)->createTable("LHC", lhcDef());
        Table t(folder.string(), "LHC.DB");
        t.open();
        addRows(t, {{1, "jedna"}, {2, "dva"}});
    }
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(stop[0]);
        stopPipe = stop[1];
        realVfs = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs stopping = *realVfs;
        stopping.zName = "stop-at-store-sync";
        stopping.xOpen = openWithStop;
        sqlite3_vfs_register(&stopping, 1);
        try {
            auto db = Database::openFolder(folder);
            Table t(folder.string(), "LHC.DB");
            t.open();
            Transaction tr(*db);
            addRows(t, {{3, "tri"}});
            stopArmed = true;
            tr.commit();
        } catch (...) {
        }
        _exit(1);  // not stopped
    }
    close(stop[1]);
    char c = 0;
    const bool stopped = read(stop[0], &c, 1) == 1;
    close(stop[0]);
    if (stopped) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(stdfs::exists(folder / "tables.sqlite-journal"));
}

std::vector<std::string> readOnlyIds(const std::string& folder) {
    Table t(folder, "LHC.DB");
    t.setReadOnly(true);
    t.open();
    return column(t, "ID");
}

// Runs the check in a child process and answers its exit code.
int inChild(const std::function<int()>& check) {
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 2;
        try {
            rc = check();
        } catch (...) {
        }
        _exit(rc);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool namesUnfinishedCommit(const DbError& e, const std::string& folder) {
    const std::string m = e.what();
    return m.find(folder) != std::string::npos && m.find("právem zápisu") != std::string::npos;
}

}  // namespace

TEST(InterruptedCommit, ReadOnlyOpenPlaysItBack) {
    fptest::TempDir dir;
    leaveInterruptedCommit(dir.path());
    EXPECT_EQ(readOnlyIds(dir.path().string()), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(stdfs::exists(dir / "tables.sqlite-journal"));
    // The store is whole: a writer continues where the committed rows end.
    Table t(dir.path().string(), "LHC.DB");
    t.open();
    addRows(t, {{3, "tri"}});
    EXPECT_EQ(column(t, "NAZEV"), (std::vector<std::string>{"jedna", "dva", "tri"}));
}

TEST(InterruptedCommit, FolderWithoutWriteAccessSaysWhoMustOpenIt) {
    fptest::TempDir dir;
    leaveInterruptedCommit(dir.path());
    const auto readable = stdfs::perms::owner_read | stdfs::perms::others_read;
    const auto exec = stdfs::perms::owner_exec | stdfs::perms::others_exec;
    for (const char* name : {kTablesFileName, "tables.sqlite-journal"}) stdfs::permissions(dir / name, readable);
    stdfs::permissions(dir.path(), readable | exec);
    const std::string folder = dir.path().string();
    // Root writes anywhere: the open runs in a child that has given root up.
    EXPECT_TRUE(fptest::inUnprivilegedChild([&] {
        try {
            readOnlyIds(folder);
        } catch (const DbError& e) {
            return namesUnfinishedCommit(e, folder);
        }
        return false;
    }));
    EXPECT_TRUE(stdfs::exists(dir / "tables.sqlite-journal"));
    // A program that may write the folder plays it back.
    stdfs::permissions(dir.path(), stdfs::perms::owner_write, stdfs::perm_options::add);
    stdfs::permissions(dir / kTablesFileName, stdfs::perms::owner_write, stdfs::perm_options::add);
    EXPECT_EQ(readOnlyIds(folder), (std::vector<std::string>{"1", "2"}));
}

TEST(InterruptedCommit, ReadOnlyMediumSaysWhoMustOpenIt) {
    fptest::TempDir dir;
    leaveInterruptedCommit(dir.path());
    const std::string folder = dir.path().string();
    const int rc = inChild([&] {
        if (!mountReadOnly(folder)) return 4;
        try {
            readOnlyIds(folder);
        } catch (const DbError& e) {
            return namesUnfinishedCommit(e, folder) ? 0 : 1;
        }
        return 1;
    });
    if (rc == 4) GTEST_SKIP() << "no private read-only mount on this system";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(readOnlyIds(folder), (std::vector<std::string>{"1", "2"}));
}

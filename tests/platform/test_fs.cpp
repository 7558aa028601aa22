/*
 * Runs path mapping, name lookup, masks, folder listing, atomic replacement and the suite settings
 * against real files in a temporary folder. The Fs fixture points drives C and D of the
 * process-wide settings into that folder and puts the earlier settings back, so its tests may
 * change them. The replacement tests fork a writer child and steer it through two pipes: it
 * reports when its temporary file is written, and the parent then kills it or lets it commit.
 * Tests that change environment variables restore them at their end.
 */
#include "platform/fs/fs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/settings.h"
#include "tests/platform/unprivileged.h"
#include "tests/support/support.h"

namespace fs = platform::fs;
namespace stdfs = std::filesystem;

namespace {

// The names on disk mix upper and lower case on purpose, so a path in another case only works if
// each part is matched against the folder. "Žďár.txt" does the same for letters outside ASCII.
class Fs : public ::testing::Test {
protected:
    void SetUp() override {
        // current() gives a reference to the live settings, so a copy has to be taken before they
        // are replaced.
        saved_ = platform::SuiteSettings::current();
        platform::SuiteSettings s;
        s.drives['C'] = dir_ / "c";
        s.drives['D'] = dir_ / "d";
        platform::SuiteSettings::current() = s;
        stdfs::create_directories(dir_ / "c" / "RQL" / "Data" / "Zdroj");
        stdfs::create_directories(dir_ / "c" / "ciselnik");
        stdfs::create_directories(dir_ / "d");
        fptest::writeFile(dir_ / "c" / "ciselnik" / "LHC_KPV.DB", "x");
        fptest::writeFile(dir_ / "c" / "Žďár.txt", "x");
    }
    void TearDown() override { platform::SuiteSettings::current() = saved_; }

    fptest::TempDir dir_;

private:
    platform::SuiteSettings saved_;
};

}  // namespace

TEST_F(Fs, WindowsPathsToNativePaths) {
    const stdfs::path c = dir_ / "c";
    // The base serves relative paths only. A path that starts with a backslash but has no drive
    // goes to drive C. Matching goes part by part: in "C:\RQL\Chybi\DATA\x.txt" the folder "Chybi"
    // does not exist, so the rest keeps its spelling and "DATA" does not become "Data".
    struct Case {
        std::string path;
        stdfs::path base;
        stdfs::path expected;
    } cases[] = {
        {"C:\\RQL\\DATA\\ZDROJ", {}, c / "RQL" / "Data" / "Zdroj"},
        {"c:/rql/data", {}, c / "RQL" / "Data"},
        {"\\ciselnik\\lhc_kpv.db", {}, c / "ciselnik" / "LHC_KPV.DB"},
        {"C:\\RQL\\..\\CISELNIK\\.\\lhc_kpv.db", {}, c / "ciselnik" / "LHC_KPV.DB"},
        {"C:\\..\\..\\rql", {}, c / "RQL"},  // ".." stops at the drive's folder
        {"C:\\RQL\\Chybi\\DATA\\x.txt", {}, c / "RQL" / "Chybi" / "DATA" / "x.txt"},
        {"C:\\rql\\data\\", {}, c / "RQL" / "Data" / ""},
        {"C:\\ŽĎÁR.TXT", {}, c / "Žďár.txt"},
        {"C:", {}, c},
        {"d:\\Nove", {}, dir_ / "d" / "Nove"},
        {"data\\zdroj", c / "RQL", c / "RQL" / "Data" / "Zdroj"},
        {"..\\CISELNIK", c / "RQL", c / "ciselnik"},
        {(dir_.path() / "c" / "rql").string(), {}, c / "RQL"},  // native, still matched
    };
    for (const Case& k : cases) EXPECT_EQ(fs::toNative(k.path, k.base), k.expected) << k.path;

    // A drive without an entry in the settings and a network path have no native place. Both
    // throw, and the message has to quote the path as it was given.
    for (const char* bad : {"E:\\RQL", "\\\\server\\share\\x"}) {
        try {
            fs::toNative(bad);
            ADD_FAILURE() << bad;
        } catch (const fs::PathError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    // With no drive C, a path starting with a backslash is taken from the native root.
    platform::SuiteSettings::current().drives.erase('C');
    EXPECT_EQ(fs::toNative("\\proc\\self"), stdfs::path("/proc/self"));
}

TEST_F(Fs, FindNoCase) {
    const stdfs::path d = dir_ / "d";
    // Two names that differ only in case need a case-sensitive file system. "DATA" precedes "Data"
    // in byte order because "A" is 0x41 and "a" is 0x61.
    stdfs::create_directory(d / "Data");
    stdfs::create_directory(d / "DATA");
    EXPECT_EQ(fs::findNoCase(d, "Data"), d / "Data");  // the exact name first
    EXPECT_EQ(fs::findNoCase(d, "data"), d / "DATA");  // else the first in byte order
    EXPECT_EQ(fs::findNoCase(dir_ / "c", "žďÁR.txt"), dir_ / "c" / "Žďár.txt");
    EXPECT_EQ(fs::findNoCase(d, "zdar.txt"), stdfs::path());
    // A missing folder gives the same empty path as a missing name, not an exception.
    EXPECT_EQ(fs::findNoCase(dir_ / "none", "x"), stdfs::path());
}

TEST(FsMask, Wildcards) {
    struct Case {
        const char* name;
        const char* masks;
        bool match;
    } cases[] = {
        {"LHC.DB", "*.db", true},
        {"lhc.db", "*.DB", true},
        {"tn.are", "tn.are;tn.pnt", true},
        {"TN.PNT", "tn.are; tn.pnt", true},
        {"tn.lin", "tn.are;tn.pnt", false},
        {"README", "*.*", true},
        {"a.b.c", "*.c", true},
        {"P0110.DBF", "P01??.DBF", true},
        {"P011.DBF", "P01??.DBF", false},
        {"x", "", true},
        {"Žába.txt", "ž*.TXT", true},
        {"abc", "a*b*c*", true},
        {"ab", "a*b*c", false},
        {"LHC.DBX", "*.DB", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::matchesMask(c.name, c.masks), c.match) << c.name << " / " << c.masks;
}

TEST_F(Fs, ListsAFolder) {
    const stdfs::path d = dir_ / "d";
    fptest::writeFile(d / "LHC.DB", "12345");
    fptest::writeFile(d / "drevina.db", "");
    fptest::writeFile(d / "ro.db", "");
    // The leading dot makes the file hidden, so it is listed only when the attributes ask for it.
    fptest::writeFile(d / ".skryty.db", "");
    fptest::writeFile(d / "other.txt", "");
    stdfs::create_directory(d / "SUB.DB");
    // No write bit is left, which the listing reports as AttrReadOnly.
    stdfs::permissions(d / "ro.db", stdfs::perms::owner_read | stdfs::perms::group_read);

    auto names = [](const std::vector<fs::Entry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    };
    const auto files = fs::list(d, "*.DB");
    // The order ignores case, since byte order would put "LHC.DB" first. The folder "SUB.DB" fits
    // the mask but is not listed by default. The indexes used below rely on this order.
    EXPECT_EQ(names(files), (std::vector<std::string>{"drevina.db", "LHC.DB", "ro.db"}));
    EXPECT_EQ(files[1].size, 5u);
    EXPECT_EQ(files[1].path, d / "LHC.DB");
    EXPECT_EQ(files[1].attributes, unsigned(fs::AttrArchive));
    EXPECT_EQ(files[2].attributes, unsigned(fs::AttrArchive | fs::AttrReadOnly));

    // The attributes widen what is admitted, while the mask still applies to folders as well.
    const auto withDirs = fs::list(d, "*.db", fs::AttrArchive | fs::AttrDirectory);
    EXPECT_EQ(names(withDirs),
              (std::vector<std::string>{"drevina.db", "LHC.DB", "ro.db", "SUB.DB"}));
    EXPECT_TRUE(withDirs[3].isDirectory);
    EXPECT_EQ(withDirs[3].attributes, unsigned(fs::AttrDirectory));

    EXPECT_EQ(names(fs::list(d, "*.db", fs::AttrAny)),
              (std::vector<std::string>{".skryty.db", "drevina.db", "LHC.DB", "ro.db", "SUB.DB"}));
    EXPECT_EQ(names(fs::list(d, "*.txt;lhc.db")),
              (std::vector<std::string>{"LHC.DB", "other.txt"}));
    // A missing folder lists as empty and does not throw.
    EXPECT_TRUE(fs::list(dir_ / "none", "*.*").empty());
}

TEST_F(Fs, WriteTestSizesAndTimes) {
    const stdfs::path d = dir_ / "d";
    EXPECT_TRUE(fs::isWritable(d));
    EXPECT_TRUE(stdfs::is_empty(d));  // the test file is gone again
    EXPECT_FALSE(fs::isWritable(dir_ / "none"));
    // Takes away the write permission of the folder. Root may write regardless of it, so the check
    // below runs in a child without privileges.
    stdfs::permissions(d, stdfs::perms::owner_read | stdfs::perms::owner_exec |
                              stdfs::perms::others_read | stdfs::perms::others_exec);
    const std::string folder = d.string();
    EXPECT_TRUE(fptest::inUnprivilegedChild([&] { return !fs::isWritable(folder); }));

    const stdfs::path f = dir_ / "c" / "Žďár.txt";
    EXPECT_EQ(fs::fileSize(f), 1u);
    // A missing file gives nullopt, so a size of 0 can only mean an empty file.
    EXPECT_EQ(fs::fileSize(dir_ / "none"), std::nullopt);
    EXPECT_EQ(fs::fileTime(dir_ / "none"), std::nullopt);
    const platform::text::DateTime when{{2024, 3, 5}, 10, 20, 30, 250};
    stdfs::last_write_time(f, fs::toFileTime(when));
    // The whole value is compared, so the final 250 has to survive the trip through the file
    // system too.
    EXPECT_EQ(fs::toDateTime(*fs::fileTime(f)), when);
}

TEST_F(Fs, AtomicWrite) {
    const stdfs::path file = dir_ / "d" / "a.txt";
    fs::writeFileAtomic(file, "one");
    EXPECT_EQ(fptest::readFile(file), "one");
    // Replacing a file puts a new one in its place, which would normally get default permissions.
    // This mode has to be carried over from the old file.
    stdfs::permissions(
        file, stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);
    fs::writeFileAtomic(file, "two");
    EXPECT_EQ(fptest::readFile(file), "two");
    EXPECT_EQ(stdfs::status(file).permissions(),
              stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);

    const stdfs::path link = dir_ / "link.txt";
    stdfs::create_symlink(file, link);
    // The write goes through the link to its target. Renaming over the link itself would turn it
    // into a plain file and leave the target with "two".
    fs::writeFileAtomic(link, "three");
    EXPECT_TRUE(stdfs::is_symlink(link));
    EXPECT_EQ(fptest::readFile(file), "three");

    EXPECT_THROW(fs::writeFileAtomic(dir_ / "none" / "x.txt", "x"), std::runtime_error);
    // One entry means that neither the writes nor the failed one left a temporary file here. The
    // link lies one folder up and is not counted.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir_ / "d"), stdfs::directory_iterator()), 1);
}

namespace {

// The hidden temporary files of a file's replacements in its folder.
std::vector<std::string> temporariesOf(const stdfs::path& file) {
    std::vector<std::string> names;
    const std::string prefix = "." + file.filename().string() + ".";
    for (const auto& e : stdfs::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        // For "a.txt" the prefix is ".a.txt.", 7 characters, so a temporary name has 13. rfind
        // from position 0 tests only whether the name starts with the prefix.
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// A writer in a child process: it writes the bytes to the file's temporary
// file, reports through `ready`, then waits for a byte on `go` and puts the
// file in place (when `go` closes without one it just waits, to be killed).
pid_t startWriter(const stdfs::path& file, const std::string& bytes, int ready, int go) {
    // The parent returns at once with the child's id. The child never returns from this function.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    int rc = 1;
    try {
        fs::ReplacementFile replacement(file);
        replacement.write(bytes);
        (void)!write(ready, "w", 1);
        char c = 0;
        // Without a byte the child must not reach the commit, so it sleeps until it is killed.
        if (read(go, &c, 1) != 1)
            for (;;) pause();
        replacement.commit();
        rc = 0;
    } catch (...) {
    }
    // _exit skips the destructors and exit handlers copied from the parent. A normal return would
    // carry on with the test in the child and remove the parent's temporary folder. The code is 0
    // only after a commit that did not throw.
    _exit(rc);
}

// Owns both ends, fd[0] for reading and fd[1] for writing. It must not be copied, since each copy
// would close the same descriptors. The -1 marks an end that was never opened, as 0 is a valid
// descriptor.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0) close(f);
    }
    // Blocks until a byte arrives, which is what makes the parent wait for the child.
    bool get() {
        char c = 0;
        return read(fd[0], &c, 1) == 1;
    }
    void put() { (void)!write(fd[1], "g", 1); }
};

}  // namespace

TEST_F(Fs, TemporaryFileOfAKilledWriterGoesWithTheNextWrite) {
    const stdfs::path file = dir_ / "a.txt";
    const stdfs::path other = dir_ / "b.txt";
    fs::writeFileAtomic(file, "old");
    const std::string big(1 << 20, 'n');
    // Two targets leave one leftover each, so the test can show that writing one file spares the
    // other's leftover.
    for (const auto& target : {file, other}) {
        Pipe ready, go;
        const pid_t pid = startWriter(target, big, ready.fd[1], go.fd[0]);
        ASSERT_TRUE(ready.get());
        kill(pid, SIGKILL);  // between writing and renaming
        // Waiting makes sure the writer is really gone before the next write looks for leftovers.
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    }
    const auto left = temporariesOf(file);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(stdfs::file_size(dir_ / left[0]), big.size());
    // The writer died before its rename, so the old content is untouched although the new bytes
    // were complete.
    EXPECT_EQ(fptest::readFile(file), "old");

    fs::writeFileAtomic(file, "new");
    EXPECT_EQ(fptest::readFile(file), "new");
    EXPECT_TRUE(temporariesOf(file).empty());
    EXPECT_EQ(temporariesOf(other).size(), 1u);  // only leftovers of the file written go
    fs::writeFileAtomic(other, "b");
    EXPECT_TRUE(temporariesOf(other).empty());
    // A name that merely looks alike is not a temporary file.
    fptest::writeFile(dir_ / ".a.txt.ab", "x");
    // Six characters follow the prefix, but one is a hyphen. temporariesOf would count this name,
    // so the checks below look for the files directly.
    fptest::writeFile(dir_ / ".a.txt.abc-ef", "x");
    fs::writeFileAtomic(file, "newer");
    EXPECT_TRUE(stdfs::exists(dir_ / ".a.txt.ab"));
    EXPECT_TRUE(stdfs::exists(dir_ / ".a.txt.abc-ef"));
}

TEST_F(Fs, TemporaryFileOfARunningWriterIsKept) {
    const stdfs::path file = dir_ / "a.txt";
    Pipe ready, go;
    const pid_t pid = startWriter(file, "from the child", ready.fd[1], go.fd[0]);
    ASSERT_TRUE(ready.get());
    ASSERT_EQ(temporariesOf(file).size(), 1u);
    // This write meets a temporary file whose owner is still alive and has to leave it, or the
    // child's later commit would have nothing to put in place.
    fs::writeFileAtomic(file, "from the parent");
    {
        // Nor does another writer of this program take it.
        fs::ReplacementFile mine(file);
        EXPECT_EQ(temporariesOf(file).size(), 2u);
    }
    EXPECT_EQ(temporariesOf(file).size(), 1u);  // the unfinished replacement removed its own
    // The child commits after the parent's write, so its content is the one that stays.
    go.put();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(fptest::readFile(file), "from the child");
    EXPECT_TRUE(temporariesOf(file).empty());
}

TEST_F(Fs, ProgramWindowsDirectoryAndComputerName) {
    EXPECT_TRUE(stdfs::exists(fs::programDir() / "test_platform"));
    EXPECT_FALSE(fs::computerName().empty());

    // From here on the live settings are changed directly; the fixture restores them.
    platform::SuiteSettings::current().windowsDir = dir_ / "win";
    EXPECT_EQ(fs::windowsDir(), dir_ / "win");
    EXPECT_TRUE(stdfs::is_directory(dir_ / "win"));  // created on demand

    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer only
    // tells an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
    // With no directory configured, the fallback is a folder below XDG_CONFIG_HOME.
    platform::SuiteSettings::current().windowsDir.clear();
    EXPECT_EQ(fs::windowsDir(), dir_ / "cfg" / "forestplan");
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(SuiteSettings, LoadsDrivesPathsAndAliases) {
    fptest::TempDir dir;
    // Covers the odd lines: blanks around "=", a lower-case drive letter, a drive name of two
    // letters, which is passed over, and a second entry for C, which loses to the first.
    fptest::writeFile(dir / "suite.ini",
                      "[Drives]\r\nC=/srv/lhp\r\nd = data\r\nXX=/ignored\r\nc=/second\r\n"
                      "[Paths]\r\nWindowsDir=win\r\n"
                      "[Aliases]\r\nviz=postgresql://host=127.0.0.1 dbname=viz\r\n"
                      "[Login]\r\nPlanPassword=tajne\r\nCustomerUser=\r\n");
    const auto s = platform::SuiteSettings::load(dir / "suite.ini");
    // Login values not in the file keep their defaults; a key given empty is empty.
    EXPECT_EQ(s.login.planUser, "LHP");
    EXPECT_EQ(s.login.planAlias, "LHP");
    EXPECT_EQ(s.login.planPassword, "tajne");
    EXPECT_EQ(s.login.customerUser, "");
    EXPECT_EQ(s.login.customerAlias, "KPV");
    EXPECT_EQ(s.login.customerPassword, "ZVX");
    // Drive letters are stored in upper case. A relative folder is taken from the folder of the
    // settings file, so "data" becomes dir / "data", while an absolute one stays as it is.
    EXPECT_EQ(s.drives, (std::map<char, stdfs::path>{{'C', "/srv/lhp"}, {'D', dir / "data"}}));
    EXPECT_EQ(s.windowsDir, dir / "win");
    // Alias names ignore case, and only the first "=" of the line splits it, so the value keeps
    // its own.
    EXPECT_EQ(s.alias("Viz"), "postgresql://host=127.0.0.1 dbname=viz");
    EXPECT_EQ(s.alias("none"), std::nullopt);

    // A missing file is no error and gives the defaults.
    const auto empty = platform::SuiteSettings::load(dir / "missing.ini");
    EXPECT_TRUE(empty.drives.empty());
    EXPECT_TRUE(empty.windowsDir.empty());
    EXPECT_TRUE(empty.aliases.empty());
    EXPECT_EQ(empty.login.planPassword, "zvx");

    const char* old = std::getenv("FP_SETTINGS");
    const std::string saved = old ? old : "";
    setenv("FP_SETTINGS", (dir / "suite.ini").c_str(), 1);
    EXPECT_EQ(platform::SuiteSettings::defaultFile(), dir / "suite.ini");
    if (old)
        setenv("FP_SETTINGS", saved.c_str(), 1);
    else
        unsetenv("FP_SETTINGS");
}

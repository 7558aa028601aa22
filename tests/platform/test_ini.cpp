/*
 * Checks that INI files are read leniently and written with as little change as possible. The code
 * works in UTF-8 while the files hold Windows-1250 with CR LF: sample() converts a text, stores it
 * and opens it, and onDisk() converts the stored bytes back, so writes are judged by the file and
 * not by what IniFile remembers. The Ini fixture maps drive C and the Windows directory into a
 * temporary folder through the process-wide settings and restores them after each test.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/fs/settings.h"
#include "platform/text/text.h"
#include "tests/platform/unprivileged.h"
#include "tests/support/support.h"

using platform::ini::IniFile;
namespace stdfs = std::filesystem;

namespace {

// A settings file as the programs find it on disk: Windows-1250, CR LF.
const std::string kSample =
    "; sdílená nastavení\r\n"
    "orphan=before any section\r\n"
    "[Database]\r\n"
    "DATA = PATH=C:\\RQL\\DATA \r\n"
    "Manager=ANO\r\n"
    "manager=NE\r\n"
    "junk line\r\n"
    "=novalue\r\n"
    ";Manager=comment\r\n"
    "Popis=Lesní celek \"Žďár\"  \r\n"
    "Empty=\r\n"
    "\r\n"
    "[database]\r\n"
    "Extra=1\r\n"
    "[Kev]\r\n"
    "1=DR_ZKR=ANO\r\n"
    "2=ETAZ=NE\r\n"
    "2=POR=ANO\r\n"
    "[ Spaced ]\r\n"
    "Key=  x  \r\n"
    "Num=$1F\r\n"
    "Bad=12abc\r\n"
    "Flag=1\r\n";

class Ini : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform::SuiteSettings::current();
        platform::SuiteSettings s;
        s.drives['C'] = dir_.path() / "c";
        s.windowsDir = dir_.path() / "windows";
        // operator[] above created the entry, so the drive's folder can be made from the same
        // path.
        stdfs::create_directories(s.drives['C']);
        stdfs::create_directories(s.windowsDir);
        platform::SuiteSettings::current() = s;
    }
    void TearDown() override { platform::SuiteSettings::current() = saved_; }

    // Writes UTF-8 text to the file in Windows-1250 and opens it.
    IniFile sample(const std::string& content = kSample) {
        // The name is the same for each call, so a new sample overwrites the previous one and a
        // test can start again from a known text.
        const stdfs::path file = dir_ / "qdn.ini";
        fptest::writeFile(file, platform::text::to1250(content));
        return IniFile(file.string());
    }
    std::string onDisk(const IniFile& ini) {
        return platform::text::from1250(fptest::readFile(ini.path()));
    }

    fptest::TempDir dir_;

private:
    platform::SuiteSettings saved_;
};

}  // namespace

TEST_F(Ini, ReadsLikeTheWindowsProfile) {
    const IniFile ini = sample();
    // "default" comes back for whatever does not count as a key: a comment, a line without "=", a
    // line with an empty name, or a line before the first section. Section and key names ignore
    // case.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"DATABASE", "data", "PATH=C:\\RQL\\DATA"},     // everything after the first "="
        {"Database", "MANAGER", "ANO"},                 // the first of duplicate keys
        {"Database", "Popis", "Lesní celek \"Žďár\""},  // raw, quotes kept, blanks trimmed
        {"database", "Empty", ""},                      // present but empty
        {"Database", "Missing", "default"},
        {"Database", "Extra", "default"},      // only the first section counts
        {"Database", "junk line", "default"},  // malformed line passed over
        {"Database", "", "default"},
        {"Database", ";Manager", "default"},  // a comment
        {"Spaced", "key", "x"},
        {"Nowhere", "orphan", "default"},
        {"Kev", "2", "ETAZ=NE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.expected)
            << c.section << "/" << c.key;

    // "$" marks a hexadecimal number: 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.readInteger("Spaced", "Num", 0), 31);
    // "12abc" is not read as 12; a value that is not wholly a number gives the default.
    EXPECT_EQ(ini.readInteger("Spaced", "Bad", 7), 7);
    EXPECT_EQ(ini.readInteger("Spaced", "Gone", -1), -1);
    EXPECT_TRUE(ini.readBool("Spaced", "Flag", false));
    EXPECT_TRUE(ini.readBool("Spaced", "Key", true));  // not a number: the default
    // The value here is "DR_ZKR=ANO", not a number, so the default is returned.
    EXPECT_FALSE(ini.readBool("Kev", "1", false));

    // The repeated [database] is listed once, in its first spelling, and the blanks inside "[
    // Spaced ]" are dropped.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Database", "Kev", "Spaced"}));
    // Duplicate keys are all listed, in file order and in their own spelling, although reading by
    // name finds only the first.
    EXPECT_EQ(ini.keys("database"),
              (std::vector<std::string>{"DATA", "Manager", "manager", "Popis", "Empty"}));
    EXPECT_EQ(ini.values("KEV"), (std::vector<std::pair<std::string, std::string>>{
                                     {"1", "DR_ZKR=ANO"}, {"2", "ETAZ=NE"}, {"2", "POR=ANO"}}));
    EXPECT_TRUE(ini.sectionExists("spaced"));
    EXPECT_FALSE(ini.sectionExists("Nowhere"));
    // A key with an empty value exists, which readString alone could not show if the default were
    // empty too.
    EXPECT_TRUE(ini.valueExists("DATABASE", "empty"));
    EXPECT_FALSE(ini.valueExists("Database", "junk line"));
    EXPECT_TRUE(ini.keys("Nowhere").empty());
}

TEST_F(Ini, MissingFileAndLineEnds) {
    // Neither opening nor reading creates the file.
    const IniFile missing((dir_ / "none.ini").string());
    EXPECT_EQ(missing.readString("A", "b", "d"), "d");
    EXPECT_TRUE(missing.sections().empty());
    EXPECT_FALSE(missing.sectionExists("A"));
    EXPECT_FALSE(stdfs::exists(missing.path()));

    // LF-only and a last line without an end read the same.
    IniFile unix = sample("[A]\nk=v\nlast=1");
    EXPECT_EQ(unix.readString("a", "K"), "v");
    EXPECT_EQ(unix.readString("a", "last"), "1");
    // Writing one key gives all lines CR LF, including the last one, which had no end.
    unix.writeString("A", "k", "w");
    EXPECT_EQ(onDisk(unix), "[A]\r\nk=w\r\nlast=1\r\n");
}

TEST_F(Ini, WritesKeepEveryOtherLine) {
    struct Case {
        const char* name;
        void (*edit)(IniFile&);
        // Each edit may change just the text "from" into "to", and the rest of the file has to
        // stay the same. A new key goes in before the blank line that closes the section. Erasing
        // a key removes all its duplicates, while writing one changes only the first.
        std::string from, to;
    } cases[] = {
        {"replace the first of duplicates, keeping its spelling",
         [](IniFile& f) { f.writeString("DATABASE", "MANAGER", "NE"); }, "Manager=ANO\r\n",
         "Manager=NE\r\n"},
        {"new key after the section's last line",
         [](IniFile& f) { f.writeString("database", "Nový", "čeština"); }, "Empty=\r\n\r\n",
         "Empty=\r\nNový=čeština\r\n\r\n"},
        {"erase a key", [](IniFile& f) { f.eraseKey("Kev", "2"); }, "2=ETAZ=NE\r\n2=POR=ANO\r\n",
         ""},
        {"erase a section", [](IniFile& f) { f.eraseSection("KEV"); },
         "[Kev]\r\n1=DR_ZKR=ANO\r\n2=ETAZ=NE\r\n2=POR=ANO\r\n", ""},
        {"integer", [](IniFile& f) { f.writeInteger("Spaced", "Num", -12); }, "Num=$1F\r\n",
         "Num=-12\r\n"},
        {"bool", [](IniFile& f) { f.writeBool("Spaced", "Flag", false); }, "Flag=1\r\n",
         "Flag=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = sample();
        c.edit(ini);
        std::string expected = kSample;
        // "from" has to occur in the sample, and its first occurrence is the one replaced.
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(onDisk(ini), expected);
    }

    IniFile ini = sample();
    ini.writeString("Nová sekce", "Klíč", "Hodnota");
    // A new section goes to the end of the file, set off by a blank line.
    EXPECT_EQ(onDisk(ini), kSample + "\r\n[Nová sekce]\r\nKlíč=Hodnota\r\n");
    // The same object sees its own write, and ignoring case works for accented letters as well.
    EXPECT_EQ(ini.readString("nová SEKCE", "klíč"), "Hodnota");
    ini.eraseKey("Nowhere", "x");  // nothing to erase: the file stays
    EXPECT_EQ(onDisk(ini), kSample + "\r\n[Nová sekce]\r\nKlíč=Hodnota\r\n");
}

TEST_F(Ini, CreatesTheFileInWindows1250WithCrLf) {
    IniFile ini((dir_ / "new.ini").string());
    ini.writeString("Sekce", "Název", "Žluťoučký kůň");
    // In Windows-1250 each accented letter takes one byte, such as E1 for "á", where UTF-8 would
    // take two.
    EXPECT_EQ(fptest::readFile(ini.path()),
              "[Sekce]\r\nN\xE1zev=\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n");
    EXPECT_EQ(ini.readString("sekce", "NÁZEV"), "Žluťoučký kůň");
    struct stat st {};
    ASSERT_EQ(stat(ini.path().c_str(), &st), 0);
    // 0044 selects the read bits of group and others. Either one is enough, since the umask
    // decides which are granted.
    EXPECT_NE(st.st_mode & 0044, 0u);  // readable by others as any new file, not 0600
}

TEST_F(Ini, BadInputLeavesTheFileAsItWas) {
    IniFile ini = sample();
    const std::string before = fptest::readFile(ini.path());
    // Each of these would read back as something else: a line break would start a new line and
    // here even a section, "=" would end the key early, and "]" would end the section name. The
    // checks have to come before the file is touched.
    EXPECT_THROW(ini.writeString("Database", "Key", "two\r\n[Lines]"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("Database", "a=b", "x"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("Data]base", "a", "x"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("Database", "", "x"), std::invalid_argument);
    // Windows-1250 has no Greek omega, so the conversion fails and nothing may be written.
    EXPECT_THROW(ini.writeString("Database", "Řecky", "Ω"), platform::text::TextError);
    EXPECT_EQ(fptest::readFile(ini.path()), before);

    // A byte without a mapping is named with the file, not read as something else.
    fptest::writeFile(dir_ / "bad.ini", "[A]\r\nk=\x81\r\n");
    // Built outside the try block because opening must not throw; the error is expected from the
    // read.
    const IniFile bad((dir_ / "bad.ini").string());
    try {
        bad.readString("A", "k");
        FAIL() << "no error";
    } catch (const platform::text::TextError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.ini"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("0x81"), std::string::npos) << e.what();
    }
}

TEST_F(Ini, AWriteIntoAnUnwritableFolderKeepsTheOldFile) {
    const stdfs::path folder = dir_ / "ro";
    stdfs::create_directory(folder);
    fptest::writeFile(folder / "a.ini", platform::text::to1250(kSample));
    // Everyone may read and enter the folder but not write to it, so no temporary file can be
    // created beside a.ini.
    stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec |
                                   stdfs::perms::group_read | stdfs::perms::group_exec |
                                   stdfs::perms::others_read | stdfs::perms::others_exec);
    const std::string path = (folder / "a.ini").string();
    // Runs in a child without privileges because root would get past the permissions. The child
    // succeeds only if the write throws and the message names the file; a write that goes through
    // returns false.
    EXPECT_TRUE(fptest::inUnprivilegedChild([&] {
        IniFile ini(path);
        try {
            ini.writeString("Database", "Manager", "NE");
        } catch (const std::runtime_error& e) {
            return std::string(e.what()).find(path) != std::string::npos;
        }
        return false;
    }));
    EXPECT_EQ(platform::text::from1250(fptest::readFile(folder / "a.ini")), kSample);
    EXPECT_EQ(stdfs::directory_iterator(folder)->path().filename(), "a.ini");  // no leftovers
}

TEST_F(Ini, BareNamesLiveInTheWindowsDirectoryAndPathsAreMapped) {
    const stdfs::path windows = platform::SuiteSettings::current().windowsDir;
    fptest::writeFile(windows / "terferum.ini", "[Global]\r\nMin=5\r\n");
    // A name without a folder is looked up in the Windows directory, ignoring case, so path()
    // gives the spelling found on disk. "win.ini" does not exist there and keeps the spelling
    // given.
    const IniFile bare("TERFERUM.INI");
    EXPECT_EQ(bare.path(), windows / "terferum.ini");
    EXPECT_EQ(bare.readInteger("GLOBAL", "min", 0), 5);
    EXPECT_EQ(IniFile("win.ini").path(), windows / "win.ini");

    stdfs::create_directories(dir_ / "c" / "Rql");
    fptest::writeFile(dir_ / "c" / "Rql" / "Qdn.ini", "[DATABASE]\r\nDATA=x\r\n");
    // A full path goes through the drive table, and each part takes its spelling from disk: "RQL"
    // becomes "Rql" and "QDN.INI" becomes "Qdn.ini".
    const IniFile mapped("C:\\RQL\\QDN.INI");
    EXPECT_EQ(mapped.path(), dir_ / "c" / "Rql" / "Qdn.ini");
    EXPECT_EQ(mapped.readString("database", "data"), "x");
}

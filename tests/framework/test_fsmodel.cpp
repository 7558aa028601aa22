// The file system as elements: path parts, directory listings, attributes,
// renames and dates, drives of the drive map, source-unit files, file models.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "fixture.h"
#include "framework/E_files.h"
#include "framework/E_props.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "platform/fs/fs.h"
#include "platform/fs/settings.h"
#include "tests/support/support.h"

namespace stdfs = std::filesystem;

namespace {

class FileModel : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        savedSettings = platform::SuiteSettings::current();
        // Only the entry for X is replaced; other drives of the map stay, so a test cannot count
        // on an exact number of drives.
        platform::SuiteSettings::current().drives['X'] = dir.path();
    }
    void TearDown() override {
        // Restored while dir still exists, since members of the fixture are destroyed only after
        // TearDown.
        platform::SuiteSettings::current() = savedSettings;
        FrameworkTest::TearDown();
    }
    void touch(const std::string& name, const std::string& bytes = "x") { fptest::writeFile(dir / name, bytes); }
    // Keeps the order of the members, so comparing the result checks the sequence of a listing as
    // well as its content.
    static std::vector<std::string> names(TEntity* entity) {
        std::vector<std::string> out;
        for (TElement* e : entity->Members()) out.push_back(e->GetName());
        return out;
    }

    fptest::TempDir dir;
    platform::SuiteSettings savedSettings;
};

}  // namespace

TEST_F(FileModel, PathParts) {
    struct Case {
        const char* path;
        const char* name;
        const char* filePath;
        const char* ext;
    };
    // The extension is what follows the last dot, so "archive.tar.gz" gives "gz" and "bod." gives
    // nothing while its name keeps the dot. A bare name gets a single backslash as its path, and
    // forward slashes are kept as they are.
    const Case cases[] = {
        {"C:\\x\\a.txt", "a.txt", "C:\\x\\", "txt"},
        {"C:\\x\\readme", "readme", "C:\\x\\", ""},
        {"C:\\x\\archive.tar.gz", "archive.tar.gz", "C:\\x\\", "gz"},
        {"C:\\x\\bod.", "bod.", "C:\\x\\", ""},
        {"a.txt", "a.txt", "\\", "txt"},
        {"/srv/mapy/P0110.DBF", "P0110.DBF", "/srv/mapy/", "DBF"},
    };
    for (const Case& c : cases) {
        TFileElement f;
        f.SetFileName(c.path);
        EXPECT_EQ(f.GetName(), c.name) << c.path;
        EXPECT_EQ(f.GetFilePath(), c.filePath) << c.path;
        EXPECT_EQ(f.GetFileExt(), c.ext) << c.path;
    }
}

TEST_F(FileModel, ADirectoryListsItsWholeTree) {
    touch("a.VLM");
    touch("b.vlm");
    touch("c.txt", "12345");
    touch(".skryty");
    stdfs::create_directories(dir / "sub" / "hloubka");
    touch("sub/d.txt");
    touch("sub/hloubka/e.txt");
    // The link points at the root of the listing, so a walk that followed it would go round
    // without end.
    stdfs::create_directory_symlink(dir.path(), dir / "sub" / "zpet");  // a link back up

    TDirectoryElement root;
    root.SetFileName("X:\\");
    EXPECT_EQ(names(&root), (std::vector<std::string>{".skryty", "a.VLM", "b.vlm", "c.txt", "sub"}));
    // The class is chosen by the extension with its letter case: a.VLM becomes a unit element,
    // b.vlm a plain file element.
    EXPECT_EQ(root.Member(1)->ClassName(), "TVelmarUnitElement");
    EXPECT_EQ(root.Member(2)->ClassName(), "TFileElement");
    auto* c = dynamic_cast<TFileElement*>(root.Member(3));
    EXPECT_EQ(c->GetFileName(), "X:\\c.txt");
    EXPECT_EQ(c->GetFileSize(), 5);
    EXPECT_TRUE(c->GetExists());
    EXPECT_FALSE(c->GetAttrDirectory());
    // The file is hidden because its name starts with a dot; nothing else was set on it.
    EXPECT_TRUE(dynamic_cast<TFileElement*>(root.Member(0))->GetAttrHidden());
    auto* sub = dynamic_cast<TDirectoryElement*>(root.Member(4));
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->GetAttrDirectory());
    // GetExists is false here although the folder is on the disk, so it cannot be used to test for
    // a directory.
    EXPECT_FALSE(sub->GetExists());
    EXPECT_EQ(names(sub), (std::vector<std::string>{"d.txt", "hloubka", "zpet"}));
    EXPECT_EQ(names(static_cast<TEntity*>(sub->Member(1))), (std::vector<std::string>{"e.txt"}));
    // The link itself does appear as a member, but with no members of its own.
    EXPECT_EQ(static_cast<TEntity*>(sub->Member(2))->GetCount(), 0);  // the link back is not listed again

    // A member of a listed directory ignores a new path.
    sub->SetFileName("X:\\jinam");
    EXPECT_EQ(sub->GetFileName(), "X:\\sub");
    // The same path in other letter case does not list again.
    touch("f.txt");
    root.SetFileName("x:\\");
    // Still five although f.txt is now on the disk: a path equal but for letter case counts as no
    // change.
    EXPECT_EQ(root.GetCount(), 5);
    root.SetFileName(dir.path().string());
    // The host path names the same folder with a different text, so this time the folder is listed
    // and f.txt is the sixth member.
    EXPECT_EQ(root.GetCount(), 6);
    EXPECT_EQ(dynamic_cast<TFileElement*>(root.Member(4))->GetFileName(), dir.path().string() + "/f.txt");

    // Only directories.
    TDirectoryElement dirs;
    // Must be set before the path, because SetFileName does the listing at once.
    dirs.DirOnly = true;
    stdfs::create_directory(dir / "sub2");
    dirs.SetFileName("X:\\");
    EXPECT_EQ(names(&dirs), (std::vector<std::string>{"sub", "sub2"}));
    // The setting passes down to the listed folders, which is why d.txt is missing from the
    // members of sub below.
    EXPECT_TRUE(dynamic_cast<TDirectoryElement*>(dirs.Member(0))->DirOnly);
    EXPECT_EQ(names(static_cast<TEntity*>(dirs.Member(0))), (std::vector<std::string>{"hloubka", "zpet"}));

    // A path that does not exist lists nothing.
    TDirectoryElement none;
    none.SetFileName("X:\\nic");
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(FileModel, AttributesMapToPermissionsOrAreRefused) {
    touch("a.txt");
    TFileElement f;
    f.SetFileName("X:\\a.txt");
    f.SetReadInfo(true);
    EXPECT_FALSE(f.GetAttrReadOnly());
    EXPECT_FALSE(f.GetAttrArchive());
    EXPECT_FALSE(f.GetAttrSysFile());
    EXPECT_EQ(f.GetAttributes(), 0);

    f.SetAttrReadOnly(true);
    struct stat st {};
    // Asks the system directly, so the check does not depend on what the element remembers. The
    // mask 0222 covers the write bits of owner, group and others, and none may remain.
    ASSERT_EQ(::stat((dir / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    f.SetReadInfo(true);
    EXPECT_TRUE(f.GetAttrReadOnly());
    EXPECT_EQ(f.GetPropertyValue("AttrReadOnly"), "True");
    f.SetAttributes(0);
    ASSERT_EQ(::stat((dir / "a.txt").c_str(), &st), 0);
    // Clearing the attributes has to bring back at least the owner's write bit; the bits of group
    // and others are left open.
    EXPECT_NE(st.st_mode & 0200, 0u);

    // Attributes this system has no counterpart for are refused.
    EXPECT_THROW(f.SetAttrSysFile(true), fw::PropertyError);
    EXPECT_THROW(f.SetAttrArchive(true), fw::PropertyError);
    EXPECT_THROW(f.SetAttrHidden(true), fw::PropertyError);
    EXPECT_THROW(f.SetAttributes(fw::fileattr::Archive), fw::PropertyError);
    f.SetAttrSysFile(false);  // what it already is: nothing to do
    // Setting by name does not let the exception out: it returns false and shows a message
    // instead, unlike the direct setters above.
    EXPECT_FALSE(f.SetPropertyValue("AttrSysFile", "True"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Error filling property AttrSysFile by string True"}));
    // Only the wording is checked here; that the same call throws was established above.
    try {
        f.SetAttrArchive(true);
    } catch (const fw::PropertyError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Atribut archivovat (Archive) souboru X:\\a.txt nemá na tomto systému obdobu a nelze jej nastavit.");
    }
}

TEST_F(FileModel, RenamesAndDates) {
    touch("a.txt");
    touch("b.txt");
    TFileElement f;
    f.SetFileName("X:\\a.txt");
    // Renames the file on the disk, and the element's path follows it.
    f.SetName("c.txt");
    EXPECT_EQ(f.GetFileName(), "X:\\c.txt");
    EXPECT_TRUE(stdfs::exists(dir / "c.txt"));
    EXPECT_FALSE(stdfs::exists(dir / "a.txt"));
    // Never over another file, never out of the folder.
    f.SetName("b.txt");
    f.SetName("..\\c.txt");
    f.SetName("");
    // A refused name raises nothing, so a caller learns of it only from the unchanged path. The
    // empty name is refused in the same way.
    EXPECT_EQ(f.GetFileName(), "X:\\c.txt");
    EXPECT_EQ(fptest::readFile(dir / "b.txt"), "x");
    f.SetFileExt("dbf");
    EXPECT_EQ(f.GetFileName(), "X:\\c.dbf");
    // The dot is optional: "dbf" and ".txt" both work, and the second does not give "c..txt".
    f.SetFileExt(".txt");
    EXPECT_EQ(f.GetFileName(), "X:\\c.txt");

    f.SetFileTimeString("5.3.2024 10:20:30");
    EXPECT_EQ(f.GetFileTimeString(), "5.3.2024 10:20:30");
    // Reads the time back from the file itself, which shows that the setter changed the disk and
    // not just the element.
    const auto written = platform::fs::toDateTime(*platform::fs::fileTime(dir / "c.txt"));
    EXPECT_EQ(platform::text::dateTimeToText(written), "5.3.2024 10:20:30");
    // Text that is no date, and a date with hour 25, both leave the earlier time in place without
    // an exception.
    f.SetFileTimeString("nesmysl");
    f.SetFileTimeString("5.3.2024 25:00");
    EXPECT_EQ(f.GetFileTimeString(), "5.3.2024 10:20:30");
    f.SetReadInfo(true);
    EXPECT_EQ(f.GetFileTimeString(), "5.3.2024 10:20:30");
    EXPECT_EQ(f.SearchRec().Name, "c.txt");
}

TEST_F(FileModel, DrivesOfTheDriveMap) {
    // This folder is never created, so Y stands for a mapped drive whose target is missing. It is
    // still listed, under the name "Y not found " with its trailing space.
    platform::SuiteSettings::current().drives['Y'] = dir / "chybi";
    touch("a.txt");
    TLocalComputerElement computer;
    // A lower bound, because the map may hold drives besides X and Y.
    ASSERT_GE(computer.GetCount(), 2);
    TLogicalDriveElement* x = nullptr;
    for (TElement* e : computer.Members())
        if (static_cast<TLogicalDriveElement*>(e)->RootName == 'X') x = static_cast<TLogicalDriveElement*>(e);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->GetName(), "X HD");
    EXPECT_NE(computer.FindByName("Y not found "), nullptr);
    // A drive starts without members and lists its folder only when made active; switching it off
    // empties it again.
    EXPECT_EQ(x->GetCount(), 0);
    x->SetActive(true);
    EXPECT_EQ(names(x), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(x->GetName(), "X HD");
    x->SetActive(false);
    EXPECT_EQ(x->GetCount(), 0);
    x->SetActive(true);  // lists again
    EXPECT_EQ(x->GetCount(), 1);
}

namespace {
// Its load throws, which lets the test below see that SetFileName catches the exception and turns
// it into error 13.
class TFailingEntity : public TFileBasedEntity {
    FP_CLASS(TFailingEntity, TFileBasedEntity)
public:
    void LoadFromFile(const std::string&) override { throw std::runtime_error("nejde"); }
};
}  // namespace
FP_DEFINE_CLASS(TFailingEntity)

TEST_F(FileModel, UnitsFileModelsAndFileBasedEntities) {
    // The byte 0xED is í in Windows-1250; the property gives it back as UTF-8. Topic is read from
    // the file and later ignores an attempt to set it, and Admin, which has no line here, reads as
    // empty.
    fptest::writeFile(dir / "jednotka.VLM", "[Unit_Description]\r\nDescription=Lesn\xed celek\r\nTopic=LHP\r\n");
    TVelmarUnitElement unit;
    unit.SetFileName("X:\\jednotka.VLM");
    EXPECT_EQ(unit.GetPropertyValue("Description"), "Lesní celek");
    EXPECT_EQ(unit.GetPropertyValue("Topic"), "LHP");
    EXPECT_EQ(unit.GetPropertyValue("Admin"), "");
    unit.SetPropertyValue("Topic", "jiny");
    EXPECT_EQ(unit.GetPropertyValue("Topic"), "LHP");

    TVelmarUnits units;
    fw::ModelWriter writer;
    writer.Write(&units);
    EXPECT_TRUE(writer.Messages().empty());  // the catalogue's lists are its members, not stored values
    EXPECT_EQ(units.Units()->GetName(), "Units");
    EXPECT_EQ(units.TechTopics()->GetName(), "Tech topics");
    // Repeated calls return the same list and add no member, so the count below stays at two.
    EXPECT_EQ(units.Units(), units.Units());
    EXPECT_EQ(units.GetCount(), 2);

    TFilePathModel model;
    model.SetFileName("C:\\data\\zdroj.vmr");
    EXPECT_EQ(model.GetPath(), "C:\\data\\");
    // Only the folder part changes; the missing backslash is added before the kept name zdroj.vmr.
    model.SetPath("D:\\jinde");
    EXPECT_EQ(model.GetFileName(), "D:\\jinde\\zdroj.vmr");

    TFileBasedEntity entity;
    entity.SetFileName("");
    // The error code tells the cases apart: 11 for an empty name, 12 for a missing file, 13 for a
    // load that throws, and 0 for success, which also clears an earlier code.
    EXPECT_EQ(entity.Error, 11);
    entity.SetFileName("X:\\chybi.txt");
    EXPECT_EQ(entity.Error, 12);
    entity.SetFileName("X:\\jednotka.VLM");
    EXPECT_EQ(entity.Error, 0);
    TFailingEntity failing;
    failing.SetFileName("X:\\jednotka.VLM");
    EXPECT_EQ(failing.Error, 13);
}

TEST_F(FileModel, AStoredListingLoadsWithoutTouchingTheDisk) {
    touch("a.txt");
    stdfs::create_directory(dir / "sub");
    touch("sub/b.txt");
    TDirectoryElement root;
    root.SetFileName("X:\\");
    const std::string bytes = fw::ModelWriter().Write(&root);

    // The files go away after the tree was written, so members found after loading can only come
    // from the stored bytes.
    stdfs::remove_all(dir / "sub");
    stdfs::remove(dir / "a.txt");
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(bytes));
    auto* loaded = dynamic_cast<TDirectoryElement*>(back.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFileName(), "");  // a directory's path would list it: not stored
    ASSERT_EQ(loaded->GetCount(), 2);
    auto* a = dynamic_cast<TFileElement*>(loaded->Member(0));
    EXPECT_EQ(a->GetFileName(), "X:\\a.txt");
    // The path was stored, but existence is answered from the disk, where the file is gone.
    EXPECT_FALSE(a->GetExists());
    EXPECT_EQ(static_cast<TEntity*>(loaded->Member(1))->GetCount(), 1);
    EXPECT_TRUE(reader.Messages().empty());
}

// A file that holds values of properties this system does not store (another
// writer stored them) loads without renaming, re-dating or re-protecting
// files, or listing folders: such values are read and dropped.
TEST_F(FileModel, ValuesOfPropertiesNotStoredAreNotSetOnLoad) {
    touch("a.txt");
    // Taken before the load, to show afterwards that the stored FileTime was not applied.
    const auto before = stdfs::last_write_time(dir / "a.txt");
    auto b = [](std::initializer_list<int> bytes) {
        std::string out;
        for (int v : bytes) out.push_back(static_cast<char>(v));
        return out;
    };
    // A text is tag 6, one length byte and the characters, so it suits texts of up to 255 bytes
    // only; i8 below writes tag 2 and one signed byte.
    auto s = [&b](std::string_view text) { return b({6, static_cast<int>(text.size())}) + std::string(text); };
    auto i8 = [&b](int v) { return b({2, v & 0xFF}); };
    const std::string begin = b({1}), end = b({0});
    // Two class definitions, marked by -1, each precede a record of their class. A record holds
    // its class number, element number, pairs of property index and value, and then its members.
    // 30000 is 0x7530 and is stored as 0x30, 0x75. Each value would leave a trace if set: a new
    // date, a read-only file, a.bak, or a listing of X. The directory comes last and names element
    // 0 as its member.
    const std::string file =
        "VMR0" + s("Quellan") + s("2000.01 ") + s("No comment") + begin +  //
        i8(-1) + s("TFileElement") + i8(0) + begin + s("FileName") + i8(10) + s("FileTime") + i8(4) +
        s("AttrReadOnly") + i8(3) + s("FileExt") + i8(10) + end +  //
        i8(0) + i8(0) + begin + i8(0) + s("X:\\a.txt") + i8(1) + b({3, 30000 & 0xFF, 30000 >> 8}) + i8(2) + i8(1) +
        i8(3) + s("bak") + end + i8(0) +
        i8(-1) + s("TDirectoryElement") + i8(1) + begin + s("FileName") + i8(10) + end +  //
        i8(1) + i8(1) + begin + i8(0) + s("X:\\") + end + i8(1) + begin + i8(0) + end + end;
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(file));
    auto* loaded = dynamic_cast<TDirectoryElement*>(back.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFileName(), "");
    ASSERT_EQ(loaded->GetCount(), 1);  // the stored member only, no listing
    EXPECT_EQ(dynamic_cast<TFileElement*>(loaded->Member(0))->GetFileName(), "X:\\a.txt");
    EXPECT_TRUE(stdfs::exists(dir / "a.txt"));
    EXPECT_FALSE(stdfs::exists(dir / "a.bak"));
    EXPECT_EQ(stdfs::last_write_time(dir / "a.txt"), before);
    EXPECT_NE(stdfs::status(dir / "a.txt").permissions() & stdfs::perms::owner_write, stdfs::perms::none);
}

/*
 * Exercises the environment helpers of the forest library: INI values, the probe for a writable
 * folder, the computer name, and error and progress output. The file tests work on real temporary
 * folders and look at what is left on disk, not only at the returned value. The output test swaps
 * in a scripted user interface, reads back what was shown, and removes its message handler and
 * backend at the end because both are installed outside the test's own objects.
 */
#include "forest/base/LesniProstredi.h"

#include "platform/fs/fs.h"
#include "platform/ui/scripted.h"
#include "tests/platform/unprivileged.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace forest;
namespace ui = platform::ui;

TEST(LesniProstredi, HodnotyIni) {
    fptest::TempDir dir;
    const std::string soubor = (dir / "qdn.ini").string();
    // Nothing has been written yet, so the default comes back; this check has to stay ahead of the
    // first write.
    EXPECT_EQ(CtiZIni(soubor, "DATABASE", "Data", "C:\\RQL\\DATA"), "C:\\RQL\\DATA");
    ZapisDoIni(soubor, "DATABASE", "Data", "D:\\lhp\\zdroj");
    ZapisDoIni(soubor, "DATABASE", "Popis", "Lesní hospodářský celek");
    // Section and key are matched without regard to case: stored as DATABASE and Data, found as
    // database and DATA. The empty default makes a miss visible.
    EXPECT_EQ(CtiZIni(soubor, "database", "DATA", ""), "D:\\lhp\\zdroj");
    EXPECT_EQ(CtiZIni(soubor, "DATABASE", "Popis", ""), "Lesní hospodářský celek");
    // Windows-1250 with CR LF on disk.
    EXPECT_EQ(fptest::readFile(dir / "qdn.ini"),
              "[DATABASE]\r\nData=D:\\lhp\\zdroj\r\nPopis=Lesn\xED hospod\xE1\xF8sk\xFD celek\r\n");
    // A file that cannot be written is an error of the caller.
    EXPECT_ANY_THROW(ZapisDoIni((dir / "chybi" / "x.ini").string(), "A", "B", "C"));
}

TEST(LesniProstredi, TestZapisuSlozky) {
    fptest::TempDir dir;
    const std::string slozka = dir.path().string() + "/";
    EXPECT_TRUE(LzeZapisovat(slozka));
    EXPECT_FALSE(std::filesystem::exists(dir / "testZapi.pok"));

    // A folder that does not exist: the write fails and nothing is left.
    EXPECT_FALSE(LzeZapisovat(slozka + "chybi/"));
    EXPECT_FALSE(std::filesystem::exists(dir / "chybi"));

    // A folder named like the test file is in the way: the write fails and
    // the folder stays as it was.
    std::filesystem::create_directory(dir / "jina");
    std::filesystem::create_directory(dir / "jina" / "testZapi.pok");
    fptest::writeFile(dir / "jina" / "testZapi.pok" / "obsah.txt", "x");
    EXPECT_FALSE(LzeZapisovat((dir / "jina").string() + "/"));
    EXPECT_TRUE(std::filesystem::exists(dir / "jina" / "testZapi.pok" / "obsah.txt"));
    std::vector<std::string> jmena;
    // The whole folder is listed so that a leftover under some other name would fail the test too.
    for (const auto& e : std::filesystem::directory_iterator(dir / "jina")) jmena.push_back(e.path().filename());
    EXPECT_EQ(jmena, std::vector<std::string>{"testZapi.pok"});
}

TEST(LesniProstredi, TestZapisuSlozkyJenProCteni) {
    fptest::TempDir dir;
    using std::filesystem::perms;
    // No write bit is set for anyone, while the read and execute bits for others still let a child
    // under another user look into the folder.
    std::filesystem::permissions(dir.path(),
                                 perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
    // Root writes anywhere: the test runs in a child that has given root up.
    const std::string slozka = dir.path().string() + "/";
    // The lambda negates the probe, so true here means that the child was refused.
    EXPECT_TRUE(fptest::inUnprivilegedChild([&] { return !LzeZapisovat(slozka); }));
    EXPECT_FALSE(std::filesystem::exists(dir / "testZapi.pok"));
}

TEST(LesniProstredi, JmenoPocitace) {
    EXPECT_FALSE(JmenoPocitace().empty());
    EXPECT_EQ(JmenoPocitace(), platform::fs::computerName());
}

TEST(LesniProstredi, ChybaPrubehAZvuk) {
    auto scripted = ui::installScripted();
    ZvukChyby();
    EXPECT_EQ(scripted->beeps(), 32);
    ChybovaZprava("Soubor \"lhc.db\" nejde otevřít.");
    // The reading rises from 32 to 64, so the error message makes its sound as well as showing the
    // text.
    EXPECT_EQ(scripted->beeps(), 64);
    ASSERT_EQ(scripted->shown().size(), 1u);
    EXPECT_EQ(scripted->shown()[0].text, "Soubor \"lhc.db\" nejde otevřít.");
    EXPECT_EQ(scripted->shown()[0].kind, ui::Kind::Error);

    struct Pole : TextovePole {
        std::string text;
        void zobrazText(std::string_view t) override { text = t; }
    } pole;
    struct Zprava : ui::Message {};
    int doruceno = 0;
    ui::setMessageHandler([&](std::unique_ptr<ui::Message>&) { return ++doruceno; });
    ui::post(std::make_unique<Zprava>());
    ZobrazPrubeh("Z lhp načítám oddělení 12", &pole);
    EXPECT_EQ(pole.text, "Z lhp načítám oddělení 12");
    EXPECT_EQ(doruceno, 1);  // pending messages ran
    ui::post(std::make_unique<Zprava>());
    // A null field is accepted: no text is displayed, but the waiting message is still delivered
    // and the count goes from 1 to 2.
    ZobrazPrubeh("bez pole", nullptr);
    EXPECT_EQ(doruceno, 2);
    // The handler holds a reference to the local doruceno, so it must be taken out before the test
    // returns.
    ui::setMessageHandler({});
    ui::installBackend(nullptr);
}

#include "forest/base/SouborModelu.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace forest;
namespace fs = std::filesystem;

TEST(Zalohy, JmenaZaloh) {
    struct P {
        const char* soubor;
        int cislo;
        const char* zaloha;
    };
    for (const P& p : std::vector<P>{{"C:\\x\\a.b.Vmr", 1, "C:\\x\\a.b1.Vmr"},
                                     {"C:\\x\\a.b.Vmr", 2, "C:\\x\\a.b2.Vmr"},
                                     {"D:\\data\\HsMrv", 1, "D:\\data\\HsMrv1"},
                                     {"D:\\data.v1\\HsMrv", 2, "D:\\data.v1\\HsMrv2"},
                                     {"/data.v1/HsMrv.Vmr", 10, "/data.v1/HsMrv10.Vmr"}})
        EXPECT_EQ(JmenoZalohy(p.soubor, p.cislo), p.zaloha) << p.soubor;
}

TEST(Zalohy, RotaceZalohANovySoubor) {
    fptest::TempDir dir;
    const fs::path soubor = dir / "a.b.Vmr";
    std::string krok;
    // A folder that does not exist is created; with no file nothing rotates.
    const fs::path hluboko = dir / "x" / "y" / "c.Vmr";
    detail::ZapisSeZalohami(hluboko, 2, "nový", krok);
    EXPECT_EQ(fptest::readFile(hluboko), "nový");
    EXPECT_FALSE(fs::exists(dir / "x" / "y" / "c1.Vmr"));

    fptest::writeFile(soubor, "v3");
    fptest::writeFile(dir / "a.b1.Vmr", "v2");
    fptest::writeFile(dir / "a.b2.Vmr", "v1");
    detail::ZapisSeZalohami(soubor, 2, "v4", krok);
    EXPECT_EQ(fptest::readFile(soubor), "v4");
    EXPECT_EQ(fptest::readFile(dir / "a.b1.Vmr"), "v3");
    EXPECT_EQ(fptest::readFile(dir / "a.b2.Vmr"), "v2");
    EXPECT_FALSE(fs::exists(dir / "a.b3.Vmr"));

    // Saving again does not tie the backup to the file that replaced it.
    detail::ZapisSeZalohami(soubor, 2, "v5", krok);
    EXPECT_EQ(fptest::readFile(soubor), "v5");
    EXPECT_EQ(fptest::readFile(dir / "a.b1.Vmr"), "v4");
    EXPECT_EQ(fptest::readFile(dir / "a.b2.Vmr"), "v3");

    // No backups: the file is replaced, the backups stay as they are.
    detail::ZapisSeZalohami(soubor, 0, "v6", krok);
    EXPECT_EQ(fptest::readFile(soubor), "v6");
    EXPECT_EQ(fptest::readFile(dir / "a.b1.Vmr"), "v4");

    // Nothing but the named files is left in the folder.
    int pocet = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) pocet += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(pocet, 3);
}

TEST(Zalohy, SelhaniPredRotaciNicNemeni) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "blok", "není složka");
    std::string krok;
    EXPECT_ANY_THROW(detail::ZapisSeZalohami(dir / "blok" / "a.Vmr", 2, "x", krok));
    EXPECT_EQ(krok, "1");
    EXPECT_EQ(fptest::readFile(dir / "blok"), "není složka");
}

/*
 * Checks the entries of the unit lists: properties whose text is computed from a stored value, a
 * raster colour that is normalised on writing, a rectangle created on first request, and settings
 * read from qdn.ini. Values are mostly written and read by property name, as a form or a file
 * would do it. The rectangle test also saves a set to a model file and loads it again, for which
 * the graphics and unit classes are registered first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "forest/base/SouborModelu.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/UnitRegistrace.h"
#include "graphics/Graphics.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

namespace {

using namespace forest;

TEST(SeznamyCelku, ComputedTextsOfAUnit) {
    TpolozkaSeznamuCelku p;
    struct {
        const char* zapsano;
        const char* precteno;
    } barvy[] = {{"Žlutá", "bílá"}, {"žlutá", "žlutá"}, {"zelená", "zelená"}, {"šedá", "šedá"}, {"modrá", "bílá"}};
    // One object is used for all rows, so "modrá" after "šedá" shows that an unknown colour
    // becomes "bílá" and does not keep the previous one. Case matters: "Žlutá" is unknown, "žlutá"
    // is not.
    for (const auto& b : barvy) {
        p.SetPropertyValue("ColorStr_SC", b.zapsano);
        EXPECT_EQ(p.GetPropertyValue("ColorStr_SC"), b.precteno) << b.zapsano;
    }
    // A colour number set directly, without a name to match, reads as "neznam".
    p.Barva = 0x123456;
    EXPECT_EQ(p.GetPropertyValue("ColorStr_SC"), "neznam");

    struct {
        const char* zapsano;
        TAnoNeRozhodniSeSam volba;
        const char* precteno;
    } volby[] = {{"TISKNOUT", Ano, "tisknout"}, {"NeTisknout", Ne, "netisknout"}, {"", RozhodniSeSam, "podle dat"},
                 {"tisk", RozhodniSeSam, "podle dat"}};
    // Here case is ignored, but the whole word is needed: "tisk" falls back to RozhodniSeSam just
    // as an empty text does.
    for (const auto& v : volby) {
        p.SetPropertyValue("VychDo40Str_SC", v.zapsano);
        p.SetPropertyValue("RamcSmerStr_SC", v.zapsano);
        p.SetPropertyValue("AdresaNeniSoucastiJmenaStr_SC", v.zapsano);
        EXPECT_EQ(p.VychDo40_SC, v.volba) << v.zapsano;
        EXPECT_EQ(p.RamcSmern_SC, v.volba) << v.zapsano;
        EXPECT_EQ(p.AdresaNeniSoucastiJmena_SC, v.volba) << v.zapsano;
        EXPECT_EQ(p.GetPropertyValue("VychDo40Str_SC"), v.precteno);
    }

    p.LHC_KOD_Sc = 515;
    EXPECT_EQ(p.GetPropertyValue("LHC_KOD_nebo_P0110_KOD_SC"), "515");
    // Once this code is set it takes precedence over LHC_KOD_Sc, which still holds 515.
    p.LHC_KOD_P0110_SC = 77;
    EXPECT_EQ(p.GetPropertyValue("LHC_KOD_nebo_P0110_KOD_SC"), "77");
}

TEST(SeznamyCelku, RasterColourGetsADollar) {
    TAdresarRastru r;
    // The dollar is added where it is missing, never doubled, and an empty colour stays empty.
    for (auto [zapsano, precteno] : {std::pair{"FF00FF", "$FF00FF"}, {"$FF00FF", "$FF00FF"}, {"", ""}}) {
        r.SetPropertyValue("BarvaRastru", zapsano);
        EXPECT_EQ(r.GetPropertyValue("BarvaRastru"), precteno);
    }
}

TEST(SeznamyCelku, RectangleIsMadeOnceAndStoredAsAMember) {
    graphics::registerGraphics();
    registerForestUnit();
    fptest::TempDir dir;
    const std::string soubor = (dir / "obdelniky.vmr").string();
    {
        TObdelnikyMN mnozina;
        mnozina.NovyPrvekVzdy("1");
        auto* o = dynamic_cast<TObdelniky*>(mnozina.AktualniPrvek());
        ASSERT_NE(o, nullptr);
        o->AdresarMapy1 = "C:\\MAPY";
        TRectEntity* r = o->GetRecEnti();
        // A second request returns the same rectangle, so the member count stays at one.
        EXPECT_EQ(o->GetRecEnti(), r);
        EXPECT_EQ(o->MemberCount(), 1u);
        r->SetMinX(10);
        r->SetMaxX(20);
        ASSERT_TRUE(UlozSouborModelu(&mnozina, soubor, 0));
    }
    std::unique_ptr<TElement> koren(NactiSouborModelu(soubor, true));
    auto* mnozina = dynamic_cast<TObdelnikyMN*>(koren.get());
    ASSERT_NE(mnozina, nullptr);
    ASSERT_EQ(mnozina->PocetPrvku(), 1);
    auto* o = dynamic_cast<TObdelniky*>(mnozina->Member(0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->AdresarMapy1, "C:\\MAPY");
    EXPECT_DOUBLE_EQ(o->GetRecEnti()->GetMaxX(), 20);
    // After loading, the request finds the stored rectangle among the members; making a new one
    // would give two.
    EXPECT_EQ(o->MemberCount(), 1u);
    UvolniStromPrvku(mnozina);
}

TEST(SeznamyCelku, UnitListKeepsItsOwnSwitchAndReadsQdnOnce) {
    auto ui = platform::ui::installScripted();
    fptest::TempDir program;
    NastavAdresarProgramu(program.path());
    fptest::writeFile(program / "qdn.ini", "[ProhledavaneDisky]\r\nC=ANO\r\nD=NE\r\n");
    TpolozkaSeznamuCelkuMN seznam;
    EXPECT_EQ(seznam.PredponaName, "POL_LHC");
    // The property name leads to KontrolovatSdileniSeznamu, not to the field that is spelled like
    // it, which must stay false.
    seznam.SetPropertyValue("KontrolovatSdileni", "True");
    EXPECT_TRUE(seznam.KontrolovatSdileniSeznamu);
    EXPECT_FALSE(seznam.KontrolovatSdileni);

    TLesniStringListElement* disky = seznam.ProhledavaneDisky();
    ASSERT_NE(disky->GetStringListElement(), nullptr);
    EXPECT_EQ(disky->GetStringListElement()->MemberCount(), 2u);
    EXPECT_EQ(seznam.ProhledavaneDisky(), disky);
    EXPECT_TRUE(ui->texts().empty());
    // The ini file has no such section. Asking twice must give one message, so the failed reading
    // is remembered as well.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(seznam.NacitaneFormaty()->GetStringListElement(), nullptr);
    ASSERT_EQ(ui->texts().size(), 1u);
    EXPECT_NE(ui->texts()[0].find("NacitaneFormaty"), std::string::npos);
    NastavAdresarProgramu({});
}

}  // namespace

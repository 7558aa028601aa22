// The five decision-table files of a management-set folder: written as the
// management-set editor writes them (model files with two backups), read into
// the code-list container in place of its sets.
#include "forest/base/LesCisVam.h"

#include "forest/base/SouborModelu.h"
#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace forest;
namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

// Returns 0 whatever it is asked, so that a result which consults this callback doesn't depend on
// other data.
int bezTezby(int, int, int) { return 0; }

// Every test gets its own temporary folder, which holds no tables until ulozTabulky is called.
class MrvSoubory : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        scripted_ = ui::installScripted();
        NastavProcentoObnovniTezby(&bezTezby);
    }
    void TearDown() override {
        // The callback is set through a free function and would outlast the fixture, so it is
        // cleared here.
        NastavProcentoObnovniTezby(nullptr);
        ui::installBackend(nullptr);
    }

    std::string slozka() const { return (dir_ / "MRV").string(); }
    // The messages are compared letter by letter and contain this path, so the backslash must
    // match the separator that the container uses when it builds the file names.
    std::string soubor(const char* jmeno) const { return slozka() + "\\" + jmeno; }

    // The tables of a small unit, saved as the management-set editor saves them.
    void ulozTabulky() {
        THospSoubMrvMN hs;
        hs.NovyPrvek("1");
        auto* r = dynamic_cast<THospSoubMrv*>(hs.AktualniPrvek());
        r->CisRad1 = 4;
        // The gaps between columns 0, 3 and 20 let a reader of the loaded table check the step
        // down to a filled column: column 5 must give "13".
        r->SetSlHospSoub(0, "1");
        r->SetSlHospSoub(3, "13");
        r->SetSlHospSoub(20, "45");

        TLesTypMrvMN lt;
        lt.NovyPrvek("1");
        auto* t = dynamic_cast<TLesTypMrv*>(lt.AktualniPrvek());
        t->SetSlLesTyp(3, "3K1");
        // Only the group is listed, so after loading "0X9" can be found in column 20 only through
        // its first two characters.
        t->SetSlLesTyp(20, "0X");

        TDrKtgMrvMN dk;
        // A new set has this switch on; storing false shows that the value really comes from the
        // file.
        dk.SetKTGaZvlStDohromady(false);
        dk.NovyPrvek("1");
        auto* d = dynamic_cast<TDrKtgMrv*>(dk.AktualniPrvek());
        d->CisRadku = 4;
        d->Ktg_ZvlSt = "10/32a:2";
        d->ZkrDrev = "SM,BK";
        d->NastavOchranu(TDrKtgMrv::EVL, "12/3");
        d->NastavOchranu(TDrKtgMrv::PO, "V");

        TSpecPodHSMrvMN sp;
        sp.NovyPrvek("1");
        auto* s = dynamic_cast<TSpecPodHSMrv*>(sp.AktualniPrvek());
        s->ZastoupHS = 40;
        s->PodminHS = "DR_ZKR = 'SM'";

        TCisHsMN kody;
        kody.NovyPrvek("13");
        auto* k = dynamic_cast<TCisHs*>(kody.AktualniPrvek());
        k->CISLO_HS = 13;
        k->NAZEV_HS = "kyselá stanoviště středních poloh";
        k->OBMYTI = 110;
        k->OBN_DOBA = 30;
        k->POC_PROR = 20;
        k->POC_PROB = 40;

        // The last argument is the number of backups to keep. A failed ASSERT leaves only this
        // helper, and the calling test would go on with whatever files were written by then.
        ASSERT_TRUE(UlozSouborModelu(&hs, soubor("HsMrv.Vmr"), 2));
        ASSERT_TRUE(UlozSouborModelu(&lt, soubor("LTMrv.Vmr"), 2));
        ASSERT_TRUE(UlozSouborModelu(&dk, soubor("DrKtgMrv.Vmr"), 2));
        ASSERT_TRUE(UlozSouborModelu(&sp, soubor("SpecPMrv.Vmr"), 2));
        ASSERT_TRUE(UlozSouborModelu(&kody, soubor("CisHsMrv.Vmr"), 2));
    }

    fptest::TempDir dir_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(MrvSoubory, TheFiveTablesReplaceTheContainersSets) {
    ulozTabulky();
    TCiselVamir c;
    // Weak references are taken before loading because they show whether the old set was
    // destroyed; comparing plain addresses could mislead if the memory were used again.
    fw::Weak<TLesniMnozina> stare = c.HospSoubMrvMN();
    fw::Weak<TLesniMnozina> probirky = c.ProbirkaMrvMN();
    c.NactiRozhodovaciTabulky(slozka(), true);
    EXPECT_TRUE(scripted_->texts().empty());

    // The old sets are gone, the thinning rows and the other sets stay, the
    // loaded sets are the container's last members in file order.
    EXPECT_TRUE(stare.dangling());
    EXPECT_EQ(probirky.get(), c.ProbirkaMrvMN());
    // Ten members stay and five are loaded. A larger count would mean that sets were added beside
    // the old ones, and the positions below rely on it.
    ASSERT_EQ(c.MemberCount(), 15u);
    EXPECT_EQ(c.Member(10), c.HospSoubMrvMN());
    EXPECT_EQ(c.Member(11), c.LesTypMrvMN());
    EXPECT_EQ(c.Member(12), c.DrKtgMrvMN());
    EXPECT_EQ(c.Member(13), c.SpecPodHSMrvMN());
    EXPECT_EQ(c.Member(14), c.CisHsMN());

    THospSoubMrvMN* hs = c.HospSoubMrvMN();
    ASSERT_NE(hs, nullptr);
    const int i = hs->RadekPodleCisla(4);
    // This must stop the test on failure, since Radek gives nullptr for -1 and is dereferenced
    // next.
    ASSERT_EQ(i, 0);
    EXPECT_EQ(hs->Radek(i)->HodnotaSloupce(5), "13");
    EXPECT_EQ(hs->Radek(i)->HodnotaSloupce(20), "45");
    // "3k1" is found as a whole type, "0X9" through its group.
    EXPECT_EQ(c.LesTypMrvMN()->SloupecLesnihoTypu("3k1"), 3);
    EXPECT_EQ(c.LesTypMrvMN()->SloupecLesnihoTypu("0X9"), 20);

    TDrKtgMrvMN* dk = c.DrKtgMrvMN();
    ASSERT_NE(dk, nullptr);
    EXPECT_FALSE(dk->GetKTGaZvlStDohromady());
    auto* d = dynamic_cast<TDrKtgMrv*>(dk->Member(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CisRadku, 4);
    EXPECT_EQ(d->Ktg_ZvlSt, "10/32a:2");
    EXPECT_EQ(d->Ochrana(TDrKtgMrv::EVL), "12/3");
    EXPECT_EQ(d->Ochrana(TDrKtgMrv::PO), "V");
    EXPECT_TRUE(d->ObsahujeDrevinu("BK", false));

    auto* s = dynamic_cast<TSpecPodHSMrv*>(c.SpecPodHSMrvMN()->Member(0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ZastoupHS, 40);
    EXPECT_EQ(s->PodminHS, "DR_ZKR = 'SM'");

    ASSERT_NE(c.CisHsMN(), nullptr);
    EXPECT_EQ(c.DoporucenyZasah(13, 45), "v10");
    auto* k = dynamic_cast<TCisHs*>(c.CisHsMN()->Member(0));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->NAZEV_HS, "kyselá stanoviště středních poloh");
    EXPECT_EQ(k->POC_OBNOVY(), 91);

    // Loading again replaces the loaded sets.
    fw::Weak<TLesniMnozina> nactene = c.DrKtgMrvMN();
    c.NactiRozhodovaciTabulky(slozka(), true);
    // The sets that came from files are destroyed like the original ones, and the count stays at
    // 15.
    EXPECT_TRUE(nactene.dangling());
    EXPECT_EQ(c.MemberCount(), 15u);
}

TEST_F(MrvSoubory, AMissingOrForeignFileLeavesItsSetEmpty) {
    ulozTabulky();
    // The three failures differ: one file is gone, one is readable but holds another kind of set,
    // and one can't be read at all.
    fs::remove(dir_ / "MRV" / "LTMrv.Vmr");
    // A file that holds another set.
    TOLHMN cizi;
    ASSERT_TRUE(UlozSouborModelu(&cizi, soubor("SpecPMrv.Vmr"), 0));
    fptest::writeFile(dir_ / "MRV" / "CisHsMrv.Vmr", "poškozený soubor");

    TCiselVamir c;
    c.NactiRozhodovaciTabulky(slozka(), true);
    // There is one message per failed file, in the order of loading, and a failure doesn't keep
    // the later files from being tried.
    EXPECT_EQ(scripted_->texts(),
              (std::vector<std::string>{"Soubor \"" + soubor("LTMrv.Vmr") + "\" neexistuje.",
                                        "Soubor \"" + soubor("SpecPMrv.Vmr") + "\" neobsahuje TSpecPodHSMrvMN.",
                                        "Soubor \"" + soubor("CisHsMrv.Vmr") + "\" nejde načíst jako Vmr."}));
    EXPECT_NE(c.HospSoubMrvMN(), nullptr);
    EXPECT_EQ(c.LesTypMrvMN(), nullptr);
    EXPECT_NE(c.DrKtgMrvMN(), nullptr);
    EXPECT_EQ(c.SpecPodHSMrvMN(), nullptr);
    EXPECT_EQ(c.CisHsMN(), nullptr);
    // A failed file costs the container its set, with no old one kept in its place: 10 untouched
    // members plus the 2 loaded ones.
    EXPECT_EQ(c.MemberCount(), 12u);
    // Without the code list the recommendation is this fixed text, so a caller has to tell it from
    // a real result.
    EXPECT_EQ(c.DoporucenyZasah(13, 45), "neni soubor");

    // Without the report flag a missing file is passed over silently.
    scripted_->clearShown();
    fs::remove_all(dir_ / "MRV");
    // The two sets loaded before are dropped as well, although no file replaces them, which leaves
    // the 10 other members.
    c.NactiRozhodovaciTabulky(slozka(), false);
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_EQ(c.HospSoubMrvMN(), nullptr);
    EXPECT_EQ(c.MemberCount(), 10u);
}

TEST_F(MrvSoubory, SelectableTextListsComeBackAsTheyWereSaved) {
    TPoznNmdDto p;
    // The list is already there as the second member of a new object, so the test fills it and
    // doesn't add one.
    auto* druhy = dynamic_cast<TVybTextMN*>(p.Member(1));
    ASSERT_NE(druhy, nullptr);
    druhy->NovyPrvek("a");
    dynamic_cast<TVybText*>(druhy->AktualniPrvek())->VybTxt = "mýtní úprava";
    ASSERT_TRUE(UlozSouborModelu(&p, soubor("Pozn.Vmr"), 0));

    // The caller owns the object that was read, hence the unique_ptr. The cast then checks that
    // the file gave back the same class.
    std::unique_ptr<TElement> nacteny(NactiSouborModelu(soubor("Pozn.Vmr"), true));
    auto* n = dynamic_cast<TPoznNmdDto*>(nacteny.get());
    ASSERT_NE(n, nullptr);
    // Reading has to fill the list that the object already has; adding a second one beside it
    // would raise the count.
    ASSERT_EQ(n->MemberCount(), 3u);
    auto* seznam = dynamic_cast<TVybTextMN*>(n->Member(1));
    ASSERT_NE(seznam, nullptr);
    ASSERT_EQ(seznam->MemberCount(), 1u);
    EXPECT_EQ(dynamic_cast<TVybText*>(seznam->Member(0))->VybTxt, "mýtní úprava");
}

TEST_F(MrvSoubory, TheContainerStoresItsFiveTablesWithTwoBackups) {
    ulozTabulky();
    TCiselVamir c;
    c.NactiRozhodovaciTabulky(slozka(), true);
    auto* d = dynamic_cast<TDrKtgMrv*>(c.DrKtgMrvMN()->Member(0));
    // Both values differ from those of the fixture, so the later reading can tell the new files
    // from the old ones.
    d->Ktg_ZvlSt = "21b:2,32a";
    dynamic_cast<TCisHs*>(c.CisHsMN()->Member(0))->OBMYTI = 120;
    // Saved twice more: the first saves of the fixture become the backups.
    ASSERT_TRUE(c.UlozRozhodovaciTabulky(slozka()));
    ASSERT_TRUE(c.UlozRozhodovaciTabulky(slozka()));
    // The backup number goes between the name and the extension, as in HsMrv1.Vmr. No third backup
    // may appear.
    for (const char* jmeno : {"HsMrv", "LTMrv", "DrKtgMrv", "SpecPMrv", "CisHsMrv"}) {
        EXPECT_TRUE(fs::exists(dir_ / "MRV" / (std::string(jmeno) + "1.Vmr"))) << jmeno;
        EXPECT_TRUE(fs::exists(dir_ / "MRV" / (std::string(jmeno) + "2.Vmr"))) << jmeno;
        EXPECT_FALSE(fs::exists(dir_ / "MRV" / (std::string(jmeno) + "3.Vmr"))) << jmeno;
    }

    // A fresh container has none of the changes in memory, so what it shows was read from disk.
    TCiselVamir znovu;
    znovu.NactiRozhodovaciTabulky(slozka(), true);
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_EQ(dynamic_cast<TDrKtgMrv*>(znovu.DrKtgMrvMN()->Member(0))->Ktg_ZvlSt, "21b:2,32a");
    EXPECT_EQ(dynamic_cast<TCisHs*>(znovu.CisHsMN()->Member(0))->OBMYTI, 120);
    EXPECT_EQ(znovu.LesTypMrvMN()->SloupecLesnihoTypu("3k1"), 3);

    // A set that is missing leaves its file alone.
    fs::remove(dir_ / "MRV" / "LTMrv.Vmr");
    TCiselVamir bezTypu;
    bezTypu.NactiRozhodovaciTabulky(slozka(), false);
    // The numbered backups of LTMrv still exist, yet the set stays null: loading doesn't fall back
    // on them.
    ASSERT_EQ(bezTypu.LesTypMrvMN(), nullptr);
    // A null set is skipped and doesn't count as a failure, so saving still returns true and no
    // empty file is made for it.
    EXPECT_TRUE(bezTypu.UlozRozhodovaciTabulky(slozka()));
    EXPECT_FALSE(fs::exists(dir_ / "MRV" / "LTMrv.Vmr"));
}

// The writers of the standard files: the data-file exporters over a plan
// tree in memory (head, pieces, rows, column choice, the blank species of a
// storey without species, zero shares evened out, blanked separators), the
// refusal of column lists, the row counts and the owner grouping of a
// compartment.
#include <gtest/gtest.h>

#include <memory>

#include "exchange/ExportyStandardu.h"
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniSeznamy.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/OperaceStandardu.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/E_type.h"
#include "framework/Framework.h"
#include "graphics/TextDevices.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

using namespace forest;

namespace {

// Each name gets the same value, so by default a list made here has all its columns switched on
// ("ANO"). The inner list is handed to the returned element. The caller owns that element and
// either adds it to the unit or holds it in a unique_ptr.
TLesniStringListElement* seznam(const std::vector<std::string>& jmena, const std::string& hodnota = "ANO") {
    auto* l = new TStringListElement;
    for (const std::string& j : jmena) l->AddNameValue(j, hodnota);
    auto* s = new TLesniStringListElement;
    s->SetStringListElement(l);
    return s;
}

// The shared tree is compartment 12, sub-compartment "a", stand 1, group 1 and two storeys: the
// first with the species SM, BK and JD, the second with none. PP.FST therefore gets four rows,
// three for the species and one with a blank species. The tree is built anew for each test, so a
// test may add stands or land rows without touching the counts of the others.
class Exporty : public testing::Test {
protected:
    void SetUp() override {
        scripted_ = platform::ui::installScripted();
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        registerForestModel();
        registerForestUnit();
        registerStandardy();
        registerExportyStandardu();
        celek_ = std::make_unique<TLesniCelek>();
        celek_->JakBylNacten = "Kev98-Paradox";
        TLHC* lhc = celek_->GetLHC();
        lhc->LHC_KOD = 4711;
        // The "@" is the value separator of the written files, put into the name on purpose: the
        // LHC file must show a blank in its place.
        lhc->LHC_NAZ = "Dvůr@Králové";
        lhc->ETAT_TO = 1200;
        lhc->MVYCH_DO40 = 12.345;
        // NovyPrvek adds an element and the plain accessor then returns the one just added. Each
        // accessor call therefore has to follow its own NovyPrvek, before a sibling is added.
        lhc->OddeleniMN()->NovyPrvek("12");
        odd_ = lhc->Oddeleni();
        odd_->SetODD(12);
        odd_->DilecMN()->NovyPrvek("a");
        odd_->Dilec()->SetDIL("a");
        odd_->Dilec()->PorostMN()->NovyPrvek("1");
        por_ = odd_->Dilec()->Porost();
        por_->SetPOR("1");
        por_->MAJ_KOD = 7;
        por_->MAJ_DRUH = 1;
        por_->PorostniSkupinaMN()->NovyPrvek("1");
        psk_ = por_->PorostniSkupina();
        psk_->SetPSK("1");
        psk_->SetPlocha(2.5);
        psk_->KU_KOD = 600001;
        psk_->EtazMN()->NovyPrvek("1");
        TEtaz* e1 = psk_->Etaz();
        e1->SetETAZ("1");
        e1->ETAZ_PP = 2.5;
        // Shares of 60, 0 and 40 are expected in the file as 59, 1 and 40: the zero is raised to 1
        // and the sum stays at 100.
        drevina(e1, "SM", 60);
        drevina(e1, "BK", 0);
        drevina(e1, "JD", 40);
        psk_->EtazMN()->NovyPrvek("2");
        TEtaz* e2 = psk_->Etaz();
        e2->SetETAZ("2");
        e2->ETAZ_PP = 0.5;
    }
    void TearDown() override {
        // The unit is destroyed while the scripted backend is still installed; the backend is
        // taken out last.
        celek_.reset();
        platform::ui::installBackend(nullptr);
    }

    void drevina(TEtaz* etaz, const std::string& zkratka, int zast) {
        etaz->DrevinaMN()->NovyPrvekVzdy(zkratka);
        etaz->Drevina()->SetDR_ZKR(zkratka);
        etaz->Drevina()->ZAST = zast;
    }
    // Puts the two column lists into the unit under the names the exporter looks up: the file's
    // own, such as "SeznamStandardPP_FST", and the export's common one.
    void vyber(const std::string& soubor, const std::vector<std::string>& sloupce,
               const std::vector<std::string>& exportni) {
        auto* s = seznam(sloupce);
        s->SetName("SeznamStandard" + soubor + "_FST");
        celek_->AddElement(s);
        // The common list is added once per test. In a test that calls this several times only the
        // first call's exportni counts, so that call has to name the columns of all the files
        // written later.
        if (!celek_->FindByName("SeznamExportStandard")) {
            auto* e = seznam(exportni);
            e->SetName("SeznamExportStandard");
            celek_->AddElement(e);
        }
    }
    // The file the exporter writes for the unit and the compartment.
    std::string exportuj(TExportStandardPP_FST* exporter, int pocet = -1) {
        const auto cesta = dir_.path() / "VYSTUP.FST";
        {
            // The inner block ends the exporter's life before the file is read back, so what is
            // read is the finished file. It also frees the exporter when Execute throws.
            std::unique_ptr<TExportStandardPP_FST> e(exporter);
            auto* device = new TTextFileDevice;
            device->SetFileName(cesta.string());
            e->SetDevice(device);
            // The row count stands in the head, ahead of the rows, so the caller has to give it
            // before anything is written. The LHC test leaves it at -1 and still gets a head that
            // declares one row.
            e->PocetRadkuHlavicky = pocet;
            e->SetInput(celek_.get());
            e->Execute();
            // The same exporter runs twice, first over the unit and then over the compartment. The
            // count taken below therefore covers both runs.
            e->SetInput(odd_);
            e->Execute();
            zapsano_ = e->ZapsanoRadku();
        }
        return fptest::readFile(cesta);
    }

    fptest::TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
    std::unique_ptr<TLesniCelek> celek_;
    TOddeleni* odd_ = nullptr;
    TPorost* por_ = nullptr;
    TPorostniSkupina* psk_ = nullptr;
    std::int32_t zapsano_ = 0;
};

// The expected text holds eleven columns and four rows. The storey number is padded to " 1 ",
// reals have two decimals, and the storey without species ends in an empty DR_ZKR and a ZAST of 0.
TEST_F(Exporty, PPRowsFromPiecesWithBlankSpeciesAndEvenedShares) {
    const std::vector<std::string> sloupce = {"LHC_KOD", "ODD", "DIL", "POR", "MAJ_KOD", "PSK", "PSK_P",
                                              "ETAZ",    "ETAZ_PP", "DR_ZKR", "ZAST"};
    // LHC_NAZ is in the export's list but not in the file's: neither head nor rows.
    std::vector<std::string> exportni = sloupce;
    exportni.push_back("LHC_NAZ");
    vyber("PP", sloupce, exportni);
    const std::string soubor = exportuj(new TExportStandardPP_FST, 4);
    EXPECT_EQ(soubor,
              "@\r\n&\r\n11\r\nLHC_KOD\r\nODD\r\nDIL\r\nPOR\r\nMAJ_KOD\r\nPSK\r\nPSK_P\r\nETAZ\r\nETAZ_PP\r\n"
              "DR_ZKR\r\nZAST\r\n4\r\n"
              "4711@12@a@1@7@1@2.50@ 1 @2.50@SM@59\r\n"
              "4711@12@a@1@7@1@2.50@ 1 @2.50@BK@1\r\n"
              "4711@12@a@1@7@1@2.50@ 1 @2.50@JD@40\r\n"
              "4711@12@a@1@7@1@2.50@ 2 @0.50@@0\r\n");
    EXPECT_EQ(zapsano_, 4);
    EXPECT_EQ(PocetRadkuPP(*odd_), 4);
    // The export's list is marked for this file.
    auto* exp = dynamic_cast<TLesniStringListElement*>(celek_->FindByName("SeznamExportStandard"));
    // The list was made with "ANO" throughout. The export has turned LHC_NAZ to "NE" because the
    // file's own list lacks it, while the columns found in both lists keep their "ANO".
    EXPECT_EQ(exp->GetStringListElement()->ValueByName("LHC_NAZ"), "NE");
    EXPECT_EQ(exp->GetStringListElement()->ValueByName("ZAST"), "ANO");
}

// No species column is chosen here, so the species piece of the row is empty and the separator
// after ETAZ stays at the end of the line. The data-file reader accepts such a trailing separator.
TEST_F(Exporty, RowEndsWithTheSeparatorOfTheLastNonEmptyPieceAndStandTextWhenChosen) {
    por_->SetPOR_TEXT_Vse("Buk@jedle");
    vyber("PP", {"ODD", "POR", "POR_TEXT", "ETAZ"}, {"ODD", "POR", "POR_TEXT", "ETAZ"});
    const std::string soubor = exportuj(new TExportStandardPP_FST, 4);
    EXPECT_NE(soubor.find("\r\n12@1@Buk jedle@ 1 @\r\n"), std::string::npos) << soubor;
    EXPECT_NE(soubor.find("\r\n12@1@Buk jedle@ 2 @\r\n"), std::string::npos) << soubor;
}

TEST_F(Exporty, StoredColumnsKeepAmpersandAnd852ColumnsBlankItAndTreeVolumeIsTheSpeciesOwn) {
    // SDR_POR and POR_TEXT are treated differently. "a&b@c" becomes "a&b c", losing only the "@",
    // while "Buk&jedle č." loses its "&" as well and is written in code page 852.
    por_->SDR_POR = "a&b@c";
    por_->SetPOR_TEXT_Vse("Buk&jedle č.");
    TEtaz* e1 = nullptr;
    // The members are elements of a general type, so the cast picks out the storeys, and the first
    // one found is the storey with the three species.
    for (TElement* clen : psk_->EtazMN()->Members())
        if (auto* e = dynamic_cast<TEtaz*>(clen); e && !e1) e1 = e;
    ASSERT_NE(e1, nullptr);
    struct Mereni {
        int d, h;
    };
    // Diameter and height for SM, BK and JD in turn. The 6 given to BK lies below the least
    // diameter that has a volume, so its row must show 0.00 beside two real volumes.
    const Mereni mereni[] = {{30, 25}, {6, 20}, {24, 31}};
    int i = 0;
    std::vector<std::string> hmoty;
    for (TElement* clen : e1->DrevinaMN()->Members())
        if (auto* dr = dynamic_cast<TDrevina*>(clen)) {
            dr->TLOUSTKA = mereni[i % 3].d;
            dr->VYSKA = mereni[i % 3].h;
            ++i;
            // The expected volume is asked from the species itself and formatted by the writers'
            // own rule. The test thus holds the exporter to each species' own value and not to
            // fixed numbers of the volume calculation.
            hmoty.push_back(RealDoStandardu(dr->HMOT(), 6));
        }
    ASSERT_EQ(hmoty.size(), 3u);
    EXPECT_NE(hmoty[0], "0.00");
    EXPECT_EQ(hmoty[1], "0.00");  // below the least diameter
    vyber("PP", {"POR", "SDR_POR", "POR_TEXT", "ETAZ", "DR_ZKR", "HMOT"},
          {"POR", "SDR_POR", "POR_TEXT", "ETAZ", "DR_ZKR", "HMOT"});
    const std::string soubor = exportuj(new TExportStandardPP_FST, 4);
    const std::string stand = "1@a&b c@" + DoStandardu852("Buk jedle č.") + "@";
    EXPECT_NE(soubor.find(stand + " 1 @SM@" + hmoty[0] + "\r\n"), std::string::npos) << soubor;
    EXPECT_NE(soubor.find(stand + " 1 @BK@" + hmoty[1] + "\r\n"), std::string::npos) << soubor;
    EXPECT_NE(soubor.find(stand + " 1 @JD@" + hmoty[2] + "\r\n"), std::string::npos) << soubor;
    // The storey without species has no volume to ask for and is written with an empty species and
    // 0.00.
    EXPECT_NE(soubor.find(stand + " 2 @@0.00\r\n"), std::string::npos) << soubor;
}

// MVYCH_DO40 of 12.345 is rounded to 12.35, while ETAT_TO is a whole number and gets no decimals.
// ZapsanoRadku stays at 0, so the one row of the unit is not counted there.
TEST_F(Exporty, LHCFileHasOneRowOfUnitValuesWithSeparatorsBlanked) {
    vyber("LHC", {"LHC_KOD", "LHC_NAZ", "ETAT_TO", "MVYCH_DO40"}, {"LHC_KOD", "LHC_NAZ", "ETAT_TO", "MVYCH_DO40"});
    const std::string soubor = exportuj(new TExportStandardLHC_FST);
    EXPECT_EQ(soubor, "@\r\n&\r\n4\r\nLHC_KOD\r\nLHC_NAZ\r\nETAT_TO\r\nMVYCH_DO40\r\n1\r\n4711@" +
                          DoStandardu852("Dvůr Králové") + "@1200@12.35\r\n");
    EXPECT_EQ(zapsano_, 0);
}

TEST_F(Exporty, ParcelPartsOfEveryStandGroupAndLandRow) {
    por_->BezlesiMN()->NovyPrvek("1");
    por_->Bezlesi()->SetBZL(1);
    por_->Bezlesi()->SetPlocha(0.3);
    por_->JinyPozemekMN()->NovyPrvek("4");
    por_->JinyPozemek()->SetJP(4);
    psk_->CastParcelyMN()->NovyPrvek("1");
    psk_->CastParcelyMN()->CastParcely()->PAR_CIS = "12@3";
    psk_->CastParcelyMN()->NovyPrvek("2");
    psk_->CastParcelyMN()->CastParcely()->PAR_CIS = "13";
    EXPECT_EQ(PocetRadkuCPP(*odd_), 2);
    // The non-stocked area has no parcel part and still counts as one CPB row; the file below
    // shows it with an empty PAR_CIS at the end. The other-land row is counted for CPJ in the same
    // way.
    EXPECT_EQ(PocetRadkuCPB(*odd_), 1);
    EXPECT_EQ(PocetRadkuCPJ(*odd_), 1);
    EXPECT_EQ(PocetRadkuBZL(*odd_), 1);
    EXPECT_EQ(PocetRadkuJP(*odd_), 1);
    EXPECT_EQ(PocetRadkuOST(*odd_), 0);

    // The second list also names BZL, BZL_P and JP, which CPP.FST does not use: it serves the
    // later exports of this test, whose own second list is passed empty.
    vyber("CPP", {"ODD", "PSK", "PAR_CIS"}, {"ODD", "PSK", "PAR_CIS", "BZL", "BZL_P", "JP"});
    EXPECT_EQ(exportuj(new TExportStandardCPP_FST, 2),
              "@\r\n&\r\n3\r\nODD\r\nPSK\r\nPAR_CIS\r\n2\r\n12@1@12 3\r\n12@1@13\r\n");
    vyber("CPB", {"ODD", "BZL", "BZL_P", "PAR_CIS"}, {});
    EXPECT_EQ(exportuj(new TExportStandardCPB_FST, 1),
              "@\r\n&\r\n4\r\nODD\r\nBZL\r\nBZL_P\r\nPAR_CIS\r\n1\r\n12@1@0.30@\r\n");
    vyber("BZL", {"ODD", "BZL", "BZL_P"}, {});
    EXPECT_EQ(exportuj(new TExportStandardBZL_FST, 1), "@\r\n&\r\n3\r\nODD\r\nBZL\r\nBZL_P\r\n1\r\n12@1@0.30\r\n");
    vyber("JP", {"ODD", "JP"}, {});
    EXPECT_EQ(exportuj(new TExportStandardJP_FST, 1), "@\r\n&\r\n2\r\nODD\r\nJP\r\n1\r\n12@4\r\n");
}

TEST_F(Exporty, LandRowsCarryTheirOwnSubCompartmentAndStandPastStandsWithoutRows) {
    // Stand 1 of sub-compartment "a" has no non-stocked area, stand 2 has;
    // sub-compartment "b" has one stand with one.
    auto bezlesi = [](TPorost* p, int bzl) {
        p->BezlesiMN()->NovyPrvek(std::to_string(bzl));
        p->Bezlesi()->SetBZL(bzl);
    };
    // The compartment now holds stands 1 and 2 in "a" and stand 3 in "b". Stand 1 gives no row, so
    // the first row must already name stand 2, and the last must have moved on to "b".
    TPorostMN* porosty = odd_->Dilec()->PorostMN();
    porosty->NovyPrvek("2");
    porosty->Porost()->SetPOR("2");
    bezlesi(porosty->Porost(), 5);
    odd_->DilecMN()->NovyPrvek("b");
    odd_->Dilec()->SetDIL("b");
    odd_->Dilec()->PorostMN()->NovyPrvek("3");
    odd_->Dilec()->Porost()->SetPOR("3");
    bezlesi(odd_->Dilec()->Porost(), 6);
    vyber("BZL", {"ODD", "DIL", "POR", "BZL"}, {"ODD", "DIL", "POR", "BZL"});
    EXPECT_EQ(exportuj(new TExportStandardBZL_FST, 2),
              "@\r\n&\r\n4\r\nODD\r\nDIL\r\nPOR\r\nBZL\r\n2\r\n12@a@2@5\r\n12@b@3@6\r\n");
}

TEST_F(Exporty, ColumnListsOutOfOrderOrUnknownAreRefused) {
    struct Pripad {
        std::vector<std::string> sloupce;
        const char* chyba;
    };
    // Names are compared without regard to case, so "odd" repeats "ODD". An empty list is reported
    // as a missing file or section.
    const Pripad pripady[] = {
        {{"ODD", "DIL", "NECO"}, "sloupec \"NECO\" soubor PP.FST nezná"},
        {{"ODD", "ETAZ", "PSK"}, "sloupec \"PSK\" je uveden dvakrát nebo mimo pořadí"},
        {{"ODD", "odd"}, "sloupec \"odd\" je uveden dvakrát"},
        {{}, "Chybí soubor \"kev.ini\" nebo v něm sekce \"PolozkyStandarduPP_FST\"."},
    };
    for (const Pripad& p : pripady) {
        std::unique_ptr<TLesniStringListElement> s(seznam(p.sloupce));
        try {
            ZkontrolujSeznamSloupcu(SouborStandardu::PP, s->GetStringListElement(), "kev.ini");
            ADD_FAILURE() << p.chyba;
        } catch (const ChybaExportuStandardu& e) {
            EXPECT_NE(std::string(e.what()).find(p.chyba), std::string::npos) << e.what();
        }
    }
    // The complete list in its defined order is the counterpart that must pass.
    std::unique_ptr<TLesniStringListElement> cely(seznam(SloupceSouboruStandardu(SouborStandardu::PP)));
    EXPECT_NO_THROW(ZkontrolujSeznamSloupcu(SouborStandardu::PP, cely->GetStringListElement(), "kev.ini"));

    // The exporter refuses before writing anything.
    vyber("PP", {"ODD", "ETAZ", "PSK"}, {"ODD"});
    EXPECT_THROW(exportuj(new TExportStandardPP_FST, 1), ChybaExportuStandardu);
    EXPECT_EQ(fptest::readFile(dir_.path() / "VYSTUP.FST"), "");
}

// Both stands have owner kind 1 and cadastre 600001 and differ in the owner code alone, 7 and 8,
// so two result rows are due.
TEST_F(Exporty, OwnerGroupingByOwnerKindAndCadastre) {
    odd_->Dilec()->PorostMN()->NovyPrvek("2");
    TPorost* druhy = odd_->Dilec()->Porost();
    druhy->SetPOR("2");
    druhy->MAJ_KOD = 8;
    druhy->MAJ_DRUH = 1;
    druhy->PorostniSkupinaMN()->NovyPrvek("1");
    druhy->PorostniSkupina()->SetPSK("1");
    druhy->PorostniSkupina()->KU_KOD = 600001;
    TOwnerEntity kat("KatDleMaj");
    ZaradDleMajitele(kat, *odd_);
    std::vector<std::string> prvni;
    for (TElement* m : kat.Members()) prvni.push_back(m->GetName());
    // The first level holds a member "___" beside the two owner codes, yet MajiteleKatastru
    // returns no row for it: three members, two rows.
    EXPECT_EQ(prvni, (std::vector<std::string>{"___", "7", "8"}));
    const std::vector<MajitelKatastru> radky = MajiteleKatastru(kat);
    ASSERT_EQ(radky.size(), 2u);
    EXPECT_EQ(radky[0].majKod, "7");
    EXPECT_EQ(radky[0].majDruh, "1");
    EXPECT_EQ(radky[0].kuKod, "600001");
    EXPECT_EQ(radky[1].majKod, "8");
}

}  // namespace

namespace {

// Ties the kev.ini in the program folder to the column tables in the code. A column added, renamed
// or moved on one side only fails here, with the file's short name in the message.
TEST_F(Exporty, ShippedColumnChoiceListsEveryColumnOfEachFileInOrder) {
    const std::string ini = (std::filesystem::path(FP_BIN_DIR) / "kev.ini").string();
    for (SouborStandardu s : {SouborStandardu::PP, SouborStandardu::LHC, SouborStandardu::BZL, SouborStandardu::JP,
                              SouborStandardu::OST, SouborStandardu::CPP, SouborStandardu::CPB, SouborStandardu::CPJ}) {
        std::unique_ptr<TLesniStringListElement> l(
            VytvorSeznamZIni(ini, "PolozkyStandardu" + std::string(ZkratkaSouboru(s)) + "_FST"));
        TStringListElement* seznam = l->GetStringListElement();
        ASSERT_NE(seznam, nullptr) << ZkratkaSouboru(s);
        std::vector<std::string> jmena;
        for (int i = 0; i < seznam->GetCount(); ++i) jmena.push_back(seznam->GetNameAt(i));
        EXPECT_EQ(jmena, SloupceSouboruStandardu(s)) << ZkratkaSouboru(s);
    }
}

}  // namespace

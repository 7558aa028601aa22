// Import of a national forest-data XML file into a generation-98 data set:
// the check before anything changes, the builders and their extra steps, the
// stored compartments and the cadastral names.
#include "programs/quellan/XmlImport.h"

#include <fstream>

#include "forest/base/LesCisVam.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/query.h"
#include "platform/text/text.h"
#include "tests/forest/db/gen98_fixture.h"

using namespace forest;

namespace {

constexpr const char* kHlavicka =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
    "<?ISLH verze=\"1.0\" ?>\r\n"
    "<!DOCTYPE ISLH SYSTEM \"XmlExpNU.dtd\">\r\n";

class XmlImport : public fptest::Gen98Fixture {
protected:
    // The base fixture comes first because zaloz() and the paths used below belong to it. The
    // registrations precede the data set and the module, while celek_ is already there: its
    // initializer runs when the fixture object is built, before SetUp.
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        registerForestModel();
        registerForestUnit();
        quellan::registerXmlImport();
        VychoziStavModelu();
        zaloz();
        modul_ = std::make_unique<TOvr98>();
    }
    // The module and the unit are released while the base fixture, and so the data set, still
    // stands. gtest builds a new fixture object for every test, so the emptied pointers are not
    // used again.
    void TearDown() override {
        modul_.reset();
        celek_.reset();
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }

    // The file in Windows-1250, as exporters write it.
    std::filesystem::path soubor(const std::string& telo, bool hlavicka = true) {
        // The name is fixed, so every call overwrites the input of the call before. A path kept
        // from an earlier call then leads to the new content.
        const auto cesta = dir_.path() / "vstup.xml";
        // Binary mode keeps "\r\n" as written on every platform. The stream is closed when the
        // function returns, so the caller gets the path of a complete file.
        std::ofstream f(cesta, std::ios::binary);
        f << platform::text::to1250((hlavicka ? std::string(kHlavicka) : std::string()) + telo);
        return cesta;
    }
    // The lambda stands in for the question whether the data set may be wiped, with vyprazdnit as
    // the answer. The result is that of ImportujXml; an XmlChyba is not caught here and reaches
    // the test.
    bool importuj(const std::filesystem::path& cesta, bool vyprazdnit = true) {
        return quellan::ImportujXml(*celek_, *modul_, cesta, [&] { return vyprazdnit; });
    }
    // The condition goes into the statement as it stands, so it must be valid SQL; the default
    // "1=1" counts the whole table. COUNT gives one row even for an empty table, which is why
    // eof() is not asked.
    long long pocet(const std::string& tabulka, const std::string& podminka = "1=1") {
        platform::db::Query q(data().string());
        q.setSql("SELECT COUNT(*) FROM \"" + tabulka + "\" WHERE " + podminka);
        q.open();
        return q.field(0).asInteger();
    }
    // Gives the first column of the first row. The marker for no row keeps a missing record apart
    // from a record whose field is empty.
    std::string text(const std::string& sql) {
        platform::db::Query q(data().string());
        q.setSql(sql);
        q.open();
        return q.eof() ? std::string("<žádný řádek>") : q.field(0).asString();
    }

    std::unique_ptr<TLesniCelek> celek_ = std::make_unique<TLesniCelek>();
    std::unique_ptr<TOvr98> modul_;
};

// Two compartments: the first stored when the second begins, the second by
// the caller; apostrophes, blanks around "=", entities and an empty storey.
const char* const kCelek =
    "<ISLH>\r\n"
    "  <LHC LHC_KOD=\"901\" LHC_NAZ=\"Bor &amp; Lesy\" LHC_IC = '12345678'>\r\n"
    "    <!-- komentář -->\r\n"
    "    <ODD ODD=\"5\">\r\n"
    "      <DIL DIL=\"a\">\r\n"
    "        <POR POR=\"1\">\r\n"
    "          <KAT KATEGORIE=\"10\"/>\r\n"
    "          <PSK PSK=\"1\" PSK_P=\"2.5\" PSK_TEXT=\"u &apos;cesty&apos;\">\r\n"
    "            <ETZ ETAZ='1' PS = \"32\"/>\r\n"
    "            <ETZ ETAZ=\"2\" VEK=\"60\" ZAKM=\"8\" ZAL_DRUH=\"3\">\r\n"
    "              <DRV DR_ZKR=\"SM\" ZAST=\"100\"/>\r\n"
    "            </ETZ>\r\n"
    "          </PSK>\r\n"
    "          <BZL BZL=\"1\" BZL_P=\"0.3\"/>\r\n"
    "          <PSK_OBRAZ><L><B S=\"1$2\"/></L></PSK_OBRAZ>\r\n"
    "        </POR>\r\n"
    "      </DIL>\r\n"
    "    </ODD>\r\n"
    "    <ODD ODD=\"7\">\r\n"
    "      <DIL DIL=\"b\"><POR POR=\"2\"><PSK PSK=\"1\"/></POR></DIL>\r\n"
    "    </ODD>\r\n"
    "  </LHC>\r\n"
    "</ISLH>\r\n";

TEST_F(XmlImport, CompartmentsAreStoredOneAtATime) {
    // The check for a declined wipe is covered elsewhere; here importuj agrees by default, so the
    // whole path from the file to the tables runs.
    ASSERT_TRUE(importuj(soubor(kCelek)));
    // The two ODD, DIL and POR elements give two rows each. Both storeys come from compartment 5,
    // as the group in compartment 7 has no ETZ, and one of them holds only attributes. Compartment
    // 5 counts here although the plan tree no longer has it, so its rows were written before it
    // was dropped.
    EXPECT_EQ(pocet("ODDELENI"), 2);
    EXPECT_EQ(pocet("DILEC"), 2);
    EXPECT_EQ(pocet("POROST"), 2);
    EXPECT_EQ(pocet("ETAZ"), 2);
    EXPECT_EQ(pocet("DREVINA"), 1);
    EXPECT_EQ(pocet("BEZLESI"), 1);
    // Entities are decoded once: "&apos;" does not reach the table.
    EXPECT_EQ(text("SELECT POZNAMKA FROM PS_POZN"), "u 'cesty'");
    EXPECT_EQ(text("SELECT LHC_NAZ FROM LHC"), "Bor & Lesy");
    // The plan tree holds the last compartment only.
    ASSERT_EQ(celek_->GetLHC()->OddeleniMN()->MemberCount(), 1);
    EXPECT_EQ(celek_->GetLHC()->Oddeleni()->GetName(), "ODD 7");
    // The comment, the single quotes, the blanks around "=" and the PSK_OBRAZ subtree must all
    // pass without a message. The streamed front() is evaluated only when the check fails, that
    // is, when there is a text to show.
    EXPECT_TRUE(scripted_->texts().empty()) << scripted_->texts().front();
}

TEST_F(XmlImport, AnEmptyStoreyAndMissingLevels) {
    ASSERT_TRUE(importuj(soubor("<ISLH><LHC LHC_KOD=\"901\"><ODD ODD=\"5\"><DIL DIL=\"a\"><POR POR=\"1\">"
                                "<PSK PSK=\"1\"><ETZ ETAZ=\"1\" ETAZ_PS=\"32\"/></PSK>"
                                "<PSK PSK=\"2\"><DRV DR_ZKR=\"BK\" ZAST=\"100\"/></PSK>"
                                "</POR></DIL></ODD></LHC></ISLH>")));
    // The tree can be examined after the import because the last compartment stays in it, and this
    // file has just one.
    TOddeleni* odd = celek_->GetLHC()->Oddeleni();
    ASSERT_NE(odd, nullptr);
    TPorost* por = odd->Dilec()->Porost();
    // Members are taken in file order: index 0 is PSK 1 with the written storey, index 1 is PSK 2
    // without one.
    TPorostniSkupina* prvni = dynamic_cast<TPorostniSkupina*>(por->PorostniSkupinaMN()->Member(0));
    ASSERT_EQ(prvni->EtazMN()->MemberCount(), 1);
    TEtaz* etaz = prvni->EtazDlePoradi(0);
    // The designation is compared without surrounding blanks, so padding of the stored value does
    // not matter here; ETAZ_PS is compared exactly.
    EXPECT_EQ(platform::text::trim(etaz->GetPropertyValue("ETAZ")), "1");
    EXPECT_EQ(etaz->GetPropertyValue("ETAZ_PS"), "32");
    // The beech of the second group must not end up in this storey, which was the last one made
    // when the second group began.
    EXPECT_EQ(etaz->DrevinaMN()->MemberCount(), 0);
    // A species under a group without a storey gets a storey made for it.
    TPorostniSkupina* druha = dynamic_cast<TPorostniSkupina*>(por->PorostniSkupinaMN()->Member(1));
    ASSERT_EQ(druha->EtazMN()->MemberCount(), 1);
    EXPECT_EQ(druha->EtazDlePoradi(0)->DrevinaMN()->MemberCount(), 1);
}

TEST_F(XmlImport, ABareAmpersandIsReadWithOneWarning) {
    const auto cesta = soubor("<ISLH>\r\n<LHC LHC_KOD=\"901\" CISLO_TEL=\"545 & 123\"/>\r\n</ISLH>\r\n");
    // Zkontroluj is called on its own to look at the warnings it returns; the import afterwards
    // has to show the user one text, not one per pass over the file.
    const quellan::XmlVstup vstup = quellan::Zkontroluj(cesta);
    ASSERT_EQ(vstup.varovani.size(), 1u);
    EXPECT_NE(vstup.varovani[0].find("řádek 5"), std::string::npos) << vstup.varovani[0];
    ASSERT_TRUE(importuj(cesta));
    EXPECT_EQ(scripted_->texts().size(), 1u);
}

TEST_F(XmlImport, AFaultyFileChangesNothing) {
    // A sound import first, so that ODDELENI holds two rows. With an empty table a wipe would
    // leave the count unchanged and go unnoticed.
    ASSERT_TRUE(importuj(soubor(kCelek)));
    const long long oddeleni = pocet("ODDELENI");
    scripted_->clearShown();
    struct Pripad {
        const char* telo;
        const char* cast;  // of the message
    };
    for (const Pripad& p : {Pripad{"<ISLH><LHC LHC_KOD=\"1\"><ODD ODD=\"9\"></LHC></ISLH>", "řádek 4"},
                            Pripad{"<ISLH><LHC LHC_KOD=\"1\"/></ISLH", "řádek 4"},
                            Pripad{"<ISLH><ODD ODD=\"9></ISLH>", "řádek 4"},
                            Pripad{"<ISLH><ODD ODD=\"9\" ODD=\"8\"/></ISLH>", "řádek 4"}}) {
        bool vyprazdneno = false;
        try {
            // The assignment both records that the question was asked and answers it with true. An
            // import that asked too early would thus be allowed to wipe, and the checks after the
            // catch would show it.
            quellan::ImportujXml(*celek_, *modul_, soubor(p.telo), [&] { return vyprazdneno = true; });
            ADD_FAILURE() << p.telo;
        } catch (const quellan::XmlChyba& e) {
            // The message must give the place as a line and a column, so that the user can find
            // the fault in the file.
            EXPECT_NE(std::string(e.what()).find(p.cast), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("sloupec"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(vyprazdneno) << p.telo;
        EXPECT_EQ(pocet("ODDELENI"), oddeleni) << p.telo;
    }
    // A declined question ends the import before anything is read.
    EXPECT_FALSE(importuj(soubor("<ISLH><LHC LHC_KOD=\"1\"><ODD ODD=\"9\"/></LHC></ISLH>"), false));
    // Compartment 9 occurs in the declined file but not in kCelek, so a single row with it would
    // mean that the import went on.
    EXPECT_EQ(pocet("ODDELENI", "ODD = 9"), 0);
}

TEST_F(XmlImport, NoOutsideResourceIsLoaded) {
    // An external entity names a file beside the input; it must not be read.
    std::ofstream(dir_.path() / "tajne.txt") << "tajné";
    // The common header is left out because it has a DOCTYPE of its own and an XML document may
    // have only one; this body needs its own to declare the entity.
    const auto cesta = soubor("<!DOCTYPE ISLH [<!ENTITY x SYSTEM \"tajne.txt\">]>"
                              "<ISLH><LHC LHC_KOD=\"901\" LHC_NAZ=\"&x;\"/></ISLH>",
                              false);
    // The named file exists, so a reader that loaded it would find a value for the name and have
    // no reason to throw. The exception therefore shows that the reference was refused.
    EXPECT_THROW(importuj(cesta), quellan::XmlChyba);
}

TEST_F(XmlImport, AfforestationAreaFromTheStorey) {
    ASSERT_TRUE(importuj(soubor("<ISLH><LHC LHC_KOD=\"901\"><ODD ODD=\"5\"><DIL DIL=\"a\"><POR POR=\"1\">"
                                "<PSK PSK=\"1\" PSK_P=\"2\"><ETZ ETAZ=\"1\" ZAL_DRUH=\"3\" ZAL_P_KEV=\"2\">"
                                "<ZAL DR_ZAL=\"SM\" ZAL_DR_P=\"40\"/><ZAL DR_ZAL=\"BK\" ZAL_DR_P=\"60\" ZAL_P=\"0.5\"/>"
                                "</ETZ></PSK></POR></DIL></ODD></LHC></ISLH>")));
    TEtaz* etaz = celek_->GetLHC()->AktualniEtazVzdy();
    ASSERT_EQ(etaz->ZalesneniMN()->MemberCount(), 2);
    auto* sm = dynamic_cast<TZalesneni*>(etaz->ZalesneniMN()->Member(0));
    auto* bk = dynamic_cast<TZalesneni*>(etaz->ZalesneniMN()->Member(1));
    // The spruce has a share but no area, so its area is derived from the storey: a ZAL_P_KEV of 2
    // and a share of 40 give 2 * 40 / 100 = 0.8.
    EXPECT_DOUBLE_EQ(sm->ZAL_P, etaz->ZAL_P_KEV() * 40 / 100.0);
    // An area written in the file wins over the share; 60 percent of 2 would have been 1.2.
    EXPECT_DOUBLE_EQ(bk->ZAL_P, 0.5);
    // The ZAL elements carry no ZAL_DRUH, so the value has to come from the storey above them.
    EXPECT_EQ(sm->ZAL_DRUH, etaz->ZAL_DRUH);
}

TEST_F(XmlImport, CadastralNamesFromTheCodeList) {
    sql(program() / "ciselnik", "INSERT INTO KatasCel (Kod, POPIS) VALUES (612345, 'Lhota u Brna')");
    TCiselVamir* kontejner = celek_->CiselVamir();
    // One code that is in the list, one number that is not, and one text that is no number at all.
    for (const char* kod : {"612345", "999999", "x"}) {
        kontejner->KatastryMN()->NovyPrvekVzdy(kod);
        // NovyPrvekVzdy makes the new element the current one, so AktualniPrvek gives the element
        // just added and its code can be set.
        dynamic_cast<TKodPopis*>(kontejner->KatastryMN()->AktualniPrvek())->Kod = kod;
    }
    quellan::NactiNazvyKatastru(*kontejner, program() / "ciselnik");
    std::vector<std::string> nazvy;
    for (TElement* e : kontejner->KatastryMN()->Members()) nazvy.push_back(dynamic_cast<TKodPopis*>(e)->Popis);
    // The names follow the order in which the codes were added. The code "x" gets the same text as
    // an unknown number instead of ending the lookup with an error.
    EXPECT_EQ(nazvy, (std::vector<std::string>{"Lhota u Brna", "Není v seznamu.", "Není v seznamu."}));
}

}  // namespace

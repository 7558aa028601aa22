/*
 * Tests TDTDelement, which reads a DTD file and answers, for one element name at a time, the child
 * names with their repeat marks and the attribute names. Each test writes its DTD files into a
 * temporary folder, opens them with Open, calls Read and compares Children and Attributes.
 * Problems with a file or an element are reported as user messages, which a scripted backend
 * collects so that the tests can compare their wording. Read needs a successful Open before it;
 * after a failed one it throws.
 */
#include <gtest/gtest.h>

#include "platform/ui/scripted.h"
#include "programs/quellan/DTD.h"
#include "tests/support/support.h"

namespace {

using quellan::TDTDelement;
using Seznam = std::vector<std::string>;

// A DTD in the style of the export's files.
const char* const Export =
    "<!-- export -->\n"
    "<!ELEMENT LHC (HS*, ODD+, MZD*)>\n"
    "<!ATTLIST LHC LHC_KOD CDATA #REQUIRED>\n"
    "<!ATTLIST LHC LHC_NAZ CDATA #IMPLIED>\n"
    "<!ELEMENT ETZ EMPTY>\n"
    "<!ATTLIST ETZ ETAZ CDATA #REQUIRED>\n"
    "<!ATTLIST ETZ PS CDATA #IMPLIED>\n"
    "<!ELEMENT odd (DIL*, POZN?)>\n"
    "<!ATTLIST ODD ODD CDATA #REQUIRED>\n"
    "<!ELEMENT B (A)>\n"
    "<!ATTLIST B B1 CDATA #IMPLIED>\n"
    "<!ATTLIST A A1 CDATA #IMPLIED>\n"
    "<!ATTLIST B B2 CDATA #IMPLIED>\n"
    "<!ELEMENT A (#PCDATA)>\n"
    "<!ATTLIST A A2 CDATA #IMPLIED A3 CDATA #IMPLIED>\n"
    "<!ELEMENT VOLBA (X | Y)>\n"
    "<!ATTLIST VOLBA V CDATA #IMPLIED>\n"
    "<!ELEMENT VNORENA (X, (Y | Z))>\n"
    "<!ELEMENT VNORENA2 ((X, Y), Z)>\n"
    "<!ELEMENT OPAKOVANA (X, Y)*>\n"
    "<!ELEMENT SMISENA (#PCDATA | X)*>\n"
    "<!ELEMENT COKOLI ANY>\n"
    "<!ELEMENT X EMPTY>\n"
    "<!ELEMENT Y EMPTY>\n"
    "<!ELEMENT Z EMPTY>\n"
    "<!ELEMENT ODD2 (X)>\n"
    "<!ELEMENT Odd2 (Y)>\n";

class DtdTest : public testing::Test {
protected:
    // The backend goes in before a reader exists, so that every message a test causes lands in ui_
    // and can be compared.
    void SetUp() override {
        quellan::ZapomenNacteneDTD();
        ui_ = platform::ui::installScripted();
        fptest::writeFile(dir_ / "export.dtd", Export);
    }
    std::string dtd() const { return (dir_ / "export.dtd").string(); }

    fptest::TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> ui_;
};

// zprava must not be null, since the loop dereferences it to tell "" from an expected text.
struct Pripad {
    const char* element;
    Seznam deti;
    Seznam atributy;
    const char* zprava;  // "" none
};

// Names match without regard to case: "lhc" finds LHC, and "ODD" finds the declaration written
// "odd". Only a plain comma sequence gives children; a choice, a nested group or a repeated group
// is refused. A refused element loses its attributes too: VOLBA declares V, yet both lists are
// expected empty.
TEST_F(DtdTest, ChildrenAndAttributesByElement) {
    const Pripad pripady[] = {
        {"LHC", {"HS*", "ODD+", "MZD*"}, {"LHC_KOD", "LHC_NAZ"}, ""},
        {"ETZ", {}, {"ETAZ", "PS"}, ""},
        {"lhc", {"HS*", "ODD+", "MZD*"}, {"LHC_KOD", "LHC_NAZ"}, ""},
        {"ODD", {"DIL*", "POZN?"}, {"ODD"}, ""},
        // An attribute declaration of another element ends the list.
        {"B", {"A"}, {"B1"}, ""},
        // (#PCDATA) has no children; attributes declared before it do not count.
        {"A", {}, {"A2", "A3"}, ""},
        {"VOLBA", {}, {}, "Chybný element VOLBA"},
        {"VNORENA", {}, {}, "Chybný element VNORENA"},
        {"VNORENA2", {}, {}, "Chybný element VNORENA2"},
        {"OPAKOVANA", {}, {}, "Chybný element OPAKOVANA"},
        {"SMISENA", {}, {}, "Chybný element SMISENA"},
        {"COKOLI", {}, {}, "Chybný element COKOLI"},
        {"NENI", {}, {}, "Nenalezen element NENI"},
        // The first of two declarations differing in case wins.
        {"odd2", {"X"}, {}, ""},
    };
    TDTDelement reader;
    ASSERT_TRUE(reader.Open(dtd()));
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.element);
        ui_->clearShown();
        // One reader serves all the rows, so a leftover child is planted first. Rows expecting no
        // children, such as ETZ or NENI, would fail if Read left the old list in place.
        reader.Children = {"zbytek"};
        reader.Read(p.element);
        EXPECT_EQ(reader.Children, p.deti);
        EXPECT_EQ(reader.Attributes, p.atributy);
        EXPECT_EQ(ui_->texts(), *p.zprava ? Seznam{p.zprava} : Seznam{});
    }
}

// Both reads come after the rewrite. Reader a must still answer the content it opened, while b,
// opened later on the same path, must see the new one.
TEST_F(DtdTest, ParsedOnceAndReadAgainWhenTheFileChanges) {
    TDTDelement a;
    ASSERT_TRUE(a.Open(dtd()));
    fptest::writeFile(dir_ / "export.dtd", "<!ELEMENT LHC (ODD*)>\n<!ATTLIST LHC X CDATA #IMPLIED>\n");
    TDTDelement b;
    ASSERT_TRUE(b.Open(dtd()));
    a.Read("LHC");
    b.Read("LHC");
    EXPECT_EQ(a.Children, (Seznam{"HS*", "ODD+", "MZD*"}));
    EXPECT_EQ(b.Children, (Seznam{"ODD*"}));
    EXPECT_EQ(b.Attributes, (Seznam{"X"}));
}

TEST_F(DtdTest, RefusedFiles) {
    fptest::writeFile(dir_ / "chybna.dtd", "<!ELEMENT A (B)>\n<!ELEMENT C (D>\n");
    // One byte over the limit.
    fptest::writeFile(dir_ / "velka.dtd", std::string(quellan::LimitVelikostiDTD + 1, ' '));
    struct {
        std::string soubor;
        std::string zacatek;
    } pripady[] = {
        {(dir_ / "neni.dtd").string(), "Soubor " + (dir_ / "neni.dtd").string() + " neexistuje !"},
        {(dir_ / "chybna.dtd").string(), "Chyba v DTD " + (dir_ / "chybna.dtd").string() + " na řádku 2: "},
        {(dir_ / "velka.dtd").string(), "Soubor " + (dir_ / "velka.dtd").string() + " je jako DTD příliš velký"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor);
        ui_->clearShown();
        TDTDelement reader;
        EXPECT_FALSE(reader.Open(p.soubor));
        ASSERT_EQ(ui_->texts().size(), 1u);
        // Only the beginning is compared, because the syntax error goes on after the line number
        // with details not fixed here.
        EXPECT_EQ(ui_->texts()[0].substr(0, p.zacatek.size()), p.zacatek);
        EXPECT_THROW(reader.Read("A"), quellan::DtdChyba);
    }
}

// External entities are skipped without failing Open, while the internal entity is expanded and
// declares UVNITR. venku.dtd does exist, so the "Nenalezen" text for VENKU shows that it was not
// pulled in. VENKU still appears as a child, as child names need no declaration of their own.
TEST_F(DtdTest, ReadsNothingBesideTheFile) {
    fptest::writeFile(dir_ / "venku.dtd", "<!ELEMENT VENKU EMPTY>\n");
    fptest::writeFile(dir_ / "hlavni.dtd",
                      "<!ENTITY % venku SYSTEM \"" + (dir_ / "venku.dtd").string() +
                          "\">\n%venku;\n"
                          "<!ENTITY % sit SYSTEM \"http://127.0.0.1:9/x.dtd\">\n%sit;\n"
                          "<!ENTITY % uvnitr \"<!ELEMENT UVNITR (VENKU)>\">\n%uvnitr;\n");
    TDTDelement reader;
    ASSERT_TRUE(reader.Open((dir_ / "hlavni.dtd").string()));
    ui_->clearShown();
    reader.Read("UVNITR");
    EXPECT_EQ(reader.Children, Seznam{"VENKU"});
    reader.Read("VENKU");
    EXPECT_EQ(ui_->texts(), Seznam{"Nenalezen element VENKU"});
}

}  // namespace

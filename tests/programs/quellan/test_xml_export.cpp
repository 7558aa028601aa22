// Export of a loaded forest unit into the national forest-data XML: the
// files of one export, the DTD-driven walk of the unit, the attribute values
// and what makes an export refuse or fail.
#include "programs/quellan/XmlExport.h"

#include "programs/quellan/DTD.h"
#include "tests/programs/quellan/xml_export_fixture.h"

using namespace forest;
using fptest::PrectenyXml;

namespace {

// The tests run quellan::ExportujDoXml on the fixture's unit and check what it leaves behind: the
// XML and DTD files, the log of missing properties, the user messages and the returned result. A
// test first describes compartments through Oddeleni and, where few elements are wanted, replaces
// the DTD with a short one, because the DTD decides which elements and attributes are written. It
// then exports with the settings from Zadani() and reads the file back through PrectenyXml or as
// raw bytes. The unit celek_, its code lists and the output path are shared by all exports within
// one test, so repeated exports can see each other's results.
class XmlExport : public fptest::XmlExportFixture {
protected:
    // Two compartments: stand groups with storeys and species, non-stocked
    // land, a category.
    void DvaOddeleni() {
        // The lambda runs when the export fetches the compartment, not at this call;
        // AFailedFetchEndsItsLoopAndTheDocumentIsWhole relies on that by throwing from one.
        Oddeleni(5, [](TOddeleni& odd) {
            TPorost* por = fptest::PridejPorost(odd, "a", "1");
            // This stand alone gets a category. The stand in compartment 7 stays without one, so
            // that the default "10" can be seen there.
            por->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu("32a");
            TPorostniSkupina* psk = fptest::PridejSkupinu(*por, "1", "3K", 2.5);
            TEtaz* et = fptest::PridejEtaz(*psk, "1", 21213);
            fptest::PridejDrevinu(*et, "SM", 70);
            fptest::PridejDrevinu(*et, "BK", 30);
            por->BezlesiMN()->NovyPrvek("1");
            por->Bezlesi()->SetBZL(1);
        });
        Oddeleni(7, [](TOddeleni& odd) {
            TPorost* por = fptest::PridejPorost(odd, "b", "2");
            fptest::PridejEtaz(*fptest::PridejSkupinu(*por, "1", "5S1", 1.0), "1", 12);
        });
    }
    // Has to be called before the export that should use the text. A test that replaces the DTD
    // again after an export also calls ZapomenNacteneDTD.
    void Dtd(const std::string& text) { fptest::writeFile(program() / "XmlExpNU.dtd", text); }
};

TEST_F(XmlExport, TheHeaderSaysPlanOrOutline) {
    struct Pripad {
        const char* lho;
        const char* instrukce;
    };
    // With an empty root nothing of the unit is written, so the whole file can be compared as one
    // string, CRLF line ends included.
    Dtd("<!ELEMENT DATAISLH EMPTY>\r\n");
    // "A" marks an outline and gives LHO in the instruction; "N" and an empty value both give LHP.
    for (const Pripad& p : {Pripad{"A", "<?ISLH 2008 LHO $ ?>"}, Pripad{"N", "<?ISLH 2008 LHP $ ?>"},
                            Pripad{"", "<?ISLH 2008 LHP $ ?>"}}) {
        celek_->GetLHC()->LHO = p.lho;
        const quellan::VysledekExportuXml v = quellan::ExportujDoXml(Zadani());
        ASSERT_TRUE(v.provedeno);
        EXPECT_EQ(v.xml, Vystup());
        EXPECT_EQ(v.dtd, Vystup().parent_path() / "12345.dtd");
        EXPECT_EQ(fptest::readFile(v.xml),
                  std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n") + p.instrukce +
                      "\r\n<!DOCTYPE DATAISLH SYSTEM \"12345.dtd\">\r\n<DATAISLH/>\r\n");
        EXPECT_TRUE(fptest::PlatneXml(v.xml));
    }
    EXPECT_EQ(scripted_->texts().back(), "Konec exportu do XML");
}

TEST_F(XmlExport, TheChosenFolderGetsIshulxmlOnce) {
    Dtd("<!ELEMENT DATAISLH EMPTY>\r\n");
    quellan::ZadaniExportuXml z = Zadani();
    // The chosen path already ends in ishulxml, so the file lands in vystup/ishulxml and not in
    // vystup/ishulxml/ishulxml.
    z.adresar = dir_.path() / "vystup" / "ishulxml";
    std::filesystem::create_directories(z.adresar);
    EXPECT_EQ(quellan::ExportujDoXml(z).xml, dir_.path() / "vystup" / "ishulxml" / "12345.xml");
}

TEST_F(XmlExport, OtherLandOfAnOutlineIsRefusedAndWritesNothing) {
    celek_->GetLHC()->LHO = "A";
    const quellan::VysledekExportuXml v = quellan::ExportujDoXml(Zadani(quellan::VariantaXml::MapaOstatniPozemky));
    // A refusal is an ordinary result with provedeno false and a message, unlike a faulty DTD,
    // which throws DtdChyba.
    EXPECT_FALSE(v.provedeno);
    EXPECT_EQ(scripted_->texts().back(), "Ostatní pozemky na osnovách nemají být.");
    EXPECT_FALSE(std::filesystem::exists(Vystup()));
}

TEST_F(XmlExport, TheShippedVariantsWriteValidFilesWithoutMissingProperties) {
    DvaOddeleni();
    for (auto varianta : {quellan::VariantaXml::Numerika, quellan::VariantaXml::Mapa,
                          quellan::VariantaXml::MapaOstatniPozemky}) {
        SCOPED_TRACE(quellan::DtdVarianty(varianta));
        // Expanded MZD rows stay in the code lists after an export. Without clearing them, the
        // second and third variants would write the rows of the first and the MZD check below
        // would prove nothing about their own collecting.
        celek_->CiselVamir()->MZDHospSoubMN()->FreeAll();
        const quellan::VysledekExportuXml v = quellan::ExportujDoXml(Zadani(varianta));
        ASSERT_TRUE(v.provedeno);
        EXPECT_TRUE(fptest::PlatneXml(v.xml));
        EXPECT_EQ(fptest::readFile(v.chyby), "");
        const PrectenyXml xml(v.xml);
        ASSERT_TRUE(xml.Precten());
        EXPECT_EQ(xml.Pocet("ODD"), 2u) << fptest::readFile(v.xml);
        // Indexes count from 0 in document order, so 1 is the second compartment, number 7.
        EXPECT_EQ(xml.Atribut("ODD", "ODD", 1), "7");
        EXPECT_EQ(xml.Pocet("DRV"), 2u);
        EXPECT_EQ(xml.Atribut("DRV", "DR_ZKR", 1), "BK");
        // The default category of a stand without one.
        EXPECT_EQ(xml.Atribut("KAT", "KATEGORIE", 1), "10");
        // MZD rows collected from the storeys and expanded after the last
        // compartment, written after the compartments.
        EXPECT_GT(xml.Pocet("MZD"), 0u);
    }
    EXPECT_NE(std::find(prubeh_.begin(), prubeh_.end(), "exportuji oddělění 5"), prubeh_.end());
}

TEST_F(XmlExport, ValuesFollowTheWritersRules) {
    Oddeleni(5, [](TOddeleni& odd) {
        TPorost* por = fptest::PridejPorost(odd, "a", "1");
        // Spaces inside the group's label are dropped on writing: " 1 a" becomes "1a".
        TPorostniSkupina* psk = fptest::PridejSkupinu(*por, " 1 a", "3K", 2.5);
        // The ampersand is replaced by " a " with its own spaces. Together with the spaces already
        // around it, "a & 'b'" becomes "a  a  'b'" with two spaces on each side. Quotes and angle
        // brackets keep their value and are merely escaped in the file.
        psk->PSK_TEXT = "a & 'b' \"c\" <d>";
        psk->StaraPlocha = 12.5;
        psk->SLTUlozene = "Ωž";
    });
    Dtd("<!ELEMENT DATAISLH (LHC)>\r\n<!ELEMENT LHC (ODD*)>\r\n<!ELEMENT ODD (DIL*)>\r\n<!ELEMENT DIL (POR*)>\r\n"
        "<!ELEMENT POR (PSK*)>\r\n<!ELEMENT PSK EMPTY>\r\n<!ATTLIST PSK PSK CDATA #IMPLIED>\r\n"
        "<!ATTLIST PSK PSK_TEXT CDATA #IMPLIED>\r\n<!ATTLIST PSK StaraPlocha CDATA #IMPLIED>\r\n"
        "<!ATTLIST PSK SLT CDATA #IMPLIED>\r\n");
    const quellan::VysledekExportuXml v = quellan::ExportujDoXml(Zadani());
    const PrectenyXml xml(v.xml);
    ASSERT_TRUE(xml.Precten());
    EXPECT_EQ(xml.Atribut("PSK", "PSK"), "1a");
    EXPECT_EQ(xml.Atribut("PSK", "PSK_TEXT"), "a  a  'b' \"c\" <d>");
    EXPECT_EQ(xml.Atribut("PSK", "StaraPlocha"), "12.5");
    EXPECT_EQ(xml.Atribut("PSK", "SLT"), "Ωž");
    // In the file: escaped by libxml2, 1250 bytes, a reference for what 1250 lacks.
    const std::string bajty = fptest::readFile(v.xml);
    EXPECT_NE(bajty.find("PSK_TEXT=\"a  a  'b' &quot;c&quot; &lt;d&gt;\""), std::string::npos) << bajty;
    EXPECT_NE(bajty.find("SLT=\"&#937;\x9e\""), std::string::npos) << bajty;
}

TEST_F(XmlExport, CancelledStatusesAreLeftOutWhenTheOptionSaysSo) {
    Oddeleni(5, [](TOddeleni& odd) {
        TPorost* por = fptest::PridejPorost(odd, "a", "1");
        por->ZvlStMN()->SetNovaZvlStVcetnePrekryvu("4/5/30");
        fptest::PridejSkupinu(*por, "1", "3K", 1.0);
    });
    Dtd("<!ELEMENT DATAISLH (LHC)>\r\n<!ELEMENT LHC (ODD*)>\r\n<!ELEMENT ODD (DIL*)>\r\n<!ELEMENT DIL (POR*)>\r\n"
        "<!ELEMENT POR EMPTY>\r\n<!ATTLIST POR ZVL_STATUTLom CDATA #IMPLIED>\r\n");
    for (bool smazat : {true, false}) {
        quellan::ZadaniExportuXml z = Zadani();
        z.smazatZruseneStatuty = smazat;
        // Of "4/5/30" the option leaves "5"; without it the stored text goes out unchanged.
        EXPECT_EQ(PrectenyXml(quellan::ExportujDoXml(z).xml).Atribut("POR", "ZVL_STATUTLom"), smazat ? "5" : "4/5/30");
    }
}

TEST_F(XmlExport, MzdRowsAreCollectedOnceInAProgramRun) {
    DvaOddeleni();
    // The content is read at once because the next export writes to the same path.
    const std::string prvni = fptest::readFile(quellan::ExportujDoXml(Zadani()).xml);
    // The expanded rows stay with the unit's code lists; the next export
    // writes them without collecting again.
    const std::size_t radku = celek_->CiselVamir()->MZDHospSoubMN()->MemberCount();
    // Guards the comparisons below, which would also hold if no rows had been collected at all.
    EXPECT_GT(radku, 0u);
    EXPECT_EQ(fptest::readFile(quellan::ExportujDoXml(Zadani()).xml), prvni);
    EXPECT_EQ(celek_->CiselVamir()->MZDHospSoubMN()->MemberCount(), radku);
}

TEST_F(XmlExport, EveryMissingPropertyIsLoggedOnce) {
    DvaOddeleni();
    Dtd("<!ELEMENT DATAISLH (LHC)>\r\n<!ELEMENT LHC (ODD*)>\r\n<!ELEMENT ODD EMPTY>\r\n"
        "<!ATTLIST ODD ODD CDATA #IMPLIED>\r\n<!ATTLIST ODD NEEXISTUJE CDATA #IMPLIED>\r\n");
    const quellan::VysledekExportuXml v = quellan::ExportujDoXml(Zadani());
    // The log has one line per object that lacks the property, and two compartments are walked,
    // hence two equal lines. The ODD attribute exists and adds none.
    EXPECT_EQ(fptest::readFile(v.chyby),
              "ODD->NEEXISTUJE ... missing property\r\nODD->NEEXISTUJE ... missing property\r\n");
    EXPECT_TRUE(fptest::PlatneXml(v.xml));
}

TEST_F(XmlExport, TheCadastralDateOfTheUserReplacesTheUnits) {
    Dtd("<!ELEMENT DATAISLH (LHC)>\r\n<!ELEMENT LHC EMPTY>\r\n<!ATTLIST LHC KU_DATUM CDATA #IMPLIED>\r\n");
    struct Pripad {
        const char* zvoleny;
        const char* zapsany;
    };
    // "Dle Kevu" keeps the date stored in the unit; a date chosen by the user is written in its
    // place.
    for (const Pripad& p : {Pripad{"Dle Kevu", "1.1.1999"}, Pripad{"30.6.2007", "30.6.2007"}}) {
        celek_->GetLHC()->KU_DATUM = "1.1.1999";
        quellan::ZadaniExportuXml z = Zadani();
        z.kuDatum = p.zvoleny;
        EXPECT_EQ(PrectenyXml(quellan::ExportujDoXml(z).xml).Atribut("LHC", "KU_DATUM"), p.zapsany);
    }
}

TEST_F(XmlExport, NamesThatAnswerEveryCallAreAskedOnce) {
    DvaOddeleni();
    // LHC* asks for a repeated element although the unit has a single LHC that can be returned for
    // every request. Asking until nothing comes back would not end, so LHC must appear once, while
    // ODD* still has to go through both compartments.
    Dtd("<!ELEMENT DATAISLH (LHC*)>\r\n<!ELEMENT LHC (ODD*)>\r\n<!ELEMENT ODD EMPTY>\r\n");
    const PrectenyXml xml(quellan::ExportujDoXml(Zadani()).xml);
    EXPECT_EQ(xml.Pocet("LHC"), 1u);
    EXPECT_EQ(xml.Pocet("ODD"), 2u);
}

// A chain of elements E0 ... E<n>, each holding the next twice.
std::string RetezDtd(int n) {
    std::string dtd = "<!ELEMENT DATAISLH (E0)>\r\n";
    // RetezDtd(1) gives DATAISLH (E0), E0 (E1, E1) and E1 EMPTY. The declarations grow by one per
    // step but the full tree doubles: E0 to E16 alone stand for 131071 elements, which is how a
    // short DTD passes the skeleton's limit of 100000.
    for (int i = 0; i < n; ++i)
        dtd += "<!ELEMENT E" + std::to_string(i) + " (E" + std::to_string(i + 1) + ", E" + std::to_string(i + 1) +
               ")>\r\n";
    return dtd + "<!ELEMENT E" + std::to_string(n) + " EMPTY>\r\n";
}

TEST_F(XmlExport, AFailedExportLeavesTheEarlierFile) {
    DvaOddeleni();
    Dtd("<!ELEMENT DATAISLH (LHC)>\r\n<!ELEMENT LHC (ODD*)>\r\n<!ELEMENT ODD EMPTY>\r\n");
    ASSERT_TRUE(quellan::ExportujDoXml(Zadani()).provedeno);
    // Kept as the reference that every failing case below is compared with.
    const std::string drivejsi = fptest::readFile(Vystup());
    struct Pripad {
        std::string dtd;
        bool kostra;
        const char* zprava;
    };
    for (const Pripad& p :
         {Pripad{"<!ELEMENT DATAISLH (LHC)>\r\n<!ELEMENT LHC (ODD*)>\r\n<!ELEMENT ODD (LHC)>\r\n", false, "Element LHC"},
          Pripad{"<!ELEMENT DATAISLH (DATAISLH)>\r\n", false, "Element DATAISLH"},
          Pripad{RetezDtd(70), false, "Element E63"},
          // Shared elements are checked once; their skeleton would never end.
          Pripad{RetezDtd(40), true, "Kostra DTD má víc než 100000 elementů."}}) {
        Dtd(p.dtd);
        // The new text replaces a file of the same name, so the DTD loaded earlier has to be
        // dropped for the new one to be read.
        quellan::ZapomenNacteneDTD();
        quellan::ZadaniExportuXml z = Zadani();
        z.prazdnaKostra = p.kostra;
        EXPECT_THROW(quellan::ExportujDoXml(z), quellan::DtdChyba) << p.dtd.substr(0, 80);
        EXPECT_NE(scripted_->texts().back().find(p.zprava), std::string::npos) << scripted_->texts().back();
        // A failed export must neither change the finished file of the earlier run nor leave its
        // temporary file beside it.
        EXPECT_EQ(fptest::readFile(Vystup()), drivejsi);
        EXPECT_FALSE(std::filesystem::exists(Vystup().string() + ".tmp"));
    }
    // Without the skeleton the shared chain writes what the iterator gives.
    Dtd(RetezDtd(40));
    quellan::ZapomenNacteneDTD();
    EXPECT_TRUE(quellan::ExportujDoXml(Zadani()).provedeno);
}

TEST_F(XmlExport, AFailedFetchEndsItsLoopAndTheDocumentIsWhole) {
    DvaOddeleni();
    // The exception is raised inside the export's fetch of the third compartment. It ends the loop
    // over ODD but does not reach the caller.
    Oddeleni(9, [](TOddeleni&) { throw std::runtime_error("poškozené oddělení"); });
    Oddeleni(11, [](TOddeleni& odd) { fptest::PridejSkupinu(*fptest::PridejPorost(odd, "a", "1"), "1", "3K", 1.0); });
    const quellan::VysledekExportuXml v = quellan::ExportujDoXml(Zadani());
    EXPECT_TRUE(fptest::PlatneXml(v.xml));
    const PrectenyXml xml(v.xml);
    // Compartments 5 and 7 are written. Compartment 11 could be built, yet it is not reached
    // because the loop ended at 9.
    EXPECT_EQ(xml.Pocet("ODD"), 2u);
    // The rows collected so far are expanded all the same.
    EXPECT_NE(xml.Atribut("MZD", "DR_ZKR"), "");
    const auto& texty = scripted_->texts();
    // The message names the object being walked, here the LHC, and the element whose fetch failed.
    EXPECT_NE(std::find(texty.begin(), texty.end(), "chyba v aAktObject.name=" + celek_->GetLHC()->GetName() +
                                                       " aElem=ODD"),
              texty.end());
}

// No compartment is added, so the elements come from the DTD alone. The numeric variant is
// compared byte for byte with a stored file; the two map variants are only validated.
TEST_F(XmlExport, TheEmptySkeletonOfTheNumericDtd) {
    quellan::ZadaniExportuXml z = Zadani();
    z.prazdnaKostra = true;
    const quellan::VysledekExportuXml v = quellan::ExportujDoXml(z);
    EXPECT_EQ(fptest::readFile(v.xml), fptest::readFile(fptest::fixturesDir() / "xml" / "prazdny_NU.xml"));
    EXPECT_TRUE(fptest::PlatneXml(v.xml));
    for (auto varianta : {quellan::VariantaXml::Mapa, quellan::VariantaXml::MapaOstatniPozemky}) {
        z.varianta = varianta;
        EXPECT_TRUE(fptest::PlatneXml(quellan::ExportujDoXml(z).xml)) << quellan::DtdVarianty(varianta);
    }
}

}  // namespace

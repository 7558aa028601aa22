// Export of a loaded forest unit into the national forest-data XML: the
// header, the files of one export and what makes it refuse.
#include "programs/quellan/XmlExport.h"

#include <cstdlib>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

using namespace forest;

namespace {

// Validates the file against the DTD its DOCTYPE names.
bool platne(const std::filesystem::path& xml) {
    const std::string prikaz = "xmllint --noout --valid '" + xml.string() + "' 2>/dev/null";
    return std::system(prikaz.c_str()) == 0;
}

class XmlExportHlavicka : public testing::Test {
protected:
    void SetUp() override {
        scripted_ = platform::ui::installScripted();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        registerForestUnit();
        fptest::writeFile(dir_ / "XmlExpNU.dtd", "<!ELEMENT DATAISLH EMPTY>\r\n");
        fptest::writeFile(dir_ / "Xml_Exp_SOST.dtd", "<!ELEMENT DATAISLH EMPTY>\r\n");
        celek_.GetLHC()->LHC_KOD = 901;
    }
    void TearDown() override { platform::ui::installBackend(nullptr); }

    quellan::ZadaniExportuXml zadani(quellan::VariantaXml varianta) {
        quellan::ZadaniExportuXml z;
        z.celek = &celek_;
        z.adresar = dir_ / "vystup";
        z.varianta = varianta;
        z.adresarProgramu = dir_.path();
        return z;
    }

    fptest::TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
    TLesniCelek celek_;
};

TEST_F(XmlExportHlavicka, TheHeaderNamesTheUnitsDtd) {
    struct Pripad {
        const char* lho;
        const char* instrukce;
    };
    for (const Pripad& p : {Pripad{"A", "<?ISLH 2008 LHO $ ?>"}, Pripad{"N", "<?ISLH 2008 LHP $ ?>"},
                            Pripad{"", "<?ISLH 2008 LHP $ ?>"}}) {
        celek_.GetLHC()->LHO = p.lho;
        const quellan::VysledekExportuXml v = quellan::ExportujDoXml(zadani(quellan::VariantaXml::Numerika));
        ASSERT_TRUE(v.provedeno);
        EXPECT_EQ(v.xml, dir_ / "vystup" / "ISHULXML" / "901.xml");
        EXPECT_EQ(fptest::readFile(v.xml),
                  std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n") + p.instrukce +
                      "\r\n<!DOCTYPE DATAISLH SYSTEM \"901.dtd\">\r\n<DATAISLH/>\r\n");
        EXPECT_TRUE(platne(v.xml));
    }
    EXPECT_EQ(scripted_->texts().back(), "Konec exportu do XML");
}

TEST_F(XmlExportHlavicka, OtherLandOfAnOutlineIsRefusedAndWritesNothing) {
    celek_.GetLHC()->LHO = "A";
    const quellan::VysledekExportuXml v =
        quellan::ExportujDoXml(zadani(quellan::VariantaXml::MapaOstatniPozemky));
    EXPECT_FALSE(v.provedeno);
    EXPECT_EQ(scripted_->texts().back(), "Ostatní pozemky na osnovách nemají být.");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "vystup" / "ISHULXML" / "901.xml"));
}

}  // namespace

// The round trip: a unit exported, the file imported into an empty data
// set, the data set exported again gives the same bytes.
#include "forest/db/dtbles98.h"
#include "programs/quellan/e_LHCModel.h"
#include "programs/quellan/XmlImport.h"
#include "tests/programs/quellan/xml_export_fixture.h"

using namespace forest;

namespace {

// The fixture fills a unit and a small map, and the test exports them, imports the file into an
// empty data set and exports that data set again. Both exports write to the same path and must
// give equal bytes. This works only if the unit starts with values the import would arrive at
// itself, so SetUp computes the species values from the tables and stores OLH_98 as "0".
class XmlObeh : public fptest::XmlExportFixture {
protected:
    void SetUp() override {
        XmlExportFixture::SetUp();
        zaloz();
        celek_->GetLHC()->LHP_OD = "1.1.2020";
        celek_->GetLHC()->LHP_DO = "31.12.2029";
        // Species values consistent with the tables, as the import computes them.
        auto zTabulek = [](TEtaz& et) {
            for (TElement* d : et.DrevinaMN()->Members()) quellan::DopoctiZTabulek(*JakoTrida<TDrevina>(d));
        };
        Oddeleni(5, [&](TOddeleni& odd) {
            TPorost* por = fptest::PridejPorost(odd, "a", "1");
            // No forest manager, as a data set stores it.
            por->SetPropertyValue("OLH_98", "0");
            TPorostniSkupina* psk = fptest::PridejSkupinu(*por, "1", "3K", 2.5);
            // The first export already turns the ampersand into " a ", so the imported text has
            // none left and the second export repeats the same bytes. The quotes have to survive
            // escaping and reading back.
            psk->PSK_TEXT = "u 'cesty' & \"mostu\"";
            TEtaz* et = fptest::PridejEtaz(*psk, "1", 21213);
            et->VEK = 60;
            et->ZAKM = 8;
            et->ETAZ_PS = 2.5;
            fptest::PridejDrevinu(*et, "SM", 70);
            fptest::PridejDrevinu(*et, "BK", 30);
            // Height and thickness are set before zTabulek, as are age and ZAKM, so that the
            // computed values belong to them.
            for (TElement* d : et->DrevinaMN()->Members()) {
                d->SetPropertyValue("VYSKA", "24");
                d->SetPropertyValue("TLOUSTKA", "28");
            }
            zTabulek(*et);
            por->BezlesiMN()->NovyPrvek("1");
            por->Bezlesi()->SetBZL(1);
            por->Bezlesi()->SetPlocha(0.3);
        });
        Oddeleni(7, [&](TOddeleni& odd) {
            TPorost* por = fptest::PridejPorost(odd, "b", "2");
            por->SetPropertyValue("OLH_98", "0");
            TEtaz* et = fptest::PridejEtaz(*fptest::PridejSkupinu(*por, "1", "5S1", 1.0), "1", 12);
            et->VEK = 100;
            et->ZAKM = 10;
            fptest::PridejDrevinu(*et, "BO", 100);
            zTabulek(*et);
        });
        // The map: the first stand group's area and a point.
        auto skupina = std::make_unique<e_LHCModel::TPorostniSkupina>("1");
        auto* plochy = new TAreaString();
        auto* plocha = new TPolyLineAreaElement();
        plocha->AppendCoords(fptest::Linie({{-10, -10}, {-10, -20}, {-20, -20}, {-10, -10}}), true);
        plochy->AddElement(plocha);
        skupina->AddElement(plochy);
        // The key joins unit, compartment, sub-compartment, stand and stand group.
        mapa_.uzly["12345|5|a|1|1"] = std::move(skupina);
        auto* bod = fptest::SVlastnostmi<TFerumPointProps>(new TPointElement(), 5);
        // The export writes Y first and turns the signs, so this point becomes
        // "2.000000$1.000000".
        bod->SetX(-1);
        bod->SetY(-2);
        mapa_.Vrstva("PNT_BLK", {bod});
    }
    fptest::TestovaMapa mapa_;
};

TEST_F(XmlObeh, ExportImportExportGivesTheSameBytes) {
    for (auto varianta : {quellan::VariantaXml::Numerika, quellan::VariantaXml::Mapa}) {
        SCOPED_TRACE(quellan::DtdVarianty(varianta));
        quellan::ZadaniExportuXml z = Zadani(varianta);
        z.mapa = &mapa_;
        const std::string x1 = fptest::readFile(quellan::ExportujDoXml(z).xml);
        ASSERT_FALSE(x1.empty());
        // Two files that both lack the map would also be equal, so its elements are checked for
        // first.
        if (varianta == quellan::VariantaXml::Mapa) {
            EXPECT_NE(x1.find("<MP>"), std::string::npos);
            EXPECT_NE(x1.find("<KBO"), std::string::npos);
        }

        zaloz();  // an empty data set
        {
            // The inner block destroys the importing objects before the data set is opened again
            // below.
            TLesniCelek import;
            TOvr98 modul;
            ASSERT_TRUE(quellan::ImportujXml(import, modul, Vystup(), [] { return true; }, program() / "ciselnik"));
        }

        TLesniCelek zeZdroje;
        zeZdroje.OtevriZdroj(false, data().string(), false);
        // Only the unit is exchanged. z.mapa still points to mapa_, so the map elements of the
        // second export come from the same map and not from the import.
        z.celek = &zeZdroje;
        const std::string x2 = fptest::readFile(quellan::ExportujDoXml(z).xml);
        EXPECT_EQ(x2, x1);
        EXPECT_TRUE(fptest::PlatneXml(Vystup()));
    }
}

}  // namespace

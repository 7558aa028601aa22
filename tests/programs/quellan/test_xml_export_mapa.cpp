// The map in the XML export: the areas of the stand groups found in the map
// hierarchy, and the objects of the map layers.
#include <map>

#include "framework/Worlds.h"
#include "graphics/WCS.h"
#include "programs/quellan/e_LHCModel.h"
#include "tests/programs/quellan/xml_export_fixture.h"

using namespace forest;
using fptest::Linie;
using fptest::PrectenyXml;
using fptest::Prstenec;
using fptest::SVlastnostmi;
using fptest::TestovaMapa;

namespace {

class XmlExportMapy : public fptest::XmlExportFixture {
protected:
    void SetUp() override {
        XmlExportFixture::SetUp();
        Oddeleni(5, [](TOddeleni& odd) {
            TPorost* por = fptest::PridejPorost(odd, "a", "1");
            fptest::PridejEtaz(*fptest::PridejSkupinu(*por, "1", "3K", 1.0), "1", 12);
            fptest::PridejEtaz(*fptest::PridejSkupinu(*por, "2", "3K", 1.0), "1", 12);
        });
        // Group 1 has one area of one closed line with two holes; group 2
        // is missing from the map.
        auto skupina = std::make_unique<e_LHCModel::TPorostniSkupina>("1");
        auto* plochy = new TAreaString();
        auto* plocha = new TPolyLineAreaElement();
        plocha->AppendCoords(Linie({{-700000.5, -1100000.25}, {-700000.5, -1100100}, {-700100, -1100100},
                                    {-700100, -1100000.25}, {-700000.5, -1100000.25}}),
                             true);
        plocha->AddHole(Prstenec({{-700010, -1100010}, {-700010, -1100020}, {-700020, -1100020}}));
        plocha->AddHole(Prstenec({{-700050, -1100050}, {-700050, -1100060}, {-700060, -1100060}}));
        plochy->AddElement(plocha);
        skupina->AddElement(plochy);
        mapa_.uzly["12345|5|a|1|1"] = std::move(skupina);

        auto* bod = SVlastnostmi<TFerumPointProps>(new TPointElement(), 5);
        bod->SetX(-10.5);
        bod->SetY(-20.25);
        auto* text = SVlastnostmi<TFerumTextProps>(new TTextElement(), 9);
        text->Text = "Žďár";
        mapa_.Vrstva("PNT_BLK", {bod});
        mapa_.Vrstva("LIN_BLK", {SVlastnostmi<TFerumLineProps>(Linie({{1, 2}, {3, 4}}), 5)});
        mapa_.Vrstva("LIN_SLU", {SVlastnostmi<TFerumLineProps>(Linie({{7, 8}, {9, 9}}), 5, 1002),
                                 SVlastnostmi<TFerumLineProps>(Linie({{7, 8}, {9, 9}}), 5, 999)});
        mapa_.Vrstva("TXT_BLK", {text});
        fptest::writeFile(program() / "SubstituceDruhu.ini", "[LIN]\r\n5=77\r\n[ARE]\r\n[PNT]\r\n[TXT]\r\n");
    }
    quellan::ZadaniExportuXml ZadaniMapy() {
        quellan::ZadaniExportuXml z = Zadani(quellan::VariantaXml::Mapa);
        z.mapa = &mapa_;
        return z;
    }
    TestovaMapa mapa_;
};

TEST_F(XmlExportMapy, AreasOfTheStandGroupsAreRings) {
    const quellan::VysledekExportuXml v = quellan::ExportujDoXml(ZadaniMapy());
    EXPECT_TRUE(fptest::PlatneXml(v.xml)) << fptest::readFile(v.xml);
    const PrectenyXml xml(v.xml);
    ASSERT_TRUE(xml.Precten());
    // Two stand groups write PSK_OBRAZ; the one missing from the map has no MP.
    EXPECT_EQ(xml.Pocet("PSK_OBRAZ"), 2u);
    ASSERT_EQ(xml.Pocet("MP"), 1u);
    ASSERT_EQ(xml.Pocet("P"), 1u);
    // The outline and one ring per hole, each closed by its first point.
    const auto kruhy = xml.Elementy("L");
    ASSERT_GE(kruhy.size(), 3u);
    int body = 0;
    for (xmlNode* b = kruhy[0]->children; b; b = b->next) body += b->type == XML_ELEMENT_NODE;
    EXPECT_EQ(body, 5);
    EXPECT_EQ(xml.Atribut("B", "S", 0), "1100000.250000$700000.500000");
    EXPECT_EQ(xml.Atribut("B", "S", 4), "1100000.250000$700000.500000");
    EXPECT_EQ(xml.Atribut("B", "S", 5), "1100010.000000$700010.000000");
    EXPECT_EQ(xml.Atribut("B", "S", 8), "1100010.000000$700010.000000");
}

TEST_F(XmlExportMapy, ObjectsOfTheLayers) {
    const quellan::VysledekExportuXml v = quellan::ExportujDoXml(ZadaniMapy());
    EXPECT_TRUE(fptest::PlatneXml(v.xml)) << fptest::readFile(v.xml);
    const PrectenyXml xml(v.xml);
    ASSERT_TRUE(xml.Precten());
    // The point and the line of symbol 1002 of "LIN_SLU" (as a point turned
    // by a quarter); the line of symbol 999 is left out.
    ASSERT_EQ(xml.Pocet("KBO"), 2u);
    EXPECT_EQ(xml.Atribut("KBO", "BOD_DRUH", 0), "5");
    EXPECT_EQ(xml.Atribut("KBO", "BOD_UHELZN", 1), "1.57");
    EXPECT_EQ(xml.Atribut("KBO", "BOD_ZNACKA", 1), "1001");
    // Lines: the kind substituted for lines only.
    ASSERT_EQ(xml.Pocet("KLO"), 3u);
    EXPECT_EQ(xml.Atribut("KLO", "LIN_DRUH", 0), "77");
    EXPECT_EQ(xml.Pocet("ML"), 3u);
    ASSERT_EQ(xml.Pocet("KTO"), 1u);
    EXPECT_EQ(xml.Atribut("KTO", "TEXT"), "Žďár");
    EXPECT_EQ(xml.Atribut("KTO", "TXT_STYL"), "9");
    // The point's reference point, Y first.
    const auto kbo = xml.Elementy("KBO");
    const std::string bajty = fptest::readFile(v.xml);
    EXPECT_NE(bajty.find("<B S=\"20.250000$10.500000\"/>"), std::string::npos);
    // Exported again in the same run: the same bytes.
    EXPECT_EQ(fptest::readFile(quellan::ExportujDoXml(ZadaniMapy()).xml), bajty);
}

TEST_F(XmlExportMapy, TheWorldsHierarchyAndLayers) {
    TWCSWorld svet;
    SetWorld(&svet);
    quellan::MapaZHierarchie mapa;
    EXPECT_EQ(mapa.Uzel("12345", "5", "a", "1", "1"), nullptr);
    auto* data = new TRectEntity("DATA");
    auto* hierarchie = new TRectEntity("HIERARCHY");
    TRectEntity* uzel = hierarchie;
    for (TRectEntity* dalsi : {static_cast<TRectEntity*>(new e_LHCModel::TLHC("12345")),
                               static_cast<TRectEntity*>(new e_LHCModel::TOddeleni("5")),
                               static_cast<TRectEntity*>(new e_LHCModel::TDilec("a")),
                               static_cast<TRectEntity*>(new e_LHCModel::TPorost("1")),
                               static_cast<TRectEntity*>(new e_LHCModel::TPorostniSkupina("1"))}) {
        uzel->AddElement(dalsi);
        uzel = dalsi;
    }
    data->AddElement(hierarchie);
    svet.GetObjectModel()->AddElement(data);
    auto* vrstvy = new TRectEntity("LAYERS");
    svet.GetObjectModel()->AddElement(vrstvy);
    EXPECT_EQ(mapa.Uzel("12345", "5", "a", "1", "1"), uzel);
    EXPECT_EQ(mapa.Uzel("12345", "5", "a", "1", "2"), nullptr);
    EXPECT_EQ(mapa.Uzel("12345", "6", "a", "1", "1"), nullptr);
    EXPECT_EQ(mapa.Vrstvy(), vrstvy);
    SetWorld(nullptr);
}

}  // namespace

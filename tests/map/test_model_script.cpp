// Layer and model scripts, their expansion on disk, and map models built from them.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/E_props.h"
#include "graphics/Interpret.h"
#include "map/E_Register.h"
#include "map/ModelCreator.h"
#include "map/ModelScript.h"
#include "platform/fs/settings.h"
#include "tests/map/gis_fixture.h"

namespace {

namespace stdfs = std::filesystem;

// A world whose drive D is the test's temporary folder.
class ScriptTest : public GisTest {
protected:
    void SetUp() override {
        GisTest::SetUp();
        // The settings are shared by the whole process, so they are copied before drive D is
        // redirected and put back in TearDown. Without that, later tests would look for D in this
        // test's folder.
        saved_ = platform::SuiteSettings::current();
        // From here on a path such as D:\GIS\A.BLK means GIS/A.BLK under the temporary folder.
        platform::SuiteSettings::current().drives['D'] = dir.path();
    }
    void TearDown() override {
        platform::SuiteSettings::current() = saved_;
        GisTest::TearDown();
    }
    // The creator's script from the lines.
    static TModelScript* Feed(TModelScriptCreator& creator, std::initializer_list<const char*> lines) {
        // The creator keeps its state between lines: an option line belongs to the layer line last
        // accepted, so the order of the lines matters. The result is null while no layer has been
        // seen.
        for (const char* line : lines) creator.SetNextLayer(line);
        return creator.Script();
    }
    static std::vector<std::string> Paths(TLayerScript* layer) {
        std::vector<std::string> out;
        // Keeps the order in which the entries were found, so the comparisons in the tests check
        // the order as well as the contents.
        for (TPathElement* p : layer->PathEntries()) out.push_back(p->Value());
        return out;
    }
    static std::vector<std::string> Lines(TModelScript* script) {
        TStringListFromModelScript writer;
        writer.SetInput(script);
        writer.Execute();
        auto* list = dynamic_cast<TStringListElement*>(writer.GetOutput());
        std::vector<std::string> out;
        // With no output the result is an empty list. The texts are copied out because the writer
        // goes away at the end of this function.
        if (list)
            for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->StringItem(i)->GetNameIsValue());
        return out;
    }

    platform::SuiteSettings saved_;
};

TEST_F(ScriptTest, LayerAndOptionLines) {
    TModelScriptCreator creator;
    EXPECT_EQ(Feed(creator, {"@Early=1", "no equals sign", "=x"}), nullptr);  // nothing before a layer
    // Blanks around the equals sign are dropped and the kind keeps its case. "xyz=1" is neither a
    // known kind nor marked by @ or !, so it is skipped and two options remain. The creator still
    // works after the refused lines above.
    TModelScript* script = Feed(creator, {"lin = A.BLK", "@Barva=3", "xyz=1", "!DRUH=1,2"});
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->Layers().size(), 1u);
    TLayerScript* layer = script->Layers()[0];
    EXPECT_EQ(layer->GetName(), "lin");
    EXPECT_EQ(layer->Description, "A.BLK");
    ASSERT_NE(layer->Options(), nullptr);
    ASSERT_EQ(layer->Options()->MemberCount(), 2u);
    EXPECT_EQ(layer->Options()->GetNameAt(0), "@Barva");
    EXPECT_EQ(layer->Options()->GetValueAt(0), "3");
    EXPECT_EQ(layer->Options()->GetNameAt(1), "!DRUH");

    layer->SetPropertyValue("GoIntoDirs", "True");
    // Switching on what is already on must not put a second plus sign before the pattern. The flag
    // is stored in the description itself, as the leading "+".
    layer->SetGoIntoDirs(true);
    EXPECT_EQ(layer->Description, "+A.BLK");
    layer->SetGoIntoDirs(false);
    EXPECT_EQ(layer->Description, "A.BLK");

    layer->FreeAll();
    EXPECT_EQ(layer->Options(), nullptr);
    EXPECT_EQ(layer->Description, "");
}

TEST_F(ScriptTest, TextToObjectsToTextUnchanged) {
    const std::vector<std::string> text = {"LIN=+*.BLK", "@COLOR=3", "!DRUH=1,2", "ARE=A.BLK",
                                           "ELEMENT=TCross", "@Step=500", "RAS=C:\\RASTRY\\*.TIF"};
    TModelScriptCreator creator;
    creator.DataDirectory = "D:\\GIS";
    std::unique_ptr<TStringListElement> input(TStringListElement::CreateFromStrings({}));
    // This input goes through a string list and Execute, while the second creator below gets its
    // lines one by one. Both ways must lead to the same script.
    for (const std::string& line : text) input->NextNameIsValue(line);
    creator.SetInput(input.get());
    creator.Execute();
    auto* script = dynamic_cast<TModelScript*>(creator.GetOutput());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Lines(script), text);  // path entries are not written

    TModelScriptCreator again;
    for (const std::string& line : Lines(script)) again.SetNextLayer(line);
    EXPECT_EQ(Lines(again.Script()), text);
}

TEST_F(ScriptTest, ExpansionOnDisk) {
    const stdfs::path gis = dir / "GIS";
    // Blocks are directories, so the BLK patterns have to match directories. DIR.TIF is a
    // directory as well, and the raster pattern must leave it out.
    for (const char* d : {"A.BLK", "b.blk", "DIR.TIF", "Sub/C.Blk", "Sub/Deeper/E.BLK"}) stdfs::create_directories(gis / d);
    fptest::writeFile(gis / "X.TIF", "raster");
    fptest::writeFile(gis / "F.BLK.TXT", "not a block");
    stdfs::create_directory_symlink(gis, gis / "Sub" / "loop");  // back to the top

    TModelScriptCreator creator;
    // Differs in case from GIS on disk. Results keep this spelling for the start of the path and
    // take the names they find as they stand on disk, such as b.blk and C.Blk.
    creator.DataDirectory = "d:\\gis";
    // The leading plus asks for subdirectories; without it just the one directory is searched, as
    // in the second layer. A path with a drive of its own is not joined to the data directory.
    TModelScript* script = Feed(creator, {"LIN=+*.BLK", "ARE=*.blk", "RAS=*.TIF", "RAS=C:\\RASTRY\\*.TIF", "PNT=A.BLK",
                                          "TXT=Sub\\*.BLK", "LIN=+Sub\\*.blk", "ELEMENT=TCross"});
    creator.Execute();
    const auto layers = script->Layers();
    // The link in Sub points back to the directory where this search began, so it adds nothing.
    // Without a record of visited directories the search would never end.
    EXPECT_EQ(Paths(layers[0]), (std::vector<std::string>{"d:\\gis\\A.BLK", "d:\\gis\\b.blk", "d:\\gis\\Sub\\C.Blk",
                                                          "d:\\gis\\Sub\\Deeper\\E.BLK"}));
    EXPECT_EQ(Paths(layers[1]), (std::vector<std::string>{"d:\\gis\\A.BLK", "d:\\gis\\b.blk"}));
    EXPECT_EQ(Paths(layers[2]), std::vector<std::string>{"d:\\gis\\X.TIF"});  // files only
    EXPECT_EQ(Paths(layers[3]), std::vector<std::string>{"C:\\RASTRY\\*.TIF"});
    EXPECT_EQ(Paths(layers[4]), std::vector<std::string>{"d:\\gis\\A.BLK"});
    EXPECT_EQ(Paths(layers[5]), std::vector<std::string>{"d:\\gis\\Sub\\C.Blk"});
    // From Sub the link reaches the top once; through it, Sub is not entered again.
    EXPECT_EQ(Paths(layers[6]), (std::vector<std::string>{"d:\\gis\\Sub\\C.Blk", "d:\\gis\\Sub\\Deeper\\E.BLK",
                                                          "d:\\gis\\Sub\\loop\\A.BLK", "d:\\gis\\Sub\\loop\\b.blk"}));
    EXPECT_TRUE(Paths(layers[7]).empty());

    // Expanding again replaces the entries.
    creator.Execute();
    EXPECT_EQ(Paths(layers[4]).size(), 1u);
    // No match and a missing directory both give an empty list, so callers need no check
    // beforehand.
    EXPECT_TRUE(map::FindInDirectory("d:\\gis\\", "*.NONE", 47).empty());
    EXPECT_TRUE(map::FindRecursive("d:\\nowhere", "*", 16).empty());
}

TEST_F(ScriptTest, PathHelpers) {
    // A drive letter with a colon is enough, even with no backslash after it. Such a path is then
    // not put under the data directory.
    EXPECT_TRUE(map::IsAbsolutePath("D:A"));
    EXPECT_TRUE(map::IsAbsolutePath("\\GIS"));
    EXPECT_TRUE(map::IsAbsolutePath("/srv/gis"));
    EXPECT_FALSE(map::IsAbsolutePath("GIS\\A.BLK"));
    EXPECT_EQ(map::KindForExtension(".TBX"), "TXT");
    EXPECT_EQ(map::KindForExtension(".CRD"), "LIN");
    EXPECT_EQ(map::KindForExtension(".TIF"), "RAS");
    EXPECT_EQ(map::KindForExtension(".SHP"), "ARE");
    // An unknown extension falls back to LIN, the same kind as .CRD.
    EXPECT_EQ(map::KindForExtension(".XYZ"), "LIN");
    EXPECT_TRUE(map::IsBlockFileExtension(".CRD"));
    EXPECT_FALSE(map::IsBlockFileExtension(".SHP"));

    TFerumImportSource source;
    source.SetPropertyValue("NewBlock", "D:\\A.BLK");
    // Setting NewBlock appends to the list of blocks. The empty value adds no entry, so one path
    // remains.
    source.SetPropertyValue("NewBlock", "");
    source.SetPropertyValue("NewRaster", "D:\\R.TIF");
    EXPECT_EQ(source.GetPropertyValue("NewBlock"), "");
    ASSERT_NE(source.Blocks(), nullptr);
    EXPECT_EQ(source.Blocks()->Paths(), std::vector<std::string>{"D:\\A.BLK"});
    // A list comes into being with its first entry; until then the getter gives null and has to be
    // checked.
    EXPECT_EQ(source.Libraries(), nullptr);
    EXPECT_EQ(source.Rasters()->Paths(), std::vector<std::string>{"D:\\R.TIF"});
}

TEST_F(ScriptTest, RegroupedByDirectory) {
    TModelScript script;
    auto* lines = new TLayerScript("LIN", "+*.BLK");
    lines->AddOption(TStringElement::CreateNamed("@Barva", "3"));
    // The two entries lie in different directories, so this one layer is split and appears in both
    // groups.
    lines->AddPathEntry(new TPathElement("D:\\A\\X.BLK"));
    lines->AddPathEntry(new TPathElement("D:\\B\\Y.BLK"));
    script.AddElement(lines);
    auto* areas = new TLayerScript("ARE", "Z.BLK");
    // Differs from D:\A in case alone and must join that group, which keeps the spelling met
    // first.
    areas->AddPathEntry(new TPathElement("d:\\a\\Z.BLK"));
    script.AddElement(areas);

    TModelScriptToDynamicModel tool;
    tool.SetInput(&script);
    tool.Execute();
    auto* model = dynamic_cast<TDynamicModel*>(tool.GetOutput());
    ASSERT_NE(model, nullptr);
    // While the model is inactive GetItem returns the scripts themselves, which is what makes the
    // cast below valid.
    EXPECT_FALSE(model->GetActive());
    ASSERT_EQ(model->MemberCount(), 2u);
    auto* a = static_cast<TModelScript*>(model->GetItem(0));
    EXPECT_EQ(a->GetName(), "D:\\A\\");
    EXPECT_EQ(model->GetItem(1)->GetName(), "D:\\B\\");
    ASSERT_EQ(a->Layers().size(), 2u);
    EXPECT_EQ(Paths(a->Layers()[0]), std::vector<std::string>{"D:\\A\\X.BLK"});
    // The split layers point to the same options object, so a change made through one is seen by
    // the others.
    EXPECT_EQ(a->Layers()[0]->Options(), lines->Options());  // shared
    EXPECT_EQ(a->Layers()[1]->GetName(), "ARE");
}

// --- Map models --------------------------------------------------------------------------

gisfix::Line Line(std::int32_t cislo, double a1, double a2, double b1, double b2) {
    gisfix::Line l;
    l.Cislo = cislo;
    l.Druh = 1;
    l.Coords = {{a1, a2}, {b1, b2}};
    return l;
}

// Adds real block files to the script fixture, so that scripts can be built into models.
class ModelTest : public ScriptTest {
protected:
    // Blocks B1 (two lines) and B2 (one line) under D:\GIS, with their boxes.
    void SetUp() override {
        ScriptTest::SetUp();
        gisfix::BlockWriter b1;
        b1.AddLine(Line(1, 600000, 1100000, 600100, 1100000));
        b1.AddLine(Line(2, 600000, 1100050, 600100, 1100050));
        // The box is written as information of the block and is larger than its two lines. B2 gets
        // none.
        b1.SetInfo("OPSANYOBDELNIKBLOKU=600000 1100000 600200 1100100\r\n");
        b1.Write(dir / "GIS" / "B1.BLK");
        gisfix::BlockWriter b2;
        b2.AddLine(Line(1, 700000, 1100000, 700100, 1100000));
        b2.Write(dir / "GIS" / "B2.BLK");
        fptest::writeFile(dir / "GIS" / "S.SHP", "shape");
    }
    TModelScript* Script(TModelScriptCreator& creator, std::initializer_list<const char*> lines) {
        // The directory has to be known before Execute, which turns the relative patterns into
        // paths.
        creator.DataDirectory = "D:\\GIS";
        Feed(creator, lines);
        creator.Execute();
        return creator.Script();
    }
};

TEST_F(ModelTest, LayersFromBlocksCarryTheirOptions) {
    TModelScriptCreator creator;
    // Each option follows the layer it belongs to, so "@Barva" goes to the first LIN and the next
    // two to the second.
    TModelScript* script =
        Script(creator, {"LIN=B1.BLK", "@Barva=5", "LIN=*.BLK", "@Znacka=2", "!DRUH=1", "RAS=*.SHP", "lin=B1.BLK",
                         "ELEMENT=TDrawRectangle", "@PenWidth=2", "ELEMENT=TNoSuchThing"});
    TModelByScriptCreator builder;
    builder.SetInput(script);
    builder.Execute();
    auto* model = dynamic_cast<TRectEntity*>(builder.GetOutput());
    ASSERT_NE(model, nullptr);
    // Two renderer layers and one element: the .SHP layer, the lower-case
    // kind and the unknown class add nothing.
    ASSERT_EQ(model->MemberCount(), 3u);
    auto* first = dynamic_cast<TInterpretLayer*>(model->Member(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "B1.BLK");
    EXPECT_EQ(first->Path, "B1.BLK");
    EXPECT_EQ(first->LayerType, "LIN");
    ASSERT_EQ(first->MemberCount(), 1u);
    TElement* lines = first->Member(0);
    EXPECT_EQ(static_cast<TEntity*>(lines)->MemberCount(), 2u);
    EXPECT_EQ(lines->GetPropertyValue("Barva"), "5");
    // The option reaches the objects inside the layer as well as the layer itself, so it can be
    // read from either.
    EXPECT_EQ(static_cast<TEntity*>(lines)->Member(0)->GetPropertyValue("Barva"), "5");

    auto* second = dynamic_cast<TInterpretLayer*>(model->Member(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "*.BLK");
    ASSERT_EQ(second->MemberCount(), 2u);  // one spatial layer per block
    // Looks at the second block's layer, which shows that the options are not given to the first
    // one alone.
    EXPECT_EQ(second->Member(1)->GetPropertyValue("Znacka"), "2");
    EXPECT_EQ(second->Member(1)->GetPropertyValue("!DRUH"), "1");
    // Block coordinates change sign in the model, so B2's largest value, 700100, becomes the
    // smallest x.
    EXPECT_DOUBLE_EQ(model->GetMinX(), -700100);  // grown by both blocks

    auto* rect = dynamic_cast<TDrawRectangle*>(model->Member(2));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->PenWidth, 2);
    EXPECT_EQ(scripted->texts().back(), "Neregistrovaný element: TTNoSuchThing");
}

TEST_F(ModelTest, WindowSkipsBlocksOnlyWhenAllFourBoundsAreSet) {
    TModelScriptCreator creator;
    TModelScript* script = Script(creator, {"LIN=B1.BLK"});
    TModelByScriptCreator builder;
    builder.SetPropertyValue("MinX", "100");
    // The width is counted from MinX, so MinX comes first: 100 + 500 = 600. DeltaX then moves both
    // bounds by 100, to 200 and 700.
    builder.SetPropertyValue("Width", "500");
    EXPECT_EQ(builder.MaxX, 600);
    builder.SetPropertyValue("DeltaX", "100");
    EXPECT_EQ(builder.MinX, 200);
    EXPECT_EQ(builder.MaxX, 700);
    builder.MinY = 1;
    builder.SetHeight(1);
    // A height of 1 above MinY = 1 puts MaxY at 2 and the middle at 1.5.
    EXPECT_DOUBLE_EQ(builder.CenterY(), 1.5);
    builder.CutLayer = true;
    builder.SetInput(script);
    builder.Execute();
    EXPECT_EQ(builder.Result()->MemberCount(), 0u);  // the block lies outside

    TModelByScriptCreator whole;
    // A bound of 0 counts as not set. The window is therefore ignored, and both lines come through
    // although cutting is on.
    whole.MinX = 0, whole.MinY = 1, whole.MaxX = 2, whole.MaxY = 2;
    whole.CutLayer = true;
    whole.SetInput(script);
    whole.Execute();
    ASSERT_EQ(whole.Result()->MemberCount(), 1u);
    EXPECT_EQ(static_cast<TEntity*>(static_cast<TEntity*>(whole.Result()->Member(0))->Member(0))->MemberCount(), 2u);

    // A window meeting the block and cutting: only the line inside it.
    TModelByScriptCreator cut;
    // The lines lie at y = -1100000 and y = -1100050 after the change of sign. The window spans
    // -1100060 to -1100040, so just the second is kept.
    cut.MinX = -600200, cut.MinY = -1100060, cut.MaxX = -599900, cut.MaxY = -1100040;
    cut.CutLayer = true;
    cut.SetInput(script);
    cut.Execute();
    ASSERT_EQ(cut.Result()->MemberCount(), 1u);
    EXPECT_EQ(static_cast<TEntity*>(static_cast<TEntity*>(cut.Result()->Member(0))->Member(0))->MemberCount(), 1u);
}

TEST_F(ModelTest, DynamicModelBuildsOnceAndSwitchingFreesTheRegister) {
    TModelScriptCreator creator;
    TModelScript* script = Script(creator, {"LIN=B1.BLK", "LIN=B2.BLK"});
    // Both blocks lie in one directory: two scripts of their own.
    auto* one = new TModelScript("ONE");
    auto* two = new TModelScript("TWO");
    auto* l1 = new TLayerScript("LIN", "B1.BLK");
    // Takes over the path already expanded by the creator, so the new layers need no run of their
    // own.
    l1->AddPathEntry(script->Layers()[0]->PathEntries()[0]);
    one->AddElement(l1);
    auto* l2 = new TLayerScript("LIN", "B2.BLK");
    l2->AddPathEntry(script->Layers()[1]->PathEntries()[0]);
    two->AddElement(l2);
    TDynamicModel model;
    model.AddElement(one);
    model.AddElement(two);
    EXPECT_EQ(model.GetActualIndex(), -1);
    EXPECT_EQ(model.GetItem(0), one);  // not active: the scripts

    // From now on GetItem builds a map model from the script at that index and returns it instead
    // of the script.
    model.SetActive(true);
    TElement* built = model.GetItem(0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(model.GetItem(0), built);  // built once
    EXPECT_EQ(model.GetActualIndex(), 0);
    fw::Weak<TRegister> reg = WorldRegister(false);
    ASSERT_TRUE(reg);
    // Weak references to one object at each level, from the layer down to a single line, show
    // later whether the whole tree was freed and not just its root.
    fw::Weak<TElement> layer = static_cast<TEntity*>(built)->Member(0);
    fw::Weak<TElement> object = static_cast<TEntity*>(static_cast<TEntity*>(layer.get())->Member(0))->Member(0);

    fw::Weak<TElement> first = built;
    // Asking for another index releases the current model before the new one is kept, so pointers
    // into the first model are dead after this call.
    TElement* other = model.GetItem(1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(model.GetActualIndex(), 1);
    EXPECT_FALSE(first);  // the first model was freed (its address may come back)
    EXPECT_FALSE(layer);
    EXPECT_FALSE(object);
    EXPECT_FALSE(reg);
    // The old register went with its model and this is a new one, so nothing registered for the
    // first model can be found through it.
    EXPECT_TRUE(WorldRegister(false));  // the new model's register

    // The model holds two scripts, so 7 is out of range. The current model and its register are
    // let go and none takes their place.
    model.SetActualIndex(7);  // no such script: the model is released
    EXPECT_EQ(model.GetActualModel(), nullptr);
    EXPECT_FALSE(WorldRegister(false));
}

}  // namespace

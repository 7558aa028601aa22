// What the explorer and the property editor show, without their windows;
// and creating a folder inside another.
#include <filesystem>
#include <stdexcept>

#include "fixture.h"
#include "framework/E_type.h"
#include "framework/ModelExplorer.h"
#include "framework/SelectDir.h"
#include "framework/Tools.h"
#include "framework/Worlds.h"
#include "tests/support/support.h"

namespace {

// Checks the data behind the explorer tree and the property editor as plain values, and then
// folder creation on disk. Small graphs of entities are built by hand, and the fw::explorer
// functions are asked for members, owners and status texts. Property sheets are read from an
// element, from the application object and from a tool whose one published property throws when
// read, which shows how a sheet reports a failing getter.
class TVadnyNastroj : public TTool {
    FP_CLASS(TVadnyNastroj, TTool)
public:
    TElement* Vadny() const { throw std::runtime_error("nelze číst"); }
    void SetVadny(TElement*) {}
};

}  // namespace

FP_DEFINE_CLASS(TVadnyNastroj, fw::prop<&Self::Vadny, &Self::SetVadny>("Vadny"))

namespace {

class ExplorerModelTest : public FrameworkTest {};

TEST_F(ExplorerModelTest, NodesOfMembersAndOwners) {
    TOwnerEntity root("Koren");
    auto* a = new TOwnerEntity("A");
    auto* b = new TOwnerEntity("B");
    root.AddElement(a);
    root.AddElement(b);
    auto* shared = new TOwnerElement("Spolecny");
    a->AddElement(shared);
    b->AddElement(shared);
    // The flag picks the direction: false lists members, true lists owners, both in the order they
    // were added.
    EXPECT_EQ(fw::explorer::Children(root, false), (std::vector<TElement*>{a, b}));
    EXPECT_EQ(fw::explorer::Children(*shared, true), (std::vector<TElement*>{a, b}));
    // The first entry of the same list Children gives for that direction; an empty list gives
    // nullptr.
    EXPECT_EQ(fw::explorer::FirstChild(*shared, true), a);
    EXPECT_EQ(fw::explorer::FirstChild(*shared, false), nullptr);
    EXPECT_EQ(fw::explorer::MemberCount(*shared), 0);
    EXPECT_EQ(fw::explorer::OwnerCount(*shared), 2);
    EXPECT_EQ(fw::explorer::StatusText(root), "Koren (TOwnerEntity) R+");
    EXPECT_EQ(fw::explorer::StatusText(*a), "A (TOwnerEntity) R+");
    TVadnyNastroj stranger;
    stranger.SetName("X");
    EXPECT_EQ(fw::explorer::StatusText(stranger), "X (TVadnyNastroj) R-");
    // An envelope shows the entity it was last added to.
    auto* envelope = new TEnvelopeEntity;
    b->AddElement(envelope);
    EXPECT_EQ(fw::explorer::Children(*envelope, true), (std::vector<TElement*>{b}));
    EXPECT_EQ(fw::explorer::OwnerCount(*envelope), 1);
}

TEST_F(ExplorerModelTest, PropertySheet) {
    TStringElement text("SM");
    text.SetName("Drevina");
    fw::PropertySheet sheet = fw::ReadPropertySheet(text);
    EXPECT_EQ(sheet.classLabel, "Drevina : TStringElement");
    EXPECT_TRUE(sheet.elementPage);
    // The caption names TOwnerElement, not the class of the object itself, which stands in
    // classLabel.
    EXPECT_EQ(sheet.elementPageCaption, "TOwnerElement");
    ASSERT_FALSE(sheet.elementRows.empty());
    EXPECT_EQ(sheet.elementRows[0].name, "ID");
    // The element was created on its own and added to no owner, and its ID reads -1.
    EXPECT_EQ(sheet.elementRows[0].text, "-1");
    EXPECT_EQ(sheet.propertyRows.back().name, "NameIsValue");
    EXPECT_FALSE(sheet.error);

    // A non-element: no element page, objects by their name or class.
    fw::PropertySheet app = fw::ReadPropertySheet(Application());
    EXPECT_FALSE(app.elementPage);
    EXPECT_TRUE(app.elementRows.empty());
    for (const auto& row : app.propertyRows) {
        if (row.name == "MainForm") {
            EXPECT_EQ(row.text, "nil");
        }
    }

    TVadnyNastroj tool;
    TTool input("Vstup");
    tool.SetInput(&input);
    fw::PropertySheet broken = fw::ReadPropertySheet(tool);
    EXPECT_EQ(broken.error, "Error filling property form (Vadny)");
    // Starts false so that a missing Input row fails the test just as a wrong text does.
    bool sawInput = false;
    for (const auto& row : broken.propertyRows) {
        if (row.name == "Input") sawInput = row.text == "Vstup";
        // The failing property gets no row; only the error text names it, and the Input row is
        // still there.
        EXPECT_NE(row.name, "Vadny");
    }
    EXPECT_TRUE(sawInput);
    EXPECT_EQ(fw::NearestFrameworkBase(tool), &TOwnerEntity::staticClass());
}

TEST_F(ExplorerModelTest, SubfolderIsCreatedInsideTheFolderOnly) {
    fptest::TempDir dir;
    EXPECT_EQ(fw::CreateSubfolder(dir.path(), "Nova"), dir / "Nova");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Nova"));
    // "Nova" is refused because it was created just above, so the order of these steps matters.
    // The others are empty, name the folder itself or its parent, or hold a separator.
    for (const char* bad : {"Nova", "", ".", "..", "a/b", "a\\b"}) {
        try {
            fw::CreateSubfolder(dir.path(), bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            const std::string path = (dir.path() / bad).string();
            // The message must end with ": " and the full path. For the empty name that path is
            // the folder with a trailing separator.
            EXPECT_EQ(text.substr(text.size() - path.size() - 2), ": " + path) << bad;
        }
    }
    // Refusing "a/b" must not leave the outer folder "a" behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
}

}  // namespace

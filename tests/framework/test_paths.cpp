// Element paths: values, lists and objects reached through object
// properties, member searches and ELEMENT., and the errors with positions.
#include <string>
#include <vector>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/E_paths.h"
#include "framework/E_type.h"

namespace {

// An object that is not an element.
class TPathTag : public TPersistent {
    FP_CLASS(TPathTag, TPersistent)
public:
    std::string Label = "štítek";
};
// The quoted name is what a path uses to reach the field, as in "Tag.Label".
FP_DEFINE_CLASS(TPathTag, fw::field<&Self::Label>("Label"))

class TPathNode : public TOwnerEntity {
    FP_CLASS(TPathNode, TOwnerEntity)
public:
    TPathNode() = default;
    explicit TPathNode(std::string name) : TOwnerEntity(std::move(name)) {}
    // Link and Tag only point at objects held elsewhere: the fixture aims Link at another member
    // of root and Tag at its own tag.
    TElement* Link = nullptr;
    TPathTag* Tag = nullptr;
    std::int32_t Number = 0;
};
FP_DEFINE_CLASS(TPathNode,
    fw::field<&Self::Link>("Link"),
    fw::field<&Self::Tag>("Tag"),
    fw::field<&Self::Number>("Number"))

class PathsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Searches by class look the name up in the class register, so
        // FindElementByClass(TPathNode) depends on this.
        if (!FindElementClass("TPathNode")) RegisterElementClass(TPathNode::staticClass());
        // Root holds Alfa and then Beta, an order the list paths and the search by class rely on.
        // Alfa holds a string element and points to Beta and the tag; Beta keeps a null Link and
        // has Number 42.
        root.AddElement(a);
        root.AddElement(b);
        a->AddElement(new TStringElement("hodnota"));
        a->Link = b;
        a->Tag = &tag;
        b->Number = 42;
    }
    TPathNode root{"Root"};
    TPathNode* a = new TPathNode("Alfa");
    TPathNode* b = new TPathNode("Beta");
    TPathTag tag;

    // The text of the error a path raises.
    template <class F>
    std::string errorOf(F&& f) {
        // A call that raises nothing yields a marker text, so an expected but absent error shows
        // up as a readable mismatch. The exception type is lost here, hence the separate
        // EXPECT_THROW checks in Errors.
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(PathsTest, ValuePaths) {
    EXPECT_EQ(root.GetValueByPath("Name"), "Root");
    EXPECT_EQ(root.GetValueByPath(""), "");
    EXPECT_EQ(root.GetValueByPath("FindElementByName(alfa).Name"), "Alfa");
    // Blanks around words, parentheses and dots are ignored, and so is letter case.
    EXPECT_EQ(root.GetValueByPath(" findelementbyname ( Beta ) . Number "), "42");
    EXPECT_EQ(root.GetValueByPath("FINDELEMENTBYNAME(Alfa).Link.Number"), "42");
    EXPECT_EQ(root.GetValueByPath("FINDELEMENTBYNAME(Alfa).Tag.Label"), "štítek");
    // The element was created with the value "hodnota" and given no name, so Name answers with its
    // class name.
    EXPECT_EQ(root.GetValueByPath("FindElementByName(Alfa).FindElementByClass(TStringElement).Name"),
              "TStringElement");
    // Alfa and Beta both match the class; the first member added wins.
    EXPECT_EQ(root.GetValueByPath("FindElementByClass(TPathNode).Name"), "Alfa");
}

TEST_F(PathsTest, ElementPaths) {
    EXPECT_EQ(root.GetElementByPath("FindElementByName(Alfa)"), a);
    // A search that finds nothing as the last step gives null. The same search followed by another
    // step is an error, as the Gama cases in Errors show.
    EXPECT_EQ(root.GetElementByPath("FindElementByName(Gama)"), nullptr);
    EXPECT_EQ(root.GetElementByPath("FindElementByName(Alfa).Link"), b);
    // The result need not be an element: the tag is only a TPersistent.
    EXPECT_EQ(root.GetElementByPath("FindElementByName(Alfa).Tag"), &tag);
    EXPECT_EQ(root.GetElementByPath("FindElementByName(Beta).Link"), nullptr);
    EXPECT_EQ(root.GetElementByPath("Nothing"), nullptr);
}

TEST_F(PathsTest, ListPaths) {
    EXPECT_EQ(root.GetValuesByPath("ELEMENT.Name"), (std::vector<std::string>{"Alfa", "Beta"}));
    EXPECT_EQ(root.GetValuesByPath("element.Number"), (std::vector<std::string>{"0", "42"}));
    // Without an ELEMENT step the list holds just the one value the path leads to.
    EXPECT_EQ(root.GetValuesByPath("FindElementByName(Beta).Number"), (std::vector<std::string>{"42"}));
    EXPECT_EQ(root.GetValuesByPath("FindElementByName(Alfa).Element.Name"),
              (std::vector<std::string>{"TStringElement"}));
}

TEST_F(PathsTest, Errors) {
    struct Case {
        const char* path;
        int mode;  // 0 value, 1 list, 2 element
        // Positions start at 1. "FindElementByName(" takes 18 characters and "Alfa" 19 to 22, so a
        // missing ")" is reported at 23, and in "Al.fa" the dot at 21 is the culprit. A missing
        // "." is reported at the closing parenthesis before it, also 23. A search on an unsuitable
        // object reports the last letter of the method name: 46 after "Link.", 45 after "Tag.".
        const char* message;
    } cases[] = {
        {"FindElementByName(Alfa)", 0, "Chyba syntaxe. .. na pozici 23 očekávám \".\""},
        {"FindElementByName(Alfa)x", 1, "Chyba syntaxe. .. na pozici 23 očekávám \".\""},
        {"FindElementByName(Alfa", 0, "Chyba syntaxe. .. na pozici 23 očekávám \")\""},
        {"FindElementByName(Al.fa)", 2, "Chyba syntaxe. .. na pozici 21 očekávám \")\""},
        {"FindElementByName(Gama).Name", 0, "Chyba ... nenalezl jsem objekt Gama"},
        {"FindElementByName(Gama).Name", 2, "Chyba ... nenalezl jsem objekt Gama"},
        {"Nothing.Name", 0, "Chyba ... nenalezl jsem objekt "},
        {"FindElementByName(Beta).Link.FindElementByName(x).Name", 0,
         "Objekt na pozici 46 není Entita ... nelze prohledávat"},
        {"FindElementByName(Alfa).Tag.FindElementByName(x).Name", 0,
         "Objekt na pozici 45 není Entita ... nelze prohledávat"},
        {"ELEMENT.Name.ID", 1, "Chybné zakončení příkazu: ."},
        {"FindElementByName(Alfa).FindElementByClass(TStringElement).ELEMENT.Name", 1,
         "Poslední objekt není Entita - nelze vytvořit seznam !"},
        {"FindElementByName(Alfa).Tag.ELEMENT.Name", 1, "Poslední objekt není ani Element, natož Entita !"},
        {"FindElementByClass(X).Name", 0, "Vamir nenašel třídu X"},
        // Positions count characters, not bytes.
        {"FindElementByName(Čáp", 0, "Chyba syntaxe. .. na pozici 22 očekávám \")\""},
    };
    // Gives Beta a link to an element that is not an entity, so the case at position 46 meets an
    // object that cannot be searched instead of a null link.
    b->Link = new TNameElement("leaf");
    root.AddElement(b->Link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The returned value is dropped, because only the error text counts; the mode picks which
        // of the three path calls has to raise it.
        std::string text = errorOf([&] {
            if (c.mode == 0) root.GetValueByPath(c.path);
            else if (c.mode == 1) root.GetValuesByPath(c.path);
            else root.GetElementByPath(c.path);
        });
        EXPECT_EQ(text, c.message);
    }
    // An unknown class and an unresolved object raise different exception types, which the message
    // comparison above cannot tell apart.
    EXPECT_THROW(root.GetValueByPath("FindElementByClass(X).Name"), EClassNotFound);
    EXPECT_THROW(root.GetValueByPath("Nothing.Name"), EPathError);
}

}  // namespace

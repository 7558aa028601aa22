/*
 * Checks the registry that maps class names to class descriptors, and what is built on it:
 * creating elements by name, cloning, and reading raw values through an instance wrapper. Ordering
 * tests fill a local TVamirClasses, so their IDs start at 0 and do not depend on the global
 * registry. Lookup and creation tests use the global one, which must already hold the framework
 * classes. The last test walks the descriptors of the core classes and checks a rule that saving
 * and loading rely on.
 */
#include <memory>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/E_type.h"

namespace {

class TA : public TElement {
    FP_CLASS(TA, TElement)
};
class TB : public TElement {
    FP_CLASS(TB, TElement)
};
class TC : public TElement {
    FP_CLASS(TC, TElement)
};
// The three classes add no properties; the sorting tests need just their names and descriptors.
FP_DEFINE_CLASS(TA)
FP_DEFINE_CLASS(TB)
FP_DEFINE_CLASS(TC)

// A class with a stored reference, a stored value and a property it keeps
// out of the copy.
class TRefHolder : public TNameElement {
    FP_CLASS(TRefHolder, TNameElement)
public:
    TElement* Ref = nullptr;
    std::int32_t Count = 0;
    std::int32_t Scratch = 0;
};
// Ref and Count are stored by default, while notStored keeps Scratch out of a clone. The clone
// test depends on this difference.
FP_DEFINE_CLASS(TRefHolder,
    fw::field<&Self::Ref>("Ref"),
    fw::field<&Self::Count>("Count"),
    fw::field<&Self::Scratch>("Scratch").notStored())

using Registry = FrameworkTest;

// Takes the names in member order, so comparing the result also checks the sorting, not just the
// content.
std::vector<std::string> entryNames(TVamirClasses& registry) {
    std::vector<std::string> names;
    for (TElement* e : registry.Members()) names.push_back(e->GetName());
    return names;
}

TEST_F(Registry, KeepsEntriesSortedAndNumbersThemInRegistrationOrder) {
    TVamirClasses registry;
    // Registered as TB, TA, TC on purpose: IDs 0, 1, 2 follow that order while the entries sort by
    // name, so position 0 holds TA with ID 1.
    registry.Register(&TB::staticClass());
    registry.Register(&TA::staticClass());
    registry.Register(&TC::staticClass());
    ASSERT_EQ(entryNames(registry), (std::vector<std::string>{"TA", "TB", "TC"}));
    EXPECT_EQ(registry.Entry(0)->ID, 1);
    EXPECT_EQ(registry.Entry(1)->ID, 0);
    EXPECT_EQ(registry.Entry(2)->ID, 2);
    // The current entry is the one registered last, wherever sorting has placed it.
    EXPECT_EQ(registry.CurrentEntry()->GetName(), "TC");

    // The same class again: right after the first, with the next ID.
    registry.Register(&TA::staticClass());
    ASSERT_EQ(entryNames(registry), (std::vector<std::string>{"TA", "TA", "TB", "TC"}));
    // Both entries are named TA and hold IDs 1 and 3. The sum accepts them in either order.
    EXPECT_EQ(registry.Entry(0)->ID + registry.Entry(1)->ID, 1 + 3);
    EXPECT_EQ(registry.FindClass("ta"), &TA::staticClass());
}

TEST_F(Registry, SortsByCzechCollationIgnoringCase) {
    TVamirClasses registry;
    // Registering many entries in scrambled order exercises every branch of
    // the search; the result must be sorted and every name found.
    std::vector<std::unique_ptr<fw::ClassInfo>> classes;
    // The names are chosen for Czech rules: "ch" is a letter after "h", so tchata follows THrad;
    // "Č" comes after all of "C", so TČas follows tcesta2; "Ž" comes after "Z". Mixed case shows
    // that case does not decide the order.
    const char* names[] = {"TKlic", "tchata", "TCesta", "THrad", "TAbc", "TŽába", "TZed", "tcesta2", "TČas", "TIgelit"};
    for (const char* name : names) {
        // Descriptors built at run time with TElement as ancestor and no properties of their own;
        // for this test they differ in name alone. The vector keeps them alive while the registry
        // points to them.
        classes.push_back(std::make_unique<fw::ClassInfo>(
            fw::ClassInfo::Header{name, &TElement::staticClass(), sizeof(TElement), nullptr},
            std::initializer_list<fw::PropInfo>{}));
        registry.Register(classes.back().get());
    }
    EXPECT_EQ(entryNames(registry),
              (std::vector<std::string>{"TAbc", "TCesta", "tcesta2", "TČas", "THrad", "tchata", "TIgelit",
                                        "TKlic", "TZed", "TŽába"}));
    for (const char* name : names) EXPECT_NE(registry.FindEntry(name), nullptr) << name;
    // "TCh" is just the beginning of tchata. The search must compare whole names and not settle
    // for a near position.
    EXPECT_EQ(registry.FindEntry("TCh"), nullptr);
}

TEST_F(Registry, FindsRegisteredFrameworkClassesWhateverTheCase) {
    EXPECT_EQ(FindElementClass("telement"), &TElement::staticClass());
    EXPECT_EQ(FindElementClass("TSTRINGLISTELEMENT"), &TStringListElement::staticClass());
    // Classes of these modules that are not registered cannot be found.
    EXPECT_EQ(FindElementClass("TQuickEntity"), nullptr);
    EXPECT_EQ(FindElementClass("TVamirClasses"), nullptr);
}

TEST_F(Registry, GetClassOfAnUnknownNameRaisesClassNotFound) {
    try {
        // FindElementClass answers null for an unknown name, but GetElementClass throws, so its
        // callers need no null check. The name appears in the message exactly as it was given.
        GetElementClass("X");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Vamir nenašel třídu X");
    }
}

TEST_F(Registry, CreatesElementsByClassNameWithAndWithoutTheTPrefix) {
    // "Element" is found as TElement because the missing "T" is added. The caller owns the new
    // object, hence the unique_ptr.
    std::unique_ptr<TElement> plain(CreateElementByClassName("Element"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ClassName(), "TElement");
    EXPECT_EQ(plain->ID, -1);
    std::unique_ptr<TElement> named(CreateElementByClassName("TStringElement"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->ClassName(), "TStringElement");
    EXPECT_TRUE(shown().empty());

    // Failure gives null and also shows a message, which names the class with the added prefix:
    // "Nothing" is reported as TNothing.
    EXPECT_EQ(CreateElementByClassName("Nothing"), nullptr);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Neregistrovaný element: TNothing"}));
}

TEST_F(Registry, EntriesDescribeTheirClass) {
    TVamirClass* entry = VamirClasses()->FindEntry("TEntity");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetPropertyValue("ElementClassName"), "TEntity");
    EXPECT_EQ(entry->GetPropertyValue("AncestorClassName"), "TElement");
    // TElement's five properties come first, then TEntity's seven.
    EXPECT_EQ(entry->PropCount(), 12);
    EXPECT_EQ(entry->PropName(0), "ID");
    EXPECT_EQ(entry->PropName(11), "LastIndex");
    EXPECT_EQ(entry->FindPropIndex("count"), 10);
    EXPECT_EQ(entry->FindPropIndex("nothing"), -1);
    EXPECT_TRUE(entry->IsPropNotReadWrite(5));   // NextElement: write only
    EXPECT_FALSE(entry->IsPropNotReadWrite(1));  // Name
    EXPECT_FALSE(entry->IsPropStored(0));        // ID
    EXPECT_TRUE(entry->IsPropStored(1));         // Name: stored by the element's own test
    // For a property that holds an object, this gives the declared class of that object.
    EXPECT_EQ(entry->PropClass(5), &TElement::staticClass());
    // The global registry lists the properties as members.
    ASSERT_EQ(entry->MemberCount(), 12u);
    // Members stand in property order, so member 3 describes property 3, and its own PropIndex
    // reads the same number.
    auto* prop = dynamic_cast<TVamirClassProperty*>(entry->Member(3));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetName(), "Size");
    EXPECT_EQ(prop->GetPropertyValue("PropIndex"), "3");
    EXPECT_EQ(prop->GetPropertyValue("TypeKind"), "1");
}

TEST_F(Registry, CloneCopiesStoredPropertiesAndSharesReferences) {
    TElement referenced;
    TRefHolder source;
    source.SetName("zdroj");
    source.Ref = &referenced;
    source.Count = 7;
    source.Scratch = 9;
    // Set to something other than the default so that the check below can show that ID is not
    // copied: the clone keeps the -1 of a new element.
    source.ID = 5;
    std::unique_ptr<TElement> copy(CloneElement(&source));
    auto* holder = dynamic_cast<TRefHolder*>(copy.get());
    ASSERT_NE(holder, nullptr);
    // The pointer itself is copied, so source and clone refer to one object and cloning does not
    // duplicate what Ref points to.
    EXPECT_EQ(holder->Ref, &referenced);
    EXPECT_EQ(holder->Count, 7);
    EXPECT_EQ(holder->GetName(), "zdroj");
    // Still the initial 0 of a new TRefHolder, since the clone is created fresh and receives just
    // the stored properties.
    EXPECT_EQ(holder->Scratch, 0);
    EXPECT_EQ(holder->ID, -1);
}

TEST_F(Registry, InstanceMovesRawValuesAndEvaluatesStoredTests) {
    TStringElement unnamed("x");
    TVamirInstance instance(&unnamed);
    EXPECT_EQ(instance.GetName(), "TStringElement");
    const int name = instance.FindPropIndex("Name");
    // The stored test of Name looks at the actual object. An unnamed element has nothing to store;
    // once it is named "A", the same index gives true. A class entry has no object to ask and
    // reports Name as stored.
    EXPECT_FALSE(instance.IsPropStored(name));
    unnamed.SetName("A");
    EXPECT_TRUE(instance.IsPropStored(name));

    fw::RawValue value;
    ASSERT_TRUE(instance.GetRawPropValue(instance.FindPropIndex("Value"), value));
    EXPECT_EQ(value.kind, tkLString);
    EXPECT_EQ(value.text, "x");
    // Just the text is replaced. The kind stays tkLString from the read, so the value still fits
    // the property it is written back to.
    value.text = "y";
    ASSERT_TRUE(instance.SetRawPropValue(instance.FindPropIndex("Value"), value));
    EXPECT_EQ(unnamed.Value(), "y");
}

}  // namespace

// A stored property has both accessors: the model file keeps only what it can
// read back, and saving an element of these classes posts no warning.
TEST_F(Registry, StoredPropertiesOfTheCoreClassesHaveBothAccessors) {
    // Each name must be in the global registry, because the lookup below goes through
    // FindElementClass. An unregistered class ends the test with its name.
    const char* const classes[] = {
        "TVamirClass", "TVamirClassProperty", "TElement", "TNameElement", "TOwnerElement", "TEntity",
        "TNameEntity", "TOwnerEntity", "TEnvelopeEntity", "TVamirMessage", "TTypeElement", "TBooleanElement",
        "TCharElement", "TByteElement", "TFloatElement", "TIntegerListElement", "TStringElement",
        "TIntegerElement", "TPointerElement", "TStringListElement", "TPathElement", "TPropertyList",
        "TDynamicProperties", "TProgressMessage", "TToolProperties", "TTool", "TResultTool", "TBooleanTool",
        "TTechnology", "TSeqTechnology", "TSelectTechnology", "TObjectModel", "TPropertyModel", "TElementModel",
        "TToolModel", "TSystemRegister", "TRegisterClassModel", "TRegisterClassModels", "TRegisterPropertyModel",
        "TTimeElement", "TMemoryElement", "TElementIndex"};
    std::vector<std::string> readOrWriteOnly;
    for (const char* name : classes) {
        TElementClass found = FindElementClass(name);
        ASSERT_NE(found, nullptr) << name;
        const fw::ClassInfo& cls = *found;
        for (int i = 0; i < cls.propCount(); ++i) {
            const fw::PropInfo& p = cls.prop(i);
            // Properties marked as never stored may lack an accessor, since they do not reach the
            // model file. The others need both, and stored tests that depend on an object count as
            // possibly stored.
            if (!p.neverStored() && !(p.readable() && p.writable()))
                readOrWriteOnly.push_back(cls.name() + "." + p.name);
        }
    }
    // Comparing with an empty list, rather than stopping at the first hit, makes a failure print
    // every offending "Class.Property" at once.
    EXPECT_EQ(readOrWriteOnly, std::vector<std::string>{});
}

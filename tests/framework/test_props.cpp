/*
 * Drives the property protocol by name: values go in and out as text, integers, booleans, object
 * handles or raw pointers, and the tests compare what is read with the C++ field behind it.
 * TSample supplies plain fields, read-only members and a computed pair for the conversion tests.
 * Later tests reach properties through wrappers: TInstanceProperties forwards to a bound object,
 * TDynamicProperties turns names into members, and TProperty pairs one object with one descriptor.
 * TShapes covers the remaining accessor forms. Number texts depend on the decimal separator held
 * in the shared regional settings.
 */
#include <memory>

#include "fixture.h"
#include "framework/E_props.h"
#include "framework/E_type.h"

namespace {

enum class TBarva : std::uint8_t { Cervena, Zelena, Modra };
// The texts stand in enumerator order, so ordinal 1 is "Zelená". Moving an enumerator without its
// text would change both the names and the set values the tests expect.
FP_ENUM(TBarva, "TBarva", "Červená", "Zelená", "Modrá")

// One published property of every kind the protocol converts.
class TSample : public TOwnerEntity {
    FP_CLASS(TSample, TOwnerEntity)
public:
    std::int32_t Pocet = 0;
    std::uint8_t Bajt = 0;
    double Plocha = 0;
    bool Platny = false;
    TBarva Barva = TBarva::Cervena;
    fw::SetOf<TBarva> Barvy;
    std::string Popis;
    fw::CompactString Kod;
    char Znak = 'a';
    std::int64_t Velky = 0;
    TStringElement* Odkaz = nullptr;
    fw::TEvent<void(TElement*)> PriZmene;
    std::int32_t Pevny() const { return 42; }
    std::int32_t Indexed(int index) const { return index * 10; }
};
// Three entries have no field of their own. "Desitky" binds index 3 to Indexed and so reads 30;
// "Dvojnasobek" is computed from Pocet in both directions; "Čtverec" is a second name for Plocha,
// there to test a name that starts with a non-ASCII letter.
FP_DEFINE_CLASS(TSample,
    fw::field<&Self::Pocet>("Pocet"),
    fw::field<&Self::Bajt>("Bajt"),
    fw::field<&Self::Plocha>("Plocha"),
    fw::field<&Self::Platny>("Platny"),
    fw::field<&Self::Barva>("Barva"),
    fw::field<&Self::Barvy>("Barvy"),
    fw::field<&Self::Popis>("Popis"),
    fw::field<&Self::Kod>("Kod"),
    fw::field<&Self::Znak>("Znak"),
    fw::field<&Self::Velky>("Velky"),
    fw::field<&Self::Odkaz>("Odkaz"),
    fw::field<&Self::PriZmene>("PriZmene"),
    fw::ro<&Self::Pevny>("Pevny"),
    fw::ro<&Self::Indexed>("Desitky").withIndex(3),
    fw::prop<[](TSample& s) { return s.Pocet * 2; }, [](TSample& s, std::int32_t v) { s.Pocet = v / 2; }>(
        "Dvojnasobek"),
    fw::field<&Self::Plocha>("Čtverec"))

using Props = FrameworkTest;

TEST_F(Props, TextFormsOfEveryKind) {
    TSample s;
    s.Pocet = -12;
    s.Bajt = 200;
    s.Plocha = 1.5;
    s.Platny = true;
    s.Barva = TBarva::Zelena;
    s.Barvy.include(TBarva::Cervena);
    s.Barvy.include(TBarva::Modra);
    s.Popis = "Lesní úsek";
    s.Kod = "SM";
    s.Znak = '\xe8';  // "č" in Windows-1250
    // Too large for 32 bits, so a conversion that narrowed the value would show up in the text.
    s.Velky = 5000000000;
    struct Case {
        const char* name;
        const char* text;
    };
    // A set reads as a number with one bit per ordinal: Cervena gives 1 and Modra gives 4, hence
    // "5". An unset object reference reads "0" and an unassigned event "0;0". Znak is stored as
    // one Windows-1250 byte but comes out as UTF-8 text.
    for (const Case& c : {Case{"Pocet", "-12"}, Case{"Bajt", "200"}, Case{"Plocha", "1,5"}, Case{"Platny", "True"},
                          Case{"Barva", "Zelená"}, Case{"Barvy", "5"}, Case{"Popis", "Lesní úsek"}, Case{"Kod", "SM"},
                          Case{"Znak", "č"},
                          Case{"Velky", "5000000000"}, Case{"Odkaz", "0"}, Case{"Pevny", "42"},
                          Case{"Desitky", "30"}, Case{"Dvojnasobek", "-24"}, Case{"PriZmene", "0;0"}})
        EXPECT_EQ(s.GetPropertyValue(c.name), c.text) << c.name;
}

TEST_F(Props, WritingFromText) {
    struct Case {
        const char* name;
        const char* text;
        // The value SetPropertyValue returns. It tells whether the write was accepted, not whether
        // the text made sense: an unreadable number is accepted and stores 0.
        bool written;
        const char* reads;
    };
    // The rows run in order on one object, so a refused write must read back what an earlier row
    // left: "fialová" still reads "Zelená" from the row before it. Numbers fall back to 0, while
    // booleans, enumerations, sets and an empty character refuse bad text. In " $1F" the blank is
    // skipped and "$" marks hexadecimal, 1 * 16 + 15 = 31.
    const Case cases[] = {
        {"Pocet", "17", true, "17"},
        {"Pocet", " $1F", true, "31"},
        {"Pocet", "12abc", true, "0"},        // not an integer: 0
        {"Pocet", "3000000000", true, "0"},   // outside the type: 0
        {"Bajt", "255", true, "255"},
        {"Bajt", "256", true, "0"},
        {"Plocha", "2.5", true, "2,5"},
        {"Plocha", "2,5", true, "2,5"},
        {"Plocha", "", true, "0"},
        {"Plocha", "les", true, "0"},
        {"Plocha", "1e3", true, "1000"},
        {"Platny", "true", true, "True"},
        {"Platny", "FALSE", true, "False"},
        {"Platny", "1", true, "True"},
        {"Platny", "ano", false, "True"},     // not a value name: unchanged
        {"Barva", "modrá", true, "Modrá"},
        {"Barva", "MODRÁ", true, "Modrá"},
        {"Barva", "1", true, "Zelená"},
        {"Barva", "fialová", false, "Zelená"},
        {"Barvy", "6", true, "6"},
        {"Barvy", "x", false, "6"},
        {"Popis", "Dílec 3", true, "Dílec 3"},
        {"Kod", "Dílec 3", true, "Dílec 3"},
        {"Kod", "Dílec s delším označením", true, "Dílec s delším označením"},
        {"Znak", "Ř", true, "Ř"},
        {"Znak", "xyz", true, "x"},
        {"Znak", "", false, "x"},
        {"Dvojnasobek", "10", true, "10"},
        {"Pevny", "5", false, "42"},          // no write accessor
        {"Nic", "5", false, ""},              // no such property
    };
    TSample s;
    for (const Case& c : cases) {
        EXPECT_EQ(s.SetPropertyValue(c.name, c.text), c.written) << c.name << " = " << c.text;
        EXPECT_EQ(s.GetPropertyValue(c.name), c.reads) << c.name << " = " << c.text;
    }
    // Neither the refused writes nor the unknown name put up a message; the return value is the
    // sole report.
    EXPECT_TRUE(shown().empty());
}

TEST_F(Props, FloatsReadEitherSeparatorUnderEitherLocale) {
    TSample s;
    for (char separator : {',', '.'}) {
        // This changes shared settings, not the sample, so it affects every later conversion until
        // it is set again.
        platform::text::RegionalSettings::current().decimalSeparator = separator;
        for (const char* text : {"1.5", "1,5"}) {
            // Cleared before each write; otherwise the second text could pass on the 1.5 left by
            // the first.
            s.Plocha = 0;
            ASSERT_TRUE(s.SetPropertyValue("plocha", text));
            EXPECT_EQ(s.Plocha, 1.5) << text << " under " << separator;
        }
        // Reading is stricter than writing: input takes either separator, but output uses the
        // current one, "1,5" in the first round and "1.5" in the second.
        EXPECT_EQ(s.GetPropertyValue("Plocha"), std::string("1") + separator + "5");
    }
}

TEST_F(Props, IntegerAndBooleanVariants) {
    TSample s;
    s.Popis = "12abc";
    // Reading a text property as an integer takes the leading digits, so "12abc" gives 12. Writing
    // the same text to an integer property stores 0 instead, as WritingFromText shows.
    EXPECT_EQ(s.GetPropertyInt("Popis"), 12);
    s.Popis = "  -0x10 ";
    // Surrounding blanks, a sign and the "0x" prefix are all understood: -(1 * 16) = -16.
    EXPECT_EQ(s.GetPropertyInt("Popis"), -16);
    s.Popis = "x";
    EXPECT_EQ(s.GetPropertyInt("Popis"), 0);
    EXPECT_TRUE(s.SetPropertyInt("Pocet", -5));
    EXPECT_EQ(s.Pocet, -5);
    EXPECT_TRUE(s.SetPropertyBool("Platny", true));
    EXPECT_TRUE(s.GetPropertyBool("Platny"));
    s.Popis = "TRUE";
    EXPECT_TRUE(s.GetPropertyBool("Popis"));
    s.Popis = "1";
    // The two directions differ here too: "1" in a text property does not read as true, though
    // writing "1" to a boolean property sets it.
    EXPECT_FALSE(s.GetPropertyBool("Popis"));
    EXPECT_EQ(s.GetPropertyInt("Nic"), 0);
}

TEST_F(Props, NamesFoldOnlyTheLettersAToZ) {
    TSample s;
    s.Plocha = 2;
    EXPECT_TRUE(s.HasProperty("POCET"));
    EXPECT_TRUE(s.HasProperty("pocet"));
    EXPECT_TRUE(s.HasProperty("Čtverec"));
    // "ČTVEREC" matches because its "Č" is the same letter as in the published name and the rest
    // folds. "čtverec" would need "č" folded as well, so it is unknown and reads as empty text.
    EXPECT_TRUE(s.HasProperty("ČTVEREC"));
    EXPECT_FALSE(s.HasProperty("čtverec"));
    EXPECT_EQ(s.GetPropertyValue("čtverec"), "");
    EXPECT_FALSE(s.HasProperty(""));
    EXPECT_EQ(s.GetPropertyValue(""), "");
    // Inherited properties are numbered before the class's own, which puts ID at index 0 of
    // TSample.
    EXPECT_EQ(IndexOfProp(&s, "id"), 0);
}

TEST_F(Props, HandlesResolveOnlyForLiveObjectsOfTheClass) {
    TSample s;
    auto target = std::make_unique<TStringElement>("cíl");
    // An object reference travels as the decimal text of its handle, the form that both
    // SetPropertyValue and GetPropertyValue use for "Odkaz".
    const std::string handle = std::to_string(fw::handleOf(target.get()));
    ASSERT_TRUE(s.SetPropertyValue("Odkaz", handle));
    EXPECT_EQ(s.Odkaz, target.get());
    EXPECT_EQ(s.GetPropertyValue("Odkaz"), handle);
    EXPECT_EQ(GetObjectPropByName(&s, "odkaz"), target.get());

    // A live object with a valid handle, but not a TStringElement, which is the type the Odkaz
    // field points to. The write must be refused and the old reference kept.
    TIntegerElement wrongClass;
    EXPECT_FALSE(s.SetPropertyValue("Odkaz", std::to_string(fw::handleOf(&wrongClass))));
    EXPECT_FALSE(s.SetPropertyValue("Odkaz", "987654321"));
    EXPECT_EQ(s.Odkaz, target.get());

    auto gone = std::make_unique<TStringElement>();
    const std::string goneHandle = std::to_string(fw::handleOf(gone.get()));
    // The handle text is taken before the object dies. Afterwards it must resolve to null, so a
    // stale handle cannot put a dangling pointer into Odkaz.
    gone.reset();
    EXPECT_FALSE(s.SetPropertyValue("Odkaz", goneHandle));
    EXPECT_EQ(fw::objectOfHandle(std::stoull(goneHandle)), nullptr);
    EXPECT_EQ(s.Odkaz, target.get());

    EXPECT_TRUE(s.SetPropertyValue("Odkaz", "0"));
    EXPECT_EQ(s.Odkaz, nullptr);
    // Set again so that the next write has something to clear. "nic" is not a number and acts like
    // "0": the write succeeds and the reference becomes null.
    s.Odkaz = target.get();
    EXPECT_TRUE(s.SetPropertyValue("Odkaz", "nic"));
    EXPECT_EQ(s.Odkaz, nullptr);

    // The pointer route makes the same class check as the handle route, and it also refuses a
    // property that holds no object, such as Pocet.
    EXPECT_TRUE(SetObjectPropByName(&s, "Odkaz", target.get()));
    EXPECT_FALSE(SetObjectPropByName(&s, "Odkaz", &wrongClass));
    EXPECT_FALSE(SetObjectPropByName(&s, "Pocet", target.get()));
    EXPECT_EQ(s.Odkaz, target.get());
}

TEST_F(Props, EventsTravelAsHandlesOfLiveHandlers) {
    TSample a;
    TSample b;
    int calls = 0;
    // The second argument is the data pointer kept with the handler. It has to travel with the
    // text, which is why b later reports &a and not itself.
    a.PriZmene.set([&calls](TElement*) { ++calls; }, &a);
    const std::string text = a.GetPropertyValue("PriZmene");
    EXPECT_NE(text, "0;0");
    ASSERT_TRUE(b.SetPropertyValue("PriZmene", text));
    b.PriZmene(&b);
    // The handler was set on a and fired through b, so a count of 1 shows that the text led to the
    // same live handler.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.PriZmene.data(), &a);
    // A handler number that resolves to nothing is refused, whereas "0;0" is a valid value that
    // clears the event.
    EXPECT_FALSE(b.SetPropertyValue("PriZmene", "99999;0"));
    EXPECT_TRUE(b.SetPropertyValue("PriZmene", "0;0"));
    EXPECT_FALSE(b.PriZmene.assigned());
}

TEST_F(Props, IndexFunctions) {
    TSample s;
    s.Pocet = 3;
    const int count = GetPropCount(&s);
    // Valid indexes run from 0 to count - 1, so count itself is the first one out of range and
    // gives an empty name, not an error.
    EXPECT_EQ(GetPropName(&s, count), "");
    EXPECT_EQ(GetPropKindByIndex(&s, IndexOfProp(&s, "Plocha")), tkFloat);
    EXPECT_EQ(GetPropKindByIndex(&s, IndexOfProp(&s, "Barva")), tkEnumeration);
    EXPECT_EQ(GetPropKindByIndex(&s, IndexOfProp(&s, "PriZmene")), tkMethod);
    EXPECT_EQ(GetPropAsStringByIndex(&s, IndexOfProp(&s, "Pocet")), "3");
    EXPECT_TRUE(SetPropFromStringByIndex(&s, IndexOfProp(&s, "Pocet"), "4"));
    EXPECT_EQ(s.Pocet, 4);
    EXPECT_EQ(GetPropByName(nullptr, "Pocet"), "");
    // A descriptor of another class is refused.
    TStringElement other;
    EXPECT_EQ(GetPropAsString(&other, *TSample::staticClass().findProp("Pocet")), "");
}

// The list answers first with its own published names, then with those of the bound object. "Name"
// is therefore the list's generated name, while "pocet" reaches s.
TEST_F(Props, InstancePropertiesShadowTheBoundObjectsNames) {
    TSample s;
    s.SetName("vzorek");
    s.Pocet = 8;
    TInstanceProperties list;
    list.SetInstance(&s);
    EXPECT_EQ(list.GetName(), "TSample_Instance");
    EXPECT_EQ(list.GetPropertyValue("Name"), "TSample_Instance");
    EXPECT_EQ(list.GetPropertyValue("pocet"), "8");
    EXPECT_EQ(list.GetPropertyValue("nic"), "");
    EXPECT_TRUE(list.SetPropertyValue("Pocet", "9"));
    EXPECT_EQ(s.Pocet, 9);
    EXPECT_EQ(list.GetPropertyValue("InstClassName"), "TSample");
    // Access by name also moves the current property, so "Pocet" is selected although no test line
    // set it. An unknown name leaves that selection as it was.
    EXPECT_EQ(list.GetPropertyValue("PropName"), "Pocet");
    list.SetPropName("neni");
    EXPECT_EQ(list.GetPropName(), "Pocet");
    list.SetPropIndex(1);
    // Index 1 is Name, counted in the bound object's properties. This route bypasses the shadowing
    // and reads "vzorek", not the list's own name.
    EXPECT_EQ(list.GetPropString(), "vzorek");
    EXPECT_EQ(list.PropKind(), tkLString);
    list.SetPropIndex(1000);
    // An index past the end is ignored and the previous one stays in force.
    EXPECT_EQ(list.GetPropIndex(), 1);

    TInstanceProperties unbound;
    EXPECT_EQ(unbound.InstClassName(), "Unknown class");
    EXPECT_EQ(unbound.PropKind(), tkUnknown);
}

TEST_F(Props, IsListAddsOneMemberPerProperty) {
    TBooleanElement flag(true);
    flag.SetName("f");
    TInstanceProperties list;
    list.SetInstance(&flag);
    // Switching IsList on, here through its text form, fills the list at once with a name and
    // value member per property of flag.
    list.SetPropertyValue("IsList", "True");
    ASSERT_EQ(static_cast<int>(list.MemberCount()), GetPropCount(&flag));
    EXPECT_EQ(list.GetNameAt(0), "ID");
    EXPECT_EQ(list.GetValueAt(0), "-1");
    EXPECT_EQ(list.GetNameAt(1), "Name");
    EXPECT_EQ(list.GetValueAt(1), "f");
    EXPECT_EQ(list.ValueByName("Value"), "True");
    // Filling walks the properties with the list's own current index and leaves it on the last
    // one, so code that relies on the index must set it again.
    EXPECT_EQ(list.GetPropIndex(), GetPropCount(&flag) - 1);
    list.SetIsList(false);
    EXPECT_EQ(list.MemberCount(), 0u);
}

TEST_F(Props, DynamicPropertiesAreTheirMembers) {
    TDynamicProperties props;
    EXPECT_FALSE(props.HasProperty("Age"));
    // The first write creates the member, and the setter picks its class: integer, text and
    // boolean writes give TIntegerElement, TStringElement and TBooleanElement.
    EXPECT_TRUE(props.SetPropertyInt("Age", 5));
    ASSERT_EQ(props.MemberCount(), 1u);
    EXPECT_EQ(props.Member(0)->ClassName(), "TIntegerElement");
    EXPECT_EQ(props.GetPropertyValue("age"), "5");
    // The member exists already, so its class stays and text that is no integer leaves 5 in place.
    // A published integer property would have become 0.
    props.SetPropertyValue("Age", "x");
    EXPECT_EQ(props.GetPropertyInt("Age"), 5);
    props.SetPropertyValue("Popis", "text");
    EXPECT_EQ(props.FindByName("Popis")->ClassName(), "TStringElement");
    props.SetPropertyBool("Platny", true);
    EXPECT_EQ(props.FindByName("Platny")->ClassName(), "TBooleanElement");
    // Lower case here, unlike the "True" of a published boolean property; code that compares the
    // texts must allow for both.
    EXPECT_EQ(props.GetPropertyValue("Platny"), "true");
    EXPECT_TRUE(props.GetPropertyBool("platny"));
    // Its own published properties are not reachable by name.
    EXPECT_FALSE(props.HasProperty("Count"));
    EXPECT_EQ(props.GetPropertyValue("Count"), "");
    EXPECT_EQ(props.GetPropertyInt("nic"), 0);
    EXPECT_FALSE(props.GetPropertyBool("nic"));
}

TEST_F(Props, TPropertyReadsItsInstance) {
    TSample s;
    s.Barva = TBarva::Modra;
    auto property = std::make_unique<TProperty>(&s, TSample::staticClass().findProp("Barva"));
    EXPECT_EQ(property->GetName(), "Barva");
    // An enumeration read as an integer gives its ordinal, and Modra is the third enumerator,
    // hence 2.
    EXPECT_EQ(property->PropLongInt(), 2);
    EXPECT_EQ(property->TypeKind(), tkEnumeration);
    EXPECT_TRUE(property->IsStored());
    EXPECT_TRUE(property->SetPropString("Červená"));
    EXPECT_EQ(s.Barva, TBarva::Cervena);
    // Aims the same object at another property of s; its name and stored state follow the new
    // descriptor.
    property->SetPropIndex(0);
    EXPECT_EQ(property->GetName(), "ID");
    EXPECT_FALSE(property->IsStored());
}

}  // namespace

namespace {

// Accessors of every shape: member functions with and without an index,
// views of text, lambdas that read their descriptor.
class TShapes : public TElement {
    FP_CLASS(TShapes, TElement)
public:
    std::string text;
    // The view points into text and is good only until text changes, so a reader must copy it
    // before the next write.
    std::string_view View() const { return text; }
    void SetView(std::string_view v) { text = v; }
    int values[3] = {0, 0, 0};
    // The index is not checked here. It comes from the registration, so withIndex must stay within
    // 0 to 2.
    int Value(int index) const { return values[index]; }
    void SetValue(int index, int value) { values[index] = value; }
};
// The index given to "Second" is passed to both accessors, so they meet in values[1]. "Data" takes
// its result from the descriptor instead of the object: the pointer given to withData comes back
// as p.data, and the cast must match the type that was passed.
FP_DEFINE_CLASS(TShapes,
    fw::prop<&Self::View, &Self::SetView>("View"),
    fw::prop<&Self::Value, &Self::SetValue>("Second").withIndex(1),
    fw::ro<[](TShapes&, const fw::PropInfo& p) { return std::string(static_cast<const char*>(p.data)); }>("Data")
        .withData("pevná hodnota"))

TEST_F(Props, AccessorShapes) {
    TShapes s;
    EXPECT_TRUE(s.SetPropertyValue("View", "pohled"));
    EXPECT_EQ(s.GetPropertyValue("View"), "pohled");
    EXPECT_TRUE(s.SetPropertyValue("Second", "7"));
    EXPECT_EQ(s.values[1], 7);
    EXPECT_EQ(s.GetPropertyValue("Second"), "7");
    EXPECT_EQ(s.GetPropertyValue("Data"), "pevná hodnota");
    EXPECT_FALSE(s.SetPropertyValue("Data", "x"));
}

}  // namespace

/*
 * Checks the value elements, which hold one typed value and offer it through text, integer, byte,
 * character, float and Boolean views, and the integer, string and property lists. Values go in
 * through setters or by property name as text, the way scripts do it, and are read back through
 * another view. A view that a type lacks, or input it can't convert, mostly leaves the old value
 * in place, so many expectations show an unchanged value. Text in memory is UTF-8, while single
 * characters and saved files use Windows-1250.
 */
#include <memory>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/E_type.h"
#include "tests/support/support.h"

namespace {

using Types = FrameworkTest;

// Creates the element by class name, as a script would. The class must be registered and derive
// from TTypeElement, since neither the lookup here nor the result in the caller is checked.
std::unique_ptr<TTypeElement> make(const std::string& cls) {
    auto* element = dynamic_cast<TTypeElement*>(FindElementClass(cls)->create());
    return std::unique_ptr<TTypeElement>(element);
}

// One conversion: set the element's value through its own type, write one
// view, read all views.
TEST_F(Types, CrossConversions) {
    struct Case {
        const char* cls;
        const char* start;  // AsString of the starting value (through Value)
        const char* write;  // view written: S, I, B (byte), C, F, L (boolean)
        const char* text;   // what is written (number / text)
        const char* expect; // AsString afterwards
    };
    // Bytes wrap round: 300 becomes 300 - 256 = 44, and -1.7 is cut to -1 and becomes 255.
    // Characters refuse 300 instead and stay "a". An integer takes "$10" as hexadecimal 16 and
    // refuses "12abc" as a whole, while a pointer reads the leading digits, so "123abc" gives 123.
    // A float refuses "2,5" with a comma, although a string element writes 1.5 as "1,5".
    const Case cases[] = {
        {"TBooleanElement", "false", "S", "True", "false"},   // only exactly "true"
        {"TBooleanElement", "false", "S", "true", "true"},
        {"TBooleanElement", "true", "S", "false", "false"},
        {"TBooleanElement", "false", "I", "7", "true"},
        {"TBooleanElement", "true", "F", "7", "true"},        // no float view
        {"TCharElement", "a", "I", "0", "a"},                 // code 0 is refused
        {"TCharElement", "a", "I", "66", "B"},
        {"TCharElement", "a", "I", "300", "a"},
        {"TCharElement", "a", "S", "", "a"},
        {"TCharElement", "a", "S", "Žluť", "Ž"},
        {"TCharElement", "a", "B", "67", "C"},
        {"TByteElement", "0", "I", "300", "44"},
        {"TByteElement", "0", "S", "300", "44"},
        {"TByteElement", "5", "S", "12abc", "5"},
        {"TByteElement", "0", "F", "-1.7", "255"},
        {"TByteElement", "0", "L", "1", "1"},
        {"TByteElement", "0", "C", "65", "65"},
        {"TFloatElement", "0", "S", " 2.50000000000000E+0000", " 2.50000000000000E+0000"},
        {"TFloatElement", "0", "S", "2,5", " 0.00000000000000E+0000"},
        {"TFloatElement", "0", "S", "-1e-3", "-1.00000000000000E-0003"},
        {"TFloatElement", "0", "I", "-3", "-3.00000000000000E+0000"},
        {"TFloatElement", "0", "L", "1", " 0.00000000000000E+0000"},  // no Boolean view
        {"TStringElement", "", "I", "-42", "-42"},
        {"TStringElement", "", "F", "1.5", "1,5"},
        {"TStringElement", "", "L", "1", "TRUE"},
        {"TStringElement", "", "L", "0", "FALSE"},
        {"TStringElement", "", "B", "65", ""},                // no byte view
        {"TIntegerElement", "7", "S", "12abc", "7"},
        {"TIntegerElement", "7", "S", " -9 ", "-9"},
        {"TIntegerElement", "7", "S", "$10", "16"},
        {"TIntegerElement", "7", "F", "-2.9", "-2"},
        {"TIntegerElement", "7", "B", "255", "255"},
        {"TIntegerElement", "7", "L", "1", "1"},
        {"TPointerElement", "0", "S", "123abc", "123"},
        {"TPointerElement", "0", "I", "5", "5"},
    };
    for (const Case& c : cases) {
        // A new element for each row, so no value carries over from the row before.
        auto e = make(c.cls);
        // An empty start leaves the element with the value it was created with.
        if (*c.start) e->SetPropertyValue("Value", c.start);
        const std::string text = c.text;
        switch (c.write[0]) {
            case 'S': e->SetAsString(text); break;
            case 'I': e->SetAsInteger(std::stoi(text)); break;
            case 'B': e->SetAsByte(static_cast<std::uint8_t>(std::stoi(text))); break;
            // For this view the table holds a character code, not the character: "65" stands for
            // 'A'.
            case 'C': e->SetAsChar(static_cast<char>(std::stoi(text))); break;
            case 'F': e->SetAsFloat(std::stod(text)); break;
            case 'L': e->SetAsBoolean(text == "1"); break;
        }
        // The row is added to the message because the loop goes on after a failure and the line
        // number is the same for all rows.
        EXPECT_EQ(e->GetAsString(), c.expect) << c.cls << " " << c.write << " " << c.text;
    }
}

TEST_F(Types, Readings) {
    TStringElement s("ANO");
    EXPECT_TRUE(s.GetAsBoolean());
    s.SetValue("ano");
    EXPECT_TRUE(s.GetAsBoolean());
    // Both decimal signs are understood when a string is read as a number, so "0,0" counts as zero
    // and is false, while "0.5" is not zero and is true.
    s.SetValue("0,0");
    EXPECT_FALSE(s.GetAsBoolean());
    s.SetValue("0.5");
    EXPECT_TRUE(s.GetAsBoolean());
    s.SetValue("NE");
    EXPECT_FALSE(s.GetAsBoolean());
    // Text that is not a number as a whole reads as 0; the leading 12 is not used.
    s.SetValue("12abc");
    EXPECT_EQ(s.GetAsInteger(), 0);
    EXPECT_EQ(s.GetAsFloat(), 0);
    s.SetValue("2,25");
    EXPECT_EQ(s.GetAsFloat(), 2.25);
    // The flag starts with the opposite of the expected result here and in the next call, so the
    // call itself must set it. It tells a failed conversion from a real 0.
    bool ok = true;
    EXPECT_EQ(s.AsIntegerChecked(ok), 0);
    EXPECT_FALSE(ok);
    s.SetValue("-17");
    EXPECT_EQ(s.AsIntegerChecked(ok), -17);
    EXPECT_TRUE(ok);

    TFloatElement f(1.5);
    EXPECT_EQ(f.GetAsString(), " 1.50000000000000E+0000");
    // The width is fixed: one place for a blank or minus, "1.", 14 decimals, "E+" and four
    // exponent digits make 1 + 2 + 14 + 2 + 4 = 23.
    EXPECT_EQ(f.GetAsString().size(), 23u);
    f.SetValue(-2.75);
    EXPECT_EQ(f.GetAsInteger(), -2);
    f.SetValue(1.5);
    // The text starts with a blank in place of the sign, and reading it back must accept that.
    f.SetAsString(f.GetAsString());
    EXPECT_EQ(f.Value(), 1.5);

    TCharElement c('\xe8');
    EXPECT_EQ(c.GetAsString(), "č");
    // The code must come out as 232 and not as a negative number, even where char is signed.
    EXPECT_EQ(c.GetAsInteger(), 0xe8);
    TByteElement b(65);
    EXPECT_EQ(b.GetAsChar(), 'A');
    EXPECT_TRUE(b.GetAsBoolean());
    TIntegerElement i(0x1234);
    // The byte view keeps the low 8 bits, so 0x1234 gives 0x34, while the pointer view keeps the
    // full value.
    EXPECT_EQ(i.GetAsByte(), 0x34);
    EXPECT_EQ(i.GetAsPointer(), 0x1234);
}

TEST_F(Types, TypePropertiesAndCopies) {
    TIntegerElement i(5);
    i.SetName("pocet");
    EXPECT_EQ(i.GetPropertyValue("Typ"), "_Integer");
    EXPECT_EQ(i.GetPropertyValue("TypeAsString"), "integer");
    EXPECT_EQ(i.GetPropertyValue("UpperName"), "POCET");
    EXPECT_EQ(i.GetPropertyValue("Text"), "5");
    // The property takes a decimal comma, and the integer then cuts 2.9 to 2 without rounding.
    EXPECT_TRUE(i.SetPropertyValue("AsFloat", "2,9"));
    EXPECT_EQ(i.Value(), 2);
    // The caller owns the copy. The plain base type has no value to copy and returns null, so the
    // result needs a check where the type is not known.
    std::unique_ptr<TTypeElement> copy(i.CreateCopy());
    EXPECT_EQ(copy->ClassName(), "TIntegerElement");
    EXPECT_EQ(copy->GetName(), "pocet");
    EXPECT_EQ(copy->GetAsInteger(), 2);
    TTypeElement base;
    EXPECT_EQ(base.CreateCopy(), nullptr);
    EXPECT_EQ(base.GetPropertyValue("Typ"), "_Other");
    TPathElement path("C:\\DATA");
    EXPECT_EQ(path.GetPropertyValue("Typ"), "_String");
}

TEST_F(Types, NameIsValue) {
    TStringElement s("old");
    s.SetName("keep");
    // Splits at the equals sign and trims both halves.
    s.SetNameIsValue("x = 5 ");
    EXPECT_EQ(s.GetName(), "x");
    EXPECT_EQ(s.Value(), "5");
    // Without an equals sign the whole trimmed text becomes the value and the name is kept.
    s.SetNameIsValue("  volny text ");
    EXPECT_EQ(s.GetName(), "x");
    EXPECT_EQ(s.Value(), "volny text");
    // An empty name makes the assignment invalid, so neither name nor value changes.
    s.SetNameIsValue("=7");
    EXPECT_EQ(s.Value(), "volny text");
    EXPECT_EQ(s.GetPropertyValue("NameIsValue"), "x=volny text");
}

TEST_F(Types, IntegerLists) {
    TIntegerListElement list;
    // The entry "x" is not a number and is dropped, so 3 moves up to index 2.
    list.AddCommaText("1, 2,x,3");
    ASSERT_EQ(list.MemberCount(), 3u);
    EXPECT_EQ(list.GetValue(2), 3);
    EXPECT_TRUE(list.Contains(2));

    TIntegerListElement sorted;
    sorted.Sorted = true;
    // Each value goes in at its sorted place. The second 3 is dropped because Duplicates is off.
    for (int v : {5, 1, 3, 3, 9}) sorted.Add(v);
    std::vector<int> values;
    for (int k = 0; k < static_cast<int>(sorted.MemberCount()); ++k) values.push_back(sorted.GetValue(k));
    EXPECT_EQ(values, (std::vector<int>{1, 3, 5, 9}));
    sorted.Duplicates = true;
    // With duplicates allowed the list becomes 1, 3, 3, 5, 9, so 5 moves from index 2 to 3.
    sorted.Add(3);
    EXPECT_EQ(sorted.GetValue(2), 3);
    EXPECT_EQ(sorted.GetValue(3), 5);

    TStringElement text("ODD 12, DIL -3 a 7");
    std::unique_ptr<TIntegerListElement> numbers(text.ToIntegerList());
    ASSERT_NE(numbers, nullptr);
    ASSERT_EQ(numbers->MemberCount(), 3u);
    EXPECT_EQ(numbers->GetValue(1), -3);
    TStringElement none("bez cisel");
    // Text without numbers gives null and not an empty list, so callers must check before use.
    EXPECT_EQ(none.ToIntegerList(), nullptr);
}

TEST_F(Types, StringListsAsNameValueLists) {
    TStringListElement list;
    // The empty string is skipped, and an entry without an equals sign becomes a name with an
    // empty value.
    list.NextStringList({"a=1", "", "b", "C = 3"});
    ASSERT_EQ(list.MemberCount(), 3u);
    EXPECT_EQ(list.GetNameAt(1), "b");
    EXPECT_EQ(list.GetValueAt(1), "");
    EXPECT_EQ(list.ValueByName("c"), "3");
    EXPECT_EQ(list.IntegerByName("A"), 1);
    list.SetValueByName("D", "4x");
    // Reads the leading digits of "4x", more leniently than an integer element, which refuses such
    // text.
    EXPECT_EQ(list.IntegerByName("d"), 4);
    EXPECT_EQ(list.GetUpperNameAt(3), "D");
    // Unlike NextStringList, this adds nothing when there is no equals sign, so the count stays at
    // 4.
    list.NextNameIsValue("bez rovnitka");
    EXPECT_EQ(list.MemberCount(), 4u);
    list.NextValue("v");
    // A member added by value alone carries its class name as its name.
    EXPECT_EQ(list.GetNameAt(4), "TStringElement");
    EXPECT_EQ(list.ValuesToStrings(), (std::vector<std::string>{"1", "", "3", "4x", "v"}));

    // Properties: published first, then members (created when absent).
    EXPECT_EQ(list.GetPropertyValue("Count"), "5");
    EXPECT_EQ(list.GetPropertyValue("c"), "3");
    EXPECT_TRUE(list.SetPropertyValue("Nova", "n"));
    EXPECT_EQ(list.ValueByName("NOVA"), "n");

    TStringListElement split;
    split.NextValue("x = 1");
    split.NextValue("y");
    // Splits values that hold an equals sign into name and value; "y" has none and keeps its
    // default name.
    split.SplitNameValues();
    EXPECT_EQ(split.GetNameAt(0), "x");
    EXPECT_EQ(split.GetValueAt(0), "1");
    EXPECT_EQ(split.GetNameAt(1), "TStringElement");
}

TEST_F(Types, StringListFilesAreWindows1250WithCrLf) {
    fptest::TempDir dir;
    const std::string file = (dir / "seznam.txt").string();
    TStringListElement list;
    list.AddNameValue("Dřevina", "smrk ztepilý");
    list.NextValue("v");
    list.SaveToFile(file);
    // The literal is cut after \xf8 because the following "e" is a hexadecimal digit and would be
    // read as part of the escape.
    EXPECT_EQ(fptest::readFile(file), "D\xf8" "evina=smrk ztepil\xfd\r\nTStringElement=v\r\n");

    TStringListElement loaded;
    loaded.LoadFromFile(file);
    // Loading appends and does not replace, so two loads of two lines give four members.
    loaded.LoadFromFile(file);
    ASSERT_EQ(loaded.MemberCount(), 4u);
    EXPECT_EQ(loaded.ValueByName("Dřevina"), "smrk ztepilý");
    EXPECT_EQ(loaded.GetNameAt(3), "TStringElement");

    loaded.LoadFromFile((dir / "chybi.txt").string());
    EXPECT_EQ(loaded.MemberCount(), 4u);
    // Through the command properties, as scripts do.
    TStringListElement viaProperty;
    EXPECT_TRUE(viaProperty.SetPropertyValue("LoadFromFile", file));
    EXPECT_EQ(viaProperty.MemberCount(), 2u);

    // A failed save leaves the old file as it was.
    TStringListElement bad;
    // These characters do not exist in Windows-1250, so the conversion fails and SaveToFile
    // throws.
    bad.AddNameValue("x", "日本");
    EXPECT_THROW(bad.SaveToFile(file), std::exception);
    EXPECT_EQ(fptest::readFile(file), "D\xf8" "evina=smrk ztepil\xfd\r\nTStringElement=v\r\n");
}

TEST_F(Types, PropertyListCatenatesValuesOfAnElement) {
    TPropertyList list;
    list.NextName("Name");
    list.NextName("-ID");
    list.Delimiter = ";";
    TNameElement a("A");
    a.ID = 7;
    // An object property is set as text by the number of its handle.
    EXPECT_TRUE(list.SetPropertyValue("Element", std::to_string(fw::handleOf(&a))));
    // A minus before a property name negates its value: ID 7 gives "-7", and below -7 gives "7".
    EXPECT_EQ(list.GetPropertyValue("Catenation"), "A;-7");
    a.ID = -7;
    list.SetElement(&a);
    EXPECT_EQ(list.GetCatenation(), "A;7");
    TPropertyList empty;
    EXPECT_EQ(empty.GetCatenation(), "");
}

}  // namespace

// Model files: the value encoding, the writer and the reader, checked against
// bytes put together by hand from the format.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "framework/VamirMessage.h"
#include "framework/VamirStream.h"
#include "test_messages_dispatch.h"
#include "tests/support/free_read_tree.h"
#include "tests/support/support.h"

// --- Classes of these tests --------------------------------------------------------------------

class TModelItem : public TOwnerEntity {
    FP_CLASS(TModelItem, TOwnerEntity)
public:
    TModelItem() = default;
    explicit TModelItem(std::string name) : TOwnerEntity(std::move(name)) {}
    std::string Text;
    std::int32_t Number = 0;
    TElement* GetRef() const { return ref_.get(); }
    void SetRef(TElement* e) { ref_ = e; }

private:
    fw::Weak<TElement> ref_;
};
FP_DEFINE_CLASS(TModelItem,
    fw::field<&Self::Text>("Text"),
    fw::field<&Self::Number>("Number"),
    fw::prop<&Self::GetRef, &Self::SetRef>("Ref"))

// A class whose constructor sets non-zero values.
class TModelDefaults : public TNameElement {
    FP_CLASS(TModelDefaults, TNameElement)
public:
    bool Flag = true;
    std::int32_t Level = 5;
    std::string Label = "x";
    double Ratio = 2.5;
    char Letter = 'A';
    std::uint32_t Big = 0;
};
FP_DEFINE_CLASS(TModelDefaults,
    fw::field<&Self::Flag>("Flag"),
    fw::field<&Self::Level>("Level"),
    fw::field<&Self::Label>("Label"),
    fw::field<&Self::Ratio>("Ratio"),
    fw::field<&Self::Letter>("Letter"),
    fw::field<&Self::Big>("Big"))

// Registered, but cannot be created.
class TModelAbstract : public TNameElement {
    FP_CLASS(TModelAbstract, TNameElement)
public:
    virtual void Pure() = 0;
};
FP_DEFINE_CLASS(TModelAbstract)

// Registered nowhere: the writer meets it as an unknown class.
class TModelUnregistered : public TNameElement {
    FP_CLASS(TModelUnregistered, TNameElement)
};
FP_DEFINE_CLASS(TModelUnregistered)

namespace {

using Bytes = std::string;

// Hand-written tagged values.
Bytes b(std::initializer_list<int> bytes) {
    Bytes out;
    for (int v : bytes) out.push_back(static_cast<char>(v));
    return out;
}
Bytes i8(int v) { return b({2, v & 0xFF}); }
Bytes i16(int v) { return b({3, v & 0xFF, (v >> 8) & 0xFF}); }
Bytes s(std::string_view text) {  // ASCII text, tag 6
    return b({6, static_cast<int>(text.size())}) + Bytes(text);
}
const Bytes kBegin = b({1});
const Bytes kEnd = b({0});

// The header of a file from the given program.
Bytes header(std::string_view program = "Quellan") {
    return "VMR0" + s(program) + s("2000.01 ") + s("No comment") + kBegin;
}

// The class definition of TModelItem: every published property with its kind,
// ancestors first.
Bytes itemDefinition(int number) {
    return i8(-1) + s("TModelItem") + i8(number) + kBegin +               //
           s("ID") + i8(1) + s("Name") + i8(10) + s("OwnersCount") + i8(1) +  //
           s("Size") + i8(1) + s("WholeSize") + i8(1) +                      //
           s("NextElement") + i8(7) + s("ElementToFree") + i8(7) +           //
           s("ElementToRemove") + i8(7) + s("AddAllFrom") + i8(7) +          //
           s("WholeCount") + i8(1) + s("Count") + i8(1) + s("LastIndex") + i8(1) +  //
           s("Text") + i8(10) + s("Number") + i8(1) + s("Ref") + i8(7) + kEnd;
}

class ModelFile : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        static const bool once = [] {
            RegisterElementClass(TModelItem::staticClass());
            RegisterElementClass(TModelDefaults::staticClass());
            RegisterElementClass(TModelAbstract::staticClass());
            return true;
        }();
        (void)once;
    }

    // Writes the tree and reads it back; the caller owns the result.
    std::unique_ptr<TElement> roundTrip(TElement* root) {
        fw::ModelWriter writer;
        const Bytes bytes = writer.Write(root);
        fw::ModelReader reader;
        return std::unique_ptr<TElement>(reader.Read(bytes));
    }
};

TModelItem* item(TEntity* owner, const std::string& name) {
    auto* e = new TModelItem(name);
    if (owner) owner->AddElement(e);
    return e;
}

TModelItem* member(TElement* owner, int index) {
    return dynamic_cast<TModelItem*>(static_cast<TEntity*>(owner)->GetItem(index));
}

}  // namespace

// --- Value encoding ----------------------------------------------------------------------------

TEST(ModelFileValues, ExtendedFloatsAreWrittenExactly) {
    struct Case {
        double value;
        std::array<std::uint8_t, 10> bytes;
    };
    const Case cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-1.5, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF}},
        // 1e300 = 0x7E37E43C8800759C: exponent 996 + 16383 = 0x43E3, mantissa 1.fraction << 11
        {1e300, {0x00, 0xE0, 0xAC, 0x03, 0x40, 0xE4, 0x21, 0xBF, 0xE3, 0x43}},
        // the smallest normal double, 2^-1022: exponent 16383 - 1022 = 0x3C01
        {DBL_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x3C}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::vamir::toExtended(c.value), c.bytes) << c.value;
        EXPECT_EQ(fw::vamir::fromExtended(c.bytes), c.value) << c.value;
    }
    // Every other double survives the round trip bit for bit.
    for (double v : {-0.0, 5e-324, -DBL_MIN / 3, DBL_MAX, -1e-300, 0.1, 123456.789,
                     std::numeric_limits<double>::infinity()}) {
        const double back = fw::vamir::fromExtended(fw::vamir::toExtended(v));
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    }
    EXPECT_TRUE(std::isnan(fw::vamir::fromExtended(fw::vamir::toExtended(std::nan("")))));
    // Extended values with more precision round to the nearest double, ties to even.
    EXPECT_EQ(fw::vamir::fromExtended({0x00, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0);  // exactly half: even
    EXPECT_EQ(fw::vamir::fromExtended({0x01, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0 + DBL_EPSILON);
    EXPECT_EQ(fw::vamir::fromExtended({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(fw::vamir::fromExtended({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7B}),  // 2^15360: beyond double
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(fw::vamir::fromExtended({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}), 0.0);  // far below double
}

TEST(ModelFileValues, IntegersTakeTheSmallestFormAndStringsTheirLengthForm) {
    fw::vamir::Writer w;
    for (int v : {0, -128, 127, 128, -129, 32767, -32768, 32768, -32769}) w.integer(v);
    EXPECT_EQ(w.bytes(), i8(0) + i8(-128) + i8(127) + i16(128) + i16(-129) + i16(32767) + i16(-32768) +
                             b({4, 0x00, 0x80, 0x00, 0x00}) + b({4, 0xFF, 0x7F, 0xFF, 0xFF}));
    fw::vamir::Reader r(w.bytes());
    for (int v : {0, -128, 127, 128, -129, 32767, -32768, 32768, -32769}) EXPECT_EQ(r.integer(), v);

    fw::vamir::Writer t;
    t.string(std::string(255, 'a'));
    t.string(std::string(300, 'b'));
    t.string("Žluťoučký kůň");
    const Bytes& out = t.bytes();
    EXPECT_EQ(out.substr(0, 2), b({6, 255}));
    EXPECT_EQ(out.substr(257, 5), b({12, 0x2C, 0x01, 0, 0}));  // 300 bytes: the long form
    EXPECT_EQ(out.substr(562), b({6, 13, 0x8E, 'l', 'u', 0x9D, 'o', 'u', 0xE8, 'k', 0xFD, ' ', 'k', 0xF9, 0xF2}));
    fw::vamir::Reader back(out);
    EXPECT_EQ(back.string(), std::string(255, 'a'));
    EXPECT_EQ(back.string(), std::string(300, 'b'));
    EXPECT_EQ(back.string(), "Žluťoučký kůň");
    EXPECT_THROW(back.integer(), fw::vamir::EndOfData);
}

// --- The golden file ----------------------------------------------------------------------------

// An owner "O" with members A and B; A has a text and a number; B refers to
// its owner, which is therefore written inline inside B's record (its members
// are written by then), and is the last element of the file.
Bytes goldenFile() {
    return header() + itemDefinition(0) +
           // A: class 0, element 0; Name, Text, Number 300; no members
           i8(0) + i8(0) + kBegin + i8(1) + s("A") + i8(12) + s("ab") + i8(13) + i16(300) + kEnd + i8(0) +
           // B: class 0, element 1; Name, Ref -> O inline
           i8(0) + i8(1) + kBegin + i8(1) + s("B") + i8(14) + i8(-2) + kBegin +
           /*  O: class 0, element 2; Name; members A and B */
           i8(0) + i8(2) + kBegin + i8(1) + s("O") + kEnd + i8(1) + kBegin + i8(0) + i8(1) + kEnd +  //
           kEnd +          // end of the inline list
           kEnd + i8(0) +  // end of B's properties; B has no members
           kEnd;
}

TEST_F(ModelFile, GoldenFileReadsAndWritesBackByteForByte) {
    fw::ModelReader reader;
    std::unique_ptr<TElement> root(reader.Read(goldenFile()));
    EXPECT_TRUE(reader.Messages().empty());
    EXPECT_EQ(reader.Header(), (std::vector<std::string>{"Quellan", "2000.01 ", "No comment"}));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "O");
    auto* o = dynamic_cast<TModelItem*>(root.get());
    ASSERT_TRUE(o);
    ASSERT_EQ(o->GetCount(), 2);
    TModelItem* a = member(o, 0);
    TModelItem* bItem = member(o, 1);
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_EQ(a->Text, "ab");
    EXPECT_EQ(a->Number, 300);
    EXPECT_EQ(a->GetRef(), nullptr);
    EXPECT_EQ(bItem->GetName(), "B");
    EXPECT_EQ(bItem->GetRef(), o);
    EXPECT_EQ(bItem->GetOwnersCount(), 1);
    EXPECT_EQ(o->ID, -1);

    fw::ModelWriter writer;
    writer.ProgramName = "Quellan";
    EXPECT_EQ(writer.Write(root.get()), goldenFile());
    EXPECT_TRUE(writer.Messages().empty());
    // The numbers the elements got in the file stay in their IDs.
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(bItem->ID, 1);
    EXPECT_EQ(o->ID, 2);

    // The same tree built by code gives the same bytes, again and again.
    TModelItem built("O");
    TModelItem* ba = item(&built, "A");
    TModelItem* bb = item(&built, "B");
    ba->Text = "ab";
    ba->Number = 300;
    bb->SetRef(&built);
    built.ID = 12345;  // left over from some walk: never reaches the file
    EXPECT_EQ(writer.Write(&built), goldenFile());
    EXPECT_EQ(writer.Write(&built), goldenFile());
}

TEST_F(ModelFile, SmallestFileAndEmptyOnes) {
    // A single string element with a one-letter name and a one-letter value.
    TStringElement e("v");
    e.SetName("n");
    fw::ModelWriter writer;
    writer.ProgramName = "OSTREL00";
    const TElementClass cls = &TStringElement::staticClass();
    Bytes definition = i8(-1) + s("TStringElement") + i8(0) + kBegin;
    for (int i = 0; i < cls->propCount(); ++i) definition += s(cls->prop(i).name) + i8(cls->prop(i).kind());
    definition += kEnd;
    const int value = cls->indexOfProp("Value");
    EXPECT_EQ(writer.Write(&e), header("OSTREL00") + definition + i8(0) + i8(0) + kBegin + i8(1) + s("n") +
                                    i8(value) + s("v") + kEnd + i8(0) + kEnd);

    // No root: the header and the empty list; reading it gives no element.
    const Bytes empty = writer.Write(nullptr);
    EXPECT_EQ(empty, header("OSTREL00") + kEnd);
    fw::ModelReader reader;
    EXPECT_EQ(reader.Read(empty), nullptr);
}

TEST_F(ModelFile, ZeroValuesAreLeftOutOnlyWhereTheClassStartsWithZero) {
    // Zero, false and empty values of a class that starts with them: no entries.
    TModelItem plain;
    fw::ModelWriter writer;
    const Bytes bytes = writer.Write(&plain);
    EXPECT_EQ(bytes, header("TESSARO99") + itemDefinition(0) + i8(0) + i8(0) + kBegin + kEnd + i8(0) + kEnd);

    // A class that starts with non-zero values gets its zeros written.
    TModelDefaults d;
    d.Flag = false;
    d.Level = 0;
    d.Label.clear();
    d.Ratio = 0;
    d.Letter = 'B';
    d.Big = 4000000000u;
    auto back = roundTrip(&d);
    auto* loaded = dynamic_cast<TModelDefaults*>(back.get());
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->Flag);
    EXPECT_EQ(loaded->Level, 0);
    EXPECT_EQ(loaded->Label, "");
    EXPECT_EQ(loaded->Ratio, 0.0);
    EXPECT_EQ(loaded->Letter, 'B');
    EXPECT_EQ(loaded->Big, 4000000000u);

    // Untouched, they read back as they are.
    TModelDefaults fresh;
    back = roundTrip(&fresh);
    loaded = dynamic_cast<TModelDefaults*>(back.get());
    EXPECT_TRUE(loaded->Flag);
    EXPECT_EQ(loaded->Level, 5);
    EXPECT_EQ(loaded->Label, "x");
    EXPECT_EQ(loaded->Ratio, 2.5);
}

TEST_F(ModelFile, CharacterLongTextAndCzechTextRoundTrip) {
    TOwnerEntity root("kořen");
    auto* c = new TCharElement('A');
    auto* text = new TStringElement(std::string(300, 'x') + "ěščř");
    auto* f = new TFloatElement(-1.5);
    root.AddElement(c);
    root.AddElement(text);
    root.AddElement(f);
    fw::ModelWriter writer;
    const Bytes bytes = writer.Write(&root);
    // The character is written as its code; the long text in the long form.
    const int charValue = TCharElement::staticClass().indexOfProp("Value");
    EXPECT_NE(bytes.find(kBegin + i8(charValue) + i8(65) + kEnd), Bytes::npos);
    EXPECT_NE(bytes.find(b({12, 0x30, 0x01, 0, 0}) + std::string(300, 'x') + b({0xEC, 0x9A, 0xE8, 0xF8})),
              Bytes::npos);
    EXPECT_NE(bytes.find(b({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF})), Bytes::npos);

    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(bytes));
    auto* entity = dynamic_cast<TOwnerEntity*>(back.get());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->GetName(), "kořen");
    EXPECT_EQ(dynamic_cast<TCharElement*>(entity->GetItem(0))->Value(), 'A');
    EXPECT_EQ(dynamic_cast<TStringElement*>(entity->GetItem(1))->Value(), std::string(300, 'x') + "ěščř");
    EXPECT_EQ(dynamic_cast<TFloatElement*>(entity->GetItem(2))->Value(), -1.5);
}

// --- References ---------------------------------------------------------------------------------

TEST_F(ModelFile, ReferencesResolveToTheSameElementsAfterReload) {
    TModelItem root("root");
    TModelItem* a = item(&root, "a");
    TModelItem* bb = item(&root, "b");
    TModelItem* c = item(&root, "c");
    TModelItem* d = item(c, "d");
    TModelItem* shared = item(&root, "shared");
    c->AddElement(shared);  // a member of two entities
    a->SetRef(bb);          // forward
    bb->SetRef(a);          // and back: a cycle of references
    d->SetRef(c);           // a member refers to its owner
    c->SetRef(&root);       // ... and to the root above it
    shared->SetRef(shared);  // to itself
    root.SetRef(d);          // backward

    fw::ModelWriter writer;
    const Bytes first = writer.Write(&root);
    EXPECT_EQ(writer.Count(), 6);
    EXPECT_EQ(writer.Write(&root), first);

    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(first));
    auto* r = dynamic_cast<TModelItem*>(back.get());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->GetCount(), 4);
    TModelItem* la = member(r, 0);
    TModelItem* lb = member(r, 1);
    TModelItem* lc = member(r, 2);
    TModelItem* lshared = member(r, 3);
    ASSERT_EQ(lc->GetCount(), 2);
    TModelItem* ld = member(lc, 0);
    EXPECT_EQ(member(lc, 1), lshared);
    EXPECT_EQ(lshared->GetOwnersCount(), 2);
    EXPECT_EQ(la->GetRef(), lb);
    EXPECT_EQ(lb->GetRef(), la);
    EXPECT_EQ(ld->GetRef(), lc);
    EXPECT_EQ(lc->GetRef(), r);
    EXPECT_EQ(lshared->GetRef(), lshared);
    EXPECT_EQ(r->GetRef(), ld);
    EXPECT_EQ(ld->GetName(), "d");
}

TEST_F(ModelFile, AnElementOutsideTheTreeIsWrittenInlineOnce) {
    TModelItem outside("outside");
    TModelItem* inner = item(&outside, "inner");
    outside.ID = 0;  // a number from an earlier save: must not be taken for one of this file
    TModelItem root("root");
    TModelItem* a = item(&root, "a");
    TModelItem* bb = item(&root, "b");
    a->SetRef(&outside);
    bb->SetRef(&outside);
    (void)inner;

    fw::ModelReader reader;
    fw::ModelWriter writer;
    std::unique_ptr<TElement> back(reader.Read(writer.Write(&root)));
    EXPECT_EQ(writer.Count(), 5);
    auto* r = dynamic_cast<TModelItem*>(back.get());
    ASSERT_TRUE(r);
    TModelItem* lo = dynamic_cast<TModelItem*>(member(r, 0)->GetRef());
    ASSERT_TRUE(lo);
    EXPECT_EQ(member(r, 1)->GetRef(), lo);
    EXPECT_EQ(lo->GetName(), "outside");
    EXPECT_EQ(lo->GetOwnersCount(), 0);
    EXPECT_EQ(member(lo, 0)->GetName(), "inner");
    delete lo;  // held only by the references, as it was before the save
}

TEST_F(ModelFile, StructuresTheFormatCannotHoldFailTheSave) {
    fptest::TempDir dir;
    const auto file = dir / "model.vmr";
    TModelItem old("old");
    fw::SaveModelFile(&old, file);
    const Bytes before = fptest::readFile(file);

    // Two members that both refer to their owner: the owner would have to be
    // written inside each of them.
    TModelItem parent("parent");
    item(&parent, "c1")->SetRef(&parent);
    item(&parent, "c2")->SetRef(&parent);
    EXPECT_THROW(fw::SaveModelFile(&parent, file), EModelSave);

    // An entity that is its member's member.
    TModelItem x("x");
    TModelItem* y = item(&x, "y");
    y->AddElement(&x);
    try {
        fw::SaveModelFile(&x, file);
        ADD_FAILURE() << "saved";
    } catch (const EModelSave& e) {
        EXPECT_NE(std::string(e.what()).find("\"x\""), std::string::npos) << e.what();
    }
    y->RemoveElement(&x);

    // Text without a Windows-1250 form.
    TStringElement chinese("漢字");
    EXPECT_THROW(fw::SaveModelFile(&chinese, file), EModelSave);
    EXPECT_EQ(fptest::readFile(file), before);
}

// --- Failed saves -----------------------------------------------------------------------------

TEST_F(ModelFile, AFailedSaveLeavesTheOldFile) {
    fptest::TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directory(folder);
    const auto file = folder / "model.vmr";
    TModelItem old("old");
    fw::SaveModelFile(&old, file);
    const Bytes before = fptest::readFile(file);

    TModelItem big("new");
    big.Text = std::string(100000, 'x');
    if (geteuid() != 0) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_THROW(fw::SaveModelFile(&big, file), EModelSave);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    } else {
        // Permissions do not stop root: a file size limit makes the write fail instead.
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit small = saved;
        small.rlim_cur = 1000;
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_THROW(fw::SaveModelFile(&big, file), EModelSave);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(fptest::readFile(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// --- Reading files of other versions -----------------------------------------------------------

TEST_F(ModelFile, AnUnknownClassLoadsAsANamedEntityWithItsMembers) {
    const Bytes file = header("TESSARO99") +
                       // TStringElement as the member
                       i8(-1) + s("TStringElement") + i8(0) + kBegin + s("Name") + i8(10) + s("Value") + i8(10) + kEnd +
                       i8(0) + i8(0) + kBegin + i8(0) + s("m") + i8(1) + s("v") + kEnd + i8(0) +
                       // the unknown class
                       i8(-1) + s("TZmizela") + i8(1) + kBegin + s("Name") + i8(10) + s("Barva") + i8(10) + kEnd +
                       i8(1) + i8(1) + kBegin + i8(0) + s("X") + i8(1) + s("red") + kEnd + i8(1) + kBegin + i8(0) +
                       kEnd + kEnd;
    fw::ModelReader reader;
    std::unique_ptr<TElement> root(reader.Read(file));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->ClassName(), "TOwnerEntity");
    EXPECT_EQ(root->GetName(), "X");
    auto* entity = dynamic_cast<TOwnerEntity*>(root.get());
    ASSERT_EQ(entity->GetCount(), 1);
    EXPECT_EQ(dynamic_cast<TStringElement*>(entity->GetItem(0))->Value(), "v");
    ASSERT_EQ(reader.Definitions().size(), 2u);
    EXPECT_EQ(reader.Definitions()[1].name, "TZmizela ?");
    EXPECT_EQ(reader.Messages(),
              (std::vector<std::string>{"TZmizela - Unknown class !", "TZmizela ? lost property: Barva"}));
}

TEST_F(ModelFile, LostAndChangedPropertiesAreSkippedAndTheRestLoads) {
    const Bytes file = header() +
                       i8(-1) + s("TModelItem") + i8(0) + kBegin + s("Name") + i8(10) + s("Stara") + i8(1) +
                       s("Number") + i8(10) + s("Ref") + i8(7) + s("Text") + i8(5) + kEnd +
                       // a member written inline through the lost... no: through the kept reference
                       i8(0) + i8(0) + kBegin + i8(0) + s("A") + i8(1) + i16(1000) + i8(2) + s("dvanáct") +
                       i8(4) + s("short string into long") + kEnd + i8(0) +
                       i8(0) + i8(1) + kBegin + i8(0) + s("B") + i8(3) + i8(0) + kEnd + i8(0) + kEnd;
    fw::ModelReader reader;
    std::unique_ptr<TElement> root(reader.Read(file));
    auto* bItem = dynamic_cast<TModelItem*>(root.get());
    ASSERT_TRUE(bItem);
    EXPECT_EQ(bItem->GetName(), "B");
    auto* a = dynamic_cast<TModelItem*>(bItem->GetRef());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_EQ(a->Number, 0);
    EXPECT_EQ(a->Text, "short string into long");
    EXPECT_EQ(reader.Messages(), (std::vector<std::string>{"TModelItem lost property: Stara",
                                                           "TModelItem property \"Number\" type error: 10"}));
    delete a;  // referenced, not a member: the caller's
}

TEST_F(ModelFile, DamagedFilesAndWrongNames) {
    fptest::TempDir dir;
    EXPECT_THROW(fw::LoadModelFile(""), EBadStreamName);
    try {
        fw::LoadModelFile(dir / "chybi.vmr");
        ADD_FAILURE();
    } catch (const EBadStream& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + (dir / "chybi.vmr").string() + " neexistuje!");
    }
    fptest::writeFile(dir / "jiny.vmr", "ABCD1234");
    try {
        fw::LoadModelFile(dir / "jiny.vmr");
        ADD_FAILURE();
    } catch (const EBadStream& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "jiny.vmr").string() + " ... neznámý typ souboru");
    }

    // Cut anywhere, the golden file is refused and leaves nothing behind.
    const Bytes golden = goldenFile();
    for (std::size_t cut = 4; cut < golden.size(); ++cut) {
        fw::ModelReader reader("x.vmr");
        EXPECT_THROW(reader.Read(golden.substr(0, cut)), EBadStream) << cut;
    }

    // A record of a class that cannot be created is read and dropped; the
    // records after it load, numbered as in the file.
    const Bytes uncreatable = header() + itemDefinition(0) +                                       //
                              i8(-1) + s("TModelAbstract") + i8(1) + kBegin + s("Name") + i8(10) + kEnd +  //
                              i8(1) + i8(0) + kBegin + i8(0) + s("zly") + kEnd + i8(0) +                //
                              i8(0) + i8(1) + kBegin + i8(1) + s("ok") + kEnd + i8(0) +                 //
                              i8(0) + i8(2) + kBegin + i8(14) + i8(1) + kEnd + i8(1) + kBegin + i8(0) + i8(1) +
                              kEnd + kEnd;
    fw::ModelReader reader;
    std::unique_ptr<TElement> root(reader.Read(uncreatable));
    auto* r = dynamic_cast<TModelItem*>(root.get());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->GetCount(), 1);
    EXPECT_EQ(r->GetItem(0)->GetName(), "ok");
    EXPECT_EQ(r->GetRef(), r->GetItem(0));
}

TEST_F(ModelFile, ValuesThatCannotBeSetAreReportedAndTheOthersSet) {
    // A reference to a string element put into a property that takes TModelItem... the
    // property takes any element, so use an enumeration ordinal out of range instead.
    TModelDefaults d;
    fw::ModelWriter writer;
    Bytes bytes = writer.Write(&d);
    const int flag = TModelDefaults::staticClass().indexOfProp("Flag");
    const int level = TModelDefaults::staticClass().indexOfProp("Level");
    // Hand-made record: Flag 7 (no such Boolean), Level 9.
    const std::size_t records = bytes.find(kEnd, bytes.find(s("Big")) + 5) + 1;
    bytes = bytes.substr(0, records) + i8(0) + i8(0) + kBegin + i8(flag) + i8(7) + i8(level) + i8(9) + kEnd + i8(0) +
            kEnd;
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(bytes));
    auto* loaded = dynamic_cast<TModelDefaults*>(back.get());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->Flag);
    EXPECT_EQ(loaded->Level, 9);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Property Set Error TModelDefaults Flag"}));
}

TEST_F(ModelFile, TheWriterRegistersAnUnknownClassWithAWarning) {
    TModelUnregistered e;
    fw::ModelWriter writer;
    const Bytes bytes = writer.Write(&e);
    EXPECT_EQ(writer.Messages(), (std::vector<std::string>{"TModelUnregistered - Unknown class !"}));
    EXPECT_EQ(FindElementClass("TModelUnregistered"), &TModelUnregistered::staticClass());
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(bytes));
    EXPECT_EQ(back->ClassName(), "TModelUnregistered");
}

// --- The older form -----------------------------------------------------------------------------

TEST_F(ModelFile, LegacyFilesWriteAndReadBack) {
    TOwnerEntity root("root");
    auto* a = new TStringElement("value is not stored in this form");
    a->SetName("a");
    root.AddElement(a);
    auto* inner = new TNameEntity("inner");
    root.AddElement(inner);
    inner->AddElement(new TElement);

    fw::ModelWriter writer;
    const Bytes bytes = writer.WriteLegacy(&root);
    EXPECT_EQ(bytes, "TPF0" + kBegin +                                        //
                         s("TStringElement") + i8(0) + s("a") +              //
                         s("TElement") + i8(1) +                             //
                         s("TNameEntity") + i8(2) + kBegin + i8(1) + kEnd + s("inner") +  //
                         s("TOwnerEntity") + i8(3) + kBegin + i8(0) + i8(2) + kEnd + s("root") + kEnd);

    fptest::TempDir dir;
    fptest::writeFile(dir / "old.vmr", bytes);
    std::unique_ptr<TElement> back(fw::LoadModelFile(dir / "old.vmr"));
    auto* r = dynamic_cast<TOwnerEntity*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetName(), "root");
    ASSERT_EQ(r->GetCount(), 2);
    EXPECT_EQ(r->GetItem(0)->GetName(), "a");
    EXPECT_EQ(dynamic_cast<TStringElement*>(r->GetItem(0))->Value(), "");
    auto* li = dynamic_cast<TNameEntity*>(r->GetItem(1));
    ASSERT_TRUE(li);
    EXPECT_EQ(li->GetName(), "inner");
    EXPECT_EQ(li->GetCount(), 1);

    // An unregistered class stops the reader with a message.
    fw::ModelReader reader;
    EXPECT_EQ(reader.Read("TPF0" + kBegin + s("TNikdo") + i8(0) + kEnd), nullptr);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Neregistrovaný element: TNikdo"}));
}

TEST_F(ModelFile, LongChainsOfReferencesAndMembersStayFlat) {
    // Each element refers to the next one: written last to first, each by number.
    TModelItem root("root");
    constexpr int n = 3000;
    std::vector<TModelItem*> items;
    for (int i = 0; i < n; ++i) items.push_back(item(&root, "e" + std::to_string(i)));
    for (int i = 0; i + 1 < n; ++i) items[static_cast<std::size_t>(i)]->SetRef(items[static_cast<std::size_t>(i) + 1]);
    // ... and a deep line of owners.
    TModelItem* owner = items.back();
    for (int i = 0; i < 3000; ++i) owner = item(owner, "d" + std::to_string(i));

    fw::ModelWriter writer;
    const Bytes bytes = writer.Write(&root);
    EXPECT_EQ(writer.Count(), n + 3000 + 1);
    EXPECT_EQ(bytes.find(b({2, 0xFE, 1})), Bytes::npos);  // no element written inline (-2)
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(bytes));
    auto* r = dynamic_cast<TModelItem*>(back.get());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->GetCount(), n);
    EXPECT_EQ(member(r, 0)->GetRef(), member(r, 1));
    EXPECT_EQ(member(r, n - 2)->GetRef(), member(r, n - 1));
    TElement* deepest = member(r, n - 1);
    for (int i = 0; i < 3000; ++i) deepest = member(deepest, 0);
    EXPECT_EQ(deepest->GetName(), "d2999");
}

class TModelUnregistered2 : public TNameElement {
    FP_CLASS(TModelUnregistered2, TNameElement)
};
FP_DEFINE_CLASS(TModelUnregistered2)

// --- The tools ------------------------------------------------------------------------------------

namespace {
// Records the framework messages that reach it: "<code> <text or process name>".
class TModelRecorder : public TElement {
    FP_CLASS(TModelRecorder, TElement)
public:
    std::vector<std::string> seen;
    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        std::string line = std::to_string(message->GetMessage());
        if (auto* t = dynamic_cast<TVamirTextMessage*>(message)) line += " " + t->Text;
        if (auto* p = dynamic_cast<TProgressMessage*>(message))
            line += " " + p->ProcessName + " " + std::to_string(p->MaxProgress);
        seen.push_back(line);
        handled = true;
    }
};
}  // namespace
FP_DEFINE_CLASS(TModelRecorder)

TEST_F(ModelFile, SaveAndLoadToolsReportWarningsAndProgress) {
    TModelRecorder recorder;
    deliverToReceivers(&recorder);
    fptest::TempDir dir;
    const std::string file = (dir / "zdroj.vmr").string();

    TOwnerEntity root("root");
    for (int i = 0; i < 500; ++i) root.AddElement(new TStringElement("s"));
    root.AddElement(new TModelUnregistered2);  // 501 elements below the root
    auto saver = std::make_unique<TSave>();
    EXPECT_EQ(saver->ParameterName(0), "FileName");
    saver->SetPositionalParameter(0, file);
    saver->SetInput(&root);
    saver->Execute();
    platform::ui::runPending();
    ASSERT_GE(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen.front(), "10 Ukládání modelu do souboru " + file + " -celkem 501 Elementů 501");
    EXPECT_NE(std::find(recorder.seen.begin(), recorder.seen.end(), "13 Uloženo 500 elementů"), recorder.seen.end());
    EXPECT_NE(std::find(recorder.seen.begin(), recorder.seen.end(), "8 TModelUnregistered2 - Unknown class !"),
              recorder.seen.end());
    EXPECT_EQ(recorder.seen.back(), "12");

    // A tree of 500 elements reports no progress.
    recorder.seen.clear();
    root.FreeElement(root.GetItem(500));
    saver->Execute();
    platform::ui::runPending();
    EXPECT_TRUE(recorder.seen.empty());

    recorder.seen.clear();
    auto loader = std::make_unique<TLoad>();
    EXPECT_EQ(loader->ParameterName(0), "FileName");
    loader->SetPositionalParameter(0, file);
    loader->Execute();
    std::unique_ptr<TElement> back(loader->GetOutput());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), "root");
    EXPECT_EQ(static_cast<TEntity*>(back.get())->GetCount(), 500);
    platform::ui::runPending();
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_EQ(recorder.seen.front(), "10 Načítání modelu ze souboru " + file + " " +
                                         std::to_string(std::filesystem::file_size(file)));

    loader->FileName = (dir / "chybi.vmr").string();
    try {
        loader->Execute();
        ADD_FAILURE();
    } catch (const EBadStream& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + loader->FileName + " neexistuje!");
    }
    loader->FileName.clear();
    EXPECT_THROW(loader->Execute(), EBadStreamName);
    platform::ui::setMessageHandler(nullptr);
}

TEST_F(ModelFile, LegacyTools) {
    fptest::TempDir dir;
    TNameEntity root("stary");
    root.AddElement(new TNameElement("clen"));
    TSaver saver;
    EXPECT_EQ(saver.GetName(), "Model.Vmr");
    saver.SetName((dir / "stary.vmr").string());
    saver.SetInput(&root);
    saver.Execute();
    EXPECT_EQ(fptest::readFile(dir / "stary.vmr").substr(0, 4), "TPF0");

    TLoader loader((dir / "stary.vmr").string());
    loader.Execute();
    std::unique_ptr<TElement> back(loader.GetOutput());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), "stary");
    EXPECT_EQ(static_cast<TEntity*>(back.get())->GetItem(0)->GetName(), "clen");

    // The legacy reader takes only the older form; TLoad takes both.
    fw::SaveModelFile(&root, dir / "novy.vmr");
    TLoader wrong((dir / "novy.vmr").string());
    EXPECT_THROW(wrong.Execute(), EBadStream);
    TLoad load((dir / "stary.vmr").string());
    load.Execute();
    std::unique_ptr<TElement> again(load.GetOutput());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetName(), "stary");
    TLoader empty("");
    EXPECT_THROW(empty.Execute(), EBadStreamName);
}

// --- Damaged bytes ---------------------------------------------------------------------------------

namespace {
// Reads bytes that may be damaged: a tree (freed here) or EBadStream, nothing else.
void readDamaged(const Bytes& bytes, const std::string& what) {
    fw::ModelReader reader("x.vmr");
    try {
        fptest::FreeReadTree(reader.Read(bytes));
    } catch (const EBadStream&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << typeid(e).name() << " " << e.what();
    }
}
}  // namespace

TEST_F(ModelFile, EveryDamagedByteIsReadSafely) {
    const Bytes golden = goldenFile();
    for (std::size_t at = 4; at < golden.size(); ++at)
        for (int value : {0, 1, 2, 3, 4, 5, 6, 12, 0x7F, 0x80, 0xFE, 0xFF}) {
            Bytes damaged = golden;
            damaged[at] = static_cast<char>(value);
            readDamaged(damaged, std::to_string(at) + "=" + std::to_string(value));
        }
}

TEST_F(ModelFile, LinksTheWriterNeverMakesAreReadSafely) {
    const Bytes def = itemDefinition(0);
    struct Case {
        const char* what;
        Bytes records;
    } cases[] = {
        {"member of itself", i8(0) + i8(0) + kBegin + kEnd + i8(1) + kBegin + i8(0) + kEnd},
        {"member twice", i8(0) + i8(0) + kBegin + kEnd + i8(0) + i8(0) + i8(1) + kBegin + kEnd + i8(1) + kBegin +
                             i8(0) + i8(0) + kEnd},
        {"owners in a ring", i8(0) + i8(0) + kBegin + i8(14) + i8(-2) + kBegin + i8(0) + i8(1) + kBegin + kEnd +
                                 i8(1) + kBegin + i8(0) + kEnd + kEnd + kEnd + i8(1) + kBegin + i8(1) + kEnd},
        {"refers to itself", i8(0) + i8(0) + kBegin + i8(14) + i8(0) + kEnd + i8(0)},
        {"long string past the end", i8(0) + i8(0) + kBegin + i8(12) + b({12, 0xFF, 0xFF, 0xFF, 0xFF}) + kEnd + i8(0)},
    };
    for (const Case& c : cases) readDamaged(header() + def + c.records + kEnd, c.what);

    // Inline records nested far deeper than any tree: refused, not a crash.
    Bytes deep = header() + def;
    const Bytes open = i8(0) + i8(0) + kBegin + i8(14) + i8(-2) + kBegin;
    for (int i = 0; i < 100000; ++i) deep += open;
    readDamaged(deep, "deep");
}

TEST_F(ModelFile, RandomDamageIsReadSafely) {
    TModelItem root("root");
    TModelItem* a = item(&root, "a");
    TModelItem* bb = item(a, "b");
    bb->SetRef(&root);
    a->SetRef(bb);
    auto* d = new TModelDefaults;
    d->Ratio = 0.25;
    root.AddElement(d);
    item(&root, "c")->SetRef(a);
    fw::ModelWriter writer;
    const Bytes good[] = {writer.Write(&root), writer.WriteLegacy(&root)};
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 6000; ++round) {
        Bytes damaged = good[round % 3 == 2];
        const int edits = 1 + static_cast<int>(next() >> 16) % 4;
        for (int k = 0; k < edits; ++k) {
            const std::size_t at = 4 + (next() >> 8) % (damaged.size() - 4);
            switch ((next() >> 16) % 3) {
            case 0: damaged[at] = static_cast<char>(next() >> 16); break;
            case 1: damaged.erase(at, 1 + (next() >> 16) % 8); break;
            default: damaged.insert(at, 1, static_cast<char>(next() >> 16)); break;
            }
            if (damaged.size() < 6) break;
        }
        readDamaged(damaged, "round " + std::to_string(round));

    }
}

// An element written inline in a reference the reader drops (the property is
// gone from the class) is held by nothing: the reader frees it.
TEST_F(ModelFile, AnElementOnlyADroppedReferenceNamesIsFreed) {
    const Bytes def = i8(-1) + s("TModelItem") + i8(0) + kBegin + s("Name") + i8(10) + s("OldRef") + i8(7) + kEnd;
    const Bytes file = header() + def +
                       // a member of the root, whose lost OldRef holds an inline element with a member
                       i8(0) + i8(0) + kBegin + i8(0) + s("a") + i8(1) + i8(-2) + kBegin +  //
                       i8(0) + i8(1) + kBegin + i8(0) + s("inner") + kEnd + i8(0) +          //
                       i8(0) + i8(2) + kBegin + i8(0) + s("gone") + kEnd + i8(1) + kBegin + i8(1) + kEnd +
                       kEnd + kEnd + i8(0) +
                       // the root
                       i8(0) + i8(3) + kBegin + i8(0) + s("root") + kEnd + i8(1) + kBegin + i8(0) + kEnd + kEnd;
    fw::ModelReader reader;
    std::unique_ptr<TElement> root(reader.Read(file));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(static_cast<TEntity*>(root.get())->GetCount(), 1);
    EXPECT_EQ(reader.Messages(), std::vector<std::string>{"TModelItem lost property: OldRef"});
}

// --- Messages that free their data ---------------------------------------------------------------

namespace {
// The definition of a class as the writer gives it: every published property.
Bytes definitionOf(const fw::ClassInfo& cls, int number) {
    Bytes d = i8(-1) + s(cls.name()) + i8(number) + kBegin;
    for (int i = 0; i < cls.propCount(); ++i) d += s(cls.prop(i).name) + i8(cls.prop(i).kind());
    return d + kEnd;
}
int propOf(const fw::ClassInfo& cls, const char* name) { return cls.indexOfProp(name); }
const fw::ClassInfo& kMessage = TVamirMessage::staticClass();
}  // namespace

// A message that frees its data (KillData) is no part of the tree the reader
// returns: freeing it must not take an element of the tree with it.
TEST_F(ModelFile, AFreedMessageLeavesTheTreeItsDataBelongsTo) {
    const int data = propOf(kMessage, "Data"), kill = propOf(kMessage, "KillData");
    // 1. The last top-level record is the message, its Data written inline:
    // the reader returns that Data (the last element it made).
    const Bytes inlineData = header() + itemDefinition(0) + definitionOf(kMessage, 1) +
                             i8(0) + i8(0) + kBegin + i8(1) + s("a") + kEnd + i8(0) +      // a
                             i8(1) + i8(1) + kBegin + i8(kill) + i8(1) + i8(data) + i8(-2) + kBegin +
                             i8(0) + i8(2) + kBegin + i8(1) + s("d") + kEnd + i8(1) + kBegin + i8(0) + kEnd +
                             kEnd + kEnd + i8(0) +                                           // the message
                             kEnd;
    {
        fw::ModelReader reader;
        std::unique_ptr<TElement> root(reader.Read(inlineData));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->GetName(), "d");
        ASSERT_EQ(static_cast<TEntity*>(root.get())->GetCount(), 1);
        EXPECT_EQ(member(root.get(), 0)->GetName(), "a");
        EXPECT_TRUE(reader.Messages().empty());
    }

    // 2. The message stands under a property the class no longer has, its
    // Data naming a member of the tree.
    const Bytes def = i8(-1) + s("TModelItem") + i8(0) + kBegin + s("Name") + i8(10) + s("OldData") + i8(7) + kEnd;
    const Bytes lostProperty = header() + def + definitionOf(kMessage, 1) +
                               i8(0) + i8(0) + kBegin + i8(0) + s("a") + kEnd + i8(0) +   // a
                               i8(0) + i8(1) + kBegin + i8(0) + s("x") + i8(1) + i8(-2) + kBegin +
                               i8(1) + i8(2) + kBegin + i8(kill) + i8(1) + i8(data) + i8(0) + kEnd + i8(0) +
                               kEnd + kEnd + i8(0) +                                        // x
                               i8(0) + i8(3) + kBegin + i8(0) + s("root") + kEnd + i8(1) + kBegin + i8(0) + i8(1) +
                               kEnd + kEnd;
    fw::ModelReader reader;
    std::unique_ptr<TElement> root(reader.Read(lostProperty));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "root");
    ASSERT_EQ(static_cast<TEntity*>(root.get())->GetCount(), 2);
    EXPECT_EQ(member(root.get(), 0)->GetName(), "a");
    EXPECT_EQ(member(root.get(), 1)->GetName(), "x");
    EXPECT_EQ(reader.Messages(), std::vector<std::string>{"TModelItem lost property: OldData"});
}

// Every bit of an ordinary file with a nested reference and a message that
// frees its data flipped, and every byte set to each tag value: a tree that
// stays whole, or EBadStream.
TEST_F(ModelFile, ByteFlipsOfANestedReferenceAreReadSafely) {
    TModelItem root("root");
    TModelItem* a = item(&root, "a");
    auto* message = new TVamirMessage(7, nullptr, nullptr, a);
    message->SetKillData(true);
    item(&root, "b")->SetRef(message);
    item(&root, "c")->SetRef(&root);  // the root is written inline here
    fw::ModelWriter writer;
    const Bytes file = writer.Write(&root);
    message->SetKillData(false);
    delete message;  // the tree does not own it
    ASSERT_NE(file.find(i8(-2)), Bytes::npos);
    for (std::size_t at = 4; at < file.size(); ++at) {
        const int original = static_cast<unsigned char>(file[at]);
        std::set<int> values{0, 1, 2, 3, 4, 5, 6, 12, 0x7F, 0x80, 0xFE, 0xFF};
        for (int bit = 0; bit < 8; ++bit) values.insert(original ^ (1 << bit));
        for (int value : values) {
            Bytes damaged = file;
            damaged[at] = static_cast<char>(value);
            readDamaged(damaged, std::to_string(at) + "=" + std::to_string(value));
        }
    }
}

// A tool's SelfModel written twice: setting the second model frees the
// first, which the reader made itself and which the tool's member list
// names; the reader does not touch it again.
TEST_F(ModelFile, AnElementFreedWhileTheFileIsReadIsNotTouchedAgain) {
    const Bytes file = header() + i8(-1) + s("TToolModel") + i8(0) + kBegin + kEnd +  //
                       i8(-1) + s("TTool") + i8(1) + kBegin + s("SelfModel") + i8(7) + kEnd +
                       i8(0) + i8(0) + kBegin + kEnd + i8(0) +  // the first model
                       i8(0) + i8(1) + kBegin + kEnd + i8(0) +  // the second
                       i8(1) + i8(2) + kBegin + i8(0) + i8(0) + i8(0) + i8(1) + kEnd + i8(1) + kBegin + i8(0) +
                       kEnd + kEnd;
    fw::ModelReader reader;
    std::unique_ptr<TElement> root(reader.Read(file));
    auto* tool = dynamic_cast<TTool*>(root.get());
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->SelfModel());
    EXPECT_EQ(tool->GetCount(), 1);
}

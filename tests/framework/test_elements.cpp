/*
 * Exercises the graph of elements and entities: who lists an element, who is recorded as its
 * owner, and when it is destroyed. An element that keeps owners survives until its last owner
 * frees it, while a plain one dies at the first free; either way no list may go on holding a
 * destroyed element. Names, lookups, marks, envelopes, aliases and the compact text type are
 * checked as well. Tests that count destructions share one counter and set it to zero first, and
 * most elements made with new end together with the entities that hold them.
 */
#include <cstring>
#include <memory>
#include <string>

#include "fixture.h"
#include "framework/E_type.h"
#include "framework/Elements.h"

namespace {

using Elements = FrameworkTest;

// Counts destructions, so tests can see what was freed.
int destroyed = 0;
// Keeps its owners, so a free through one entity destroys it only when no other owner is left.
class TCounted : public TOwnerElement {
    FP_CLASS(TCounted, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;
    ~TCounted() override { ++destroyed; }
};
class TPlainCounted : public TNameElement {
    FP_CLASS(TPlainCounted, TNameElement)
public:
    using TNameElement::TNameElement;
    ~TPlainCounted() override { ++destroyed; }
};
FP_DEFINE_CLASS(TCounted)
FP_DEFINE_CLASS(TPlainCounted)

TEST_F(Elements, AnElementOfTwoEntitiesSurvivesTheFirstFreeAll) {
    destroyed = 0;
    TOwnerEntity a("A");
    TOwnerEntity b("B");
    auto* x = new TCounted("x");
    a.AddElement(x);
    b.AddElement(x);
    EXPECT_EQ(x->GetOwnersCount(), 2);

    a.FreeAll();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(a.GetCount(), 0);
    ASSERT_EQ(x->GetOwnersCount(), 1);
    EXPECT_EQ(x->GetOwner(0), &b);
    EXPECT_EQ(b.GetItem(0), x);

    b.FreeAll();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b.GetCount(), 0);
}

TEST_F(Elements, AnElementWithoutOwnersFreedThroughOneEntityLeavesTheOther) {
    // Plain elements keep no owners: the first entity that frees them
    // destroys them, and the other entity must not keep the pointer.
    destroyed = 0;
    TEntity a;
    TEntity b;
    auto* x = new TPlainCounted("x");
    a.AddElement(x);
    b.AddElement(x);
    b.AddElement(new TPlainCounted("y"));
    a.FreeAll();
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(b.GetCount(), 1);
    EXPECT_EQ(b.GetItem(0)->GetName(), "y");
    EXPECT_EQ(b.FindByName("x"), nullptr);
    b.FreeAll();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(Elements, DestroyingAnElementTakesItOutOfEveryEntity) {
    TOwnerEntity a;
    TEntity b;
    TQuickEntity quick;
    auto* owned = new TOwnerElement("owned");
    auto* plain = new TNameElement("plain");
    for (TElement* e : {static_cast<TElement*>(owned), static_cast<TElement*>(plain)}) {
        a.AddElement(e);
        b.AddElement(e);
        quick.AddElement(e);
    }
    b.AddElement(owned);  // listed twice
    // Deleting directly, not through an entity, has to clear every listing. b holds owned, plain
    // and owned again, so three entries must go; one left behind would be a dangling pointer when
    // b itself is destroyed.
    delete owned;
    delete plain;
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(b.GetCount(), 0);
    EXPECT_EQ(quick.GetCount(), 0);
}

TEST_F(Elements, DestroyingAnEntityLeavesItsOwnersAndFreesWhatOnlyItHeld) {
    destroyed = 0;
    TEntity outer;
    auto* inner = new TOwnerEntity("inner");
    auto* shared = new TCounted("shared");
    auto* own = new TCounted("own");
    outer.AddElement(inner);
    inner->AddElement(shared);
    inner->AddElement(own);
    outer.AddElement(shared);
    // An owner recorded by hand, never listing the element: it dies first.
    auto* stranger = new TEntity;
    // AddOwner writes only the element's side, so stranger's member list stays empty. Its
    // destruction still has to strike it from own's owners, taking the count from 2 to 1.
    own->AddOwner(stranger);
    delete stranger;
    EXPECT_EQ(own->GetOwnersCount(), 1);

    // Three ties end here: outer stops listing inner, shared loses one owner but stays with outer,
    // and own, held by nothing else, is destroyed.
    delete inner;
    EXPECT_EQ(destroyed, 1);  // own
    ASSERT_EQ(outer.GetCount(), 1);
    EXPECT_EQ(outer.GetItem(0), shared);
    EXPECT_EQ(shared->GetOwnersCount(), 1);
    EXPECT_EQ(shared->GetOwner(0), &outer);
}

TEST_F(Elements, FreeElementDestroysWhileRemoveElementOnlyForgets) {
    destroyed = 0;
    TOwnerEntity a;
    auto* x = new TCounted("x");
    a.AddElement(x);
    a.RemoveElement(x);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(x->HasNoOwner());
    EXPECT_EQ(a.GetCount(), 0);
    a.AddElement(x);
    a.FreeElement(x);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(a.GetCount(), 0);
}

TEST_F(Elements, MemberListIsCreatedOnFirstUse) {
    TEntity fresh;
    TOwnerElement x("x");
    fresh.InsertElement(3, &x);  // never had members: nothing at all
    EXPECT_TRUE(x.HasNoOwner());
    EXPECT_TRUE(fresh.IsEmpty());
    EXPECT_EQ(fresh.GetItem(0), nullptr);  // creates the list
    EXPECT_EQ(fresh.GetCount(), 0);
    // The same call as above, but the list now exists, so index 3 is out of range. The owner must
    // not be recorded when the insertion fails.
    EXPECT_THROW(fresh.InsertElement(3, &x), EListError);
    EXPECT_TRUE(x.HasNoOwner());
    fresh.InsertElement(0, &x);
    EXPECT_TRUE(x.HasOwner(&fresh));
    EXPECT_THROW(fresh.GetItem(1), EListError);
    fresh.RemoveElement(&x);
}

TEST_F(Elements, InsertOwnerAtZeroAppends) {
    TOwnerElement x;
    TEntity a, b, y;
    x.AddOwner(&a);
    x.AddOwner(&b);
    // Index 0 appends, giving a, b, y; index 1 then inserts before b, giving a, y, b, y. The same
    // owner may be recorded twice, and an index past the end returns null where an entity's
    // GetItem throws.
    x.InsertOwner(0, &y);
    EXPECT_EQ(x.GetOwner(2), &y);
    x.InsertOwner(1, &y);
    EXPECT_EQ(x.GetOwner(1), &y);
    EXPECT_EQ(x.GetOwnersCount(), 4);
    EXPECT_EQ(x.GetOwner(4), nullptr);
}

TEST_F(Elements, OwnerNamesMatchExactlyWhileMemberNamesIgnoreCase) {
    TOwnerEntity parent("Oddělení");
    auto* child = new TOwnerElement("Dílec");
    parent.AddElement(child);
    EXPECT_EQ(child->FindOwnerByName("Oddělení"), &parent);
    EXPECT_EQ(child->FindOwnerByName("ODDĚLENÍ"), nullptr);
    // Case folding covers accented letters, so Í matches í, but the accent itself counts: "dilec"
    // finds nothing.
    EXPECT_EQ(parent.FindByName("DÍLEC"), child);
    EXPECT_EQ(parent.FindByName("dílec"), child);
    EXPECT_EQ(parent.FindByName("dilec"), nullptr);
    // Class lookups accept derived classes, so asking for TEntity finds the TOwnerEntity.
    // SelfOrOwnerOfClass tries the element itself before its owners, which is why TOwnerElement
    // gives child.
    EXPECT_EQ(child->FindOwnerByClass(TEntity::staticClass()), &parent);
    EXPECT_EQ(child->SelfOrOwnerOfClass(TNameEntity::staticClass()), &parent);
    EXPECT_EQ(child->SelfOrOwnerOfClass(TOwnerElement::staticClass()), child);
    EXPECT_EQ(child->SelfOrOwnerOfClass(TStringElement::staticClass()), nullptr);
}

TEST_F(Elements, NamesDefaultToTheClassName) {
    TStringElement unnamed;
    EXPECT_EQ(unnamed.GetName(), "TStringElement");
    EXPECT_FALSE(unnamed.IsNameStored());
    TElement plain;
    plain.SetName("ignored");
    EXPECT_EQ(plain.GetName(), "TElement");
    TNameEntity entity;
    EXPECT_EQ(entity.GetName(), "TNameEntity");
    entity.SetName("N");
    EXPECT_TRUE(entity.IsNameStored());
}

TEST_F(Elements, NamesOfEveryLengthAreKeptAndReplaced) {
    // The second name has exactly 15 bytes and the third 16, so replacing one by the other crosses
    // the in-place limit in both directions.
    const std::string kratke = "DR SM", patnact = "123456789012345", delsi = "1234567890123456",
                      dlouhe = "SmazanyPorostniSkupinaMN a mnohem delší jméno";
    // Each name in turn after each other one: in place, at the limit, apart.
    for (const std::string& prvni : {kratke, patnact, delsi, dlouhe})
        for (const std::string& druhe : {std::string(), kratke, patnact, delsi, dlouhe}) {
            TNameEntity entity(prvni);
            EXPECT_EQ(entity.OwnName(), prvni);
            entity.SetName(druhe);
            EXPECT_EQ(entity.OwnName(), druhe) << prvni << " -> " << druhe;
            EXPECT_EQ(entity.IsNameStored(), !druhe.empty());
        }
    // A part of the name itself, shorter or still long.
    for (const std::string& jmeno : {patnact, delsi, dlouhe}) {
        fw::CompactString nazev(jmeno);
        // The source view points into the text being overwritten, so its bytes must survive the
        // move. With the 16-byte name, 13 bytes remain, which fit in place again. Offset 1 of that
        // rest is offset 4 of the original, hence substr(4, 2) below.
        nazev.assign(nazev.view().substr(3));
        EXPECT_EQ(nazev.view(), jmeno.substr(3));
        nazev.assign(nazev.view().substr(1, 2));
        EXPECT_EQ(nazev.view(), jmeno.substr(4, 2));
    }
}

TEST_F(Elements, CompactStringsKeepEveryLengthAsAString) {
    // Empty, in place, at the limit of 15 bytes, just over it, long.
    const std::string texty[] = {"", "SM", "12345678901234", "123456789012345", "1234567890123456",
                                 "Porostní skupina s dlouhým označením"};
    for (const std::string& prvni : texty) {
        fw::CompactString a(prvni);
        EXPECT_EQ(a.view(), prvni);
        EXPECT_EQ(a.size(), prvni.size());
        EXPECT_EQ(std::strlen(a.c_str()), prvni.size()) << prvni;  // ends with a zero byte
        EXPECT_EQ(std::string(a), prvni);
        EXPECT_EQ(a, prvni);
        EXPECT_EQ(a < "5", prvni < "5");
        for (const std::string& druhy : texty) {
            fw::CompactString b(druhy);
            b = a;
            EXPECT_EQ(b, a);
            EXPECT_EQ(a, prvni);
            fw::CompactString c(druhy);
            c += a;
            EXPECT_EQ(c, druhy + prvni);
            EXPECT_EQ(std::strlen(c.c_str()), c.size());
            fw::CompactString d(druhy);
            d = std::move(c);
            EXPECT_EQ(d, druhy + prvni);
            EXPECT_TRUE(c.empty());  // NOLINT: a moved-from text is empty
            EXPECT_EQ(fw::CompactString(druhy) + prvni, druhy + prvni);
        }
        // Cleared, and given an empty view that has no data.
        a.clear();
        EXPECT_TRUE(a.empty());
        EXPECT_STREQ(a.c_str(), "");
        a = prvni;
        a = std::string_view();
        EXPECT_TRUE(a.empty());
    }
    // A text appended to itself.
    fw::CompactString e("ABCDEFGHIJ");
    // The appended text lies in the very buffer that has to grow: 10 bytes become 20, past the
    // in-place limit, so the old bytes must be read before their storage is given up. The next
    // append takes the 15 bytes from offset 5, giving 35.
    e += e;
    EXPECT_EQ(e, "ABCDEFGHIJABCDEFGHIJ");
    e += e.view().substr(5);
    EXPECT_EQ(e, "ABCDEFGHIJABCDEFGHIJFGHIJABCDEFGHIJ");
}

TEST_F(Elements, WholeCountAndWholeSizeMarkEveryElementOnce) {
    TOwnerEntity root("root");
    auto* a = new TOwnerEntity("a");
    auto* b = new TOwnerEntity("b");
    auto* leaf = new TOwnerElement("leaf");
    root.AddElement(a);
    root.AddElement(b);
    a->AddElement(leaf);
    b->AddElement(leaf);
    b->AddElement(a);  // a is reached twice
    // The terms are the members of root, a and b. a is listed by both root and b, but its own
    // member is counted on one visit only.
    EXPECT_EQ(root.WholeCount(), 2 + 1 + 2);
    // Read before GetWholeSize below, which takes a new mark. An element whose ID equals the
    // current mark has been visited by the latest walk.
    const std::int32_t mark = TElement::CurrentMark();
    EXPECT_LE(mark, 0);
    for (TElement* e : {static_cast<TElement*>(&root), static_cast<TElement*>(a), static_cast<TElement*>(b),
                        static_cast<TElement*>(leaf)})
        EXPECT_EQ(e->ID, mark);

    const int size = root.GetWholeSize();
    EXPECT_NE(TElement::CurrentMark(), mark);
    EXPECT_EQ(size, root.GetSize() + a->GetSize() + b->GetSize() + leaf->GetSize());
    for (TElement* e : {static_cast<TElement*>(a), static_cast<TElement*>(b), static_cast<TElement*>(leaf)})
        EXPECT_EQ(e->ID, TElement::CurrentMark());
    EXPECT_EQ(root.GetPropertyValue("WholeCount"), "5");
}

TEST_F(Elements, AnEnvelopeSharesOwnedMembersAndWrapsTheOthers) {
    TNameEntity original("N");
    auto* owned = new TOwnerElement("owned");
    auto* plain = new TNameElement("plain");
    original.AddElement(owned);
    original.AddElement(plain);
    // CreateEnvelope leaves its result to the caller. Declared after original, the envelope is
    // destroyed first and gives up its share of owned while original still holds it.
    std::unique_ptr<TElement> made(original.CreateEnvelope());
    auto* envelope = dynamic_cast<TNameEntity*>(made.get());
    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(envelope->ClassName(), "TNameEntity");
    EXPECT_EQ(envelope->GetName(), "Obálka: N");
    EXPECT_EQ(envelope->ID, 0);
    ASSERT_EQ(envelope->GetCount(), 2);
    // An element that keeps owners can sit in both lists, its owner count rising to 2. plain
    // cannot record a second owner, so an envelope of its own takes its place.
    EXPECT_EQ(envelope->GetItem(0), owned);
    EXPECT_NE(envelope->GetItem(1), plain);
    EXPECT_EQ(envelope->GetItem(1)->GetName(), "Obálka: plain");
    EXPECT_EQ(owned->GetOwnersCount(), 2);
}

TEST_F(Elements, EnvelopeOwnersAreSeenThrough) {
    TOwnerEntity target("target");
    auto* envelope = new TEnvelopeEntity;
    target.AddElement(envelope);
    auto* x = new TOwnerEntity("x");
    envelope->AddElement(x);
    // x is listed by envelope, yet its owner lookups answer with target, the entity holding the
    // envelope. FindOwnerByClass starts at the owners, so x is not returned although it is a
    // TOwnerEntity itself.
    EXPECT_EQ(envelope->Target(), &target);
    EXPECT_EQ(x->FindOwnerByName("target"), &target);
    EXPECT_EQ(x->FindOwnerByClass(TOwnerEntity::staticClass()), &target);
    EXPECT_EQ(envelope->SelfOrOwnerOfClass(TOwnerEntity::staticClass()), &target);
}

TEST_F(Elements, AliasesNameTargetsAndReplacedTargetsAreFreed) {
    destroyed = 0;
    TOwnerEntity tool("tool");
    auto* first = new TCounted("first");
    SetAlias(&tool, "Input", first);
    EXPECT_EQ(FindAlias(&tool, "input"), first);
    auto* second = new TCounted("second");
    SetAlias(&tool, "Input", second);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(FindAlias(&tool, "Input"), second);
    // Without an alias of that name: the member of that name.
    EXPECT_EQ(FindAlias(&tool, "second"), second);
    EXPECT_EQ(FindAlias(&tool, "none"), nullptr);
}

// Naming the element an alias already stands for keeps it: it is not freed
// and then taken in again.
TEST_F(Elements, SettingAnAliasToItsOwnTargetKeepsTheTarget) {
    destroyed = 0;
    TOwnerEntity tool("tool");
    auto* input = new TCounted("input");
    SetAlias(&tool, "Input", input);
    // Old and new target are the same here, so freeing the old one before taking in the new one
    // would leave input dangling.
    SetAlias(&tool, "Input", input);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(FindAlias(&tool, "Input"), input);
    EXPECT_EQ(tool.CountOfClass(TCounted::staticClass()), 1);

    TCounted* field = nullptr;
    tool.ReplaceMember(field, new TCounted("a"));
    tool.ReplaceMember(field, field);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(field->GetName(), "a");
    EXPECT_EQ(tool.CountOfClass(TCounted::staticClass()), 2);
}

TEST_F(Elements, ReplaceMemberFreesTheOldOne) {
    destroyed = 0;
    TOwnerEntity owner;
    TCounted* field = nullptr;
    // ReplaceMember updates field through a reference. The first call finds null and has nothing
    // to free; the second frees "a" and leaves "b" as the only member.
    owner.ReplaceMember(field, new TCounted("a"));
    owner.ReplaceMember(field, new TCounted("b"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(field->GetName(), "b");
    EXPECT_EQ(owner.GetCount(), 1);
}

TEST_F(Elements, CyclesAreFreedOnce) {
    destroyed = 0;
    auto* a = new TOwnerEntity("a");
    auto* b = new TOwnerEntity("b");
    auto* leaf = new TCounted("leaf");
    a->AddElement(b);
    b->AddElement(a);
    b->AddElement(leaf);
    // Destruction leads from a to b, whose list named a in turn; a must be out of that list by
    // then or it would be deleted twice. Only leaf is counted, hence 1.
    delete a;
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Elements, PutItemAndClearListKeepTheListsConsistent) {
    TEntity a;
    auto* x = new TNameElement("x");
    auto* y = new TNameElement("y");
    a.PutItem(0, x);  // an empty list: appends
    a.PutItem(0, y);  // replaces x, which no entity holds now
    EXPECT_EQ(a.GetItem(0), y);
    delete x;
    EXPECT_EQ(a.GetCount(), 1);
    TQuickEntity quick;
    quick.AddElement(y);
    quick.ClearList();
    delete y;  // neither list is left holding it
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(quick.GetCount(), 0);
}

TEST_F(Elements, CreateElementAndFindOrCreateMember) {
    TOwnerEntity owner;
    TElement* made = owner.CreateElement("TStringElement", "S");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "S");
    EXPECT_TRUE(made->HasOwner(&owner));
    EXPECT_EQ(owner.CreateElement("TNothing", "x"), nullptr);
    EXPECT_EQ(owner.FindOrCreateMember(TStringElement::staticClass(), "s"), made);
    TElement* other = owner.FindOrCreateMember(TIntegerElement::staticClass(), "I");
    EXPECT_EQ(other->ClassName(), "TIntegerElement");
    EXPECT_EQ(owner.CountOfClass(TTypeElement::staticClass()), 2);
    EXPECT_EQ(owner.FindByClass(TIntegerElement::staticClass()), other);
}

TEST_F(Elements, EntityCommandPropertiesTakeHandles) {
    TOwnerEntity owner;
    TOwnerEntity source;
    auto* x = new TStringElement("x");
    source.AddElement(x);
    // Handles travel through the properties as decimal text. AddAllFrom leaves the members in
    // source as well, so x has two owners when source frees it and merely loses one.
    ASSERT_TRUE(owner.SetPropertyValue("NextElement", std::to_string(fw::handleOf(x))));
    EXPECT_EQ(owner.GetPropertyValue("Count"), "1");
    ASSERT_TRUE(owner.SetPropertyValue("ElementToRemove", std::to_string(fw::handleOf(x))));
    EXPECT_EQ(owner.GetPropertyValue("LastIndex"), "-1");
    ASSERT_TRUE(owner.SetPropertyValue("AddAllFrom", std::to_string(fw::handleOf(&source))));
    EXPECT_EQ(owner.GetCount(), 1);
    ASSERT_TRUE(source.SetPropertyValue("ElementToFree", std::to_string(fw::handleOf(x))));
    EXPECT_EQ(owner.GetCount(), 1);  // still held by owner
    EXPECT_EQ(x->GetOwnersCount(), 1);
}

}  // namespace

TEST_F(Elements, FreeingAVeryDeepChainOfEntitiesDoesNotExhaustTheStack) {
    auto* root = new TOwnerEntity();
    TOwnerEntity* last = root;
    // Each entity is held only by the one before it, so freeing root's member sets off 100000
    // destructions; one nested call per level could exhaust the stack.
    for (int i = 0; i < 100000; ++i) {
        auto* next = new TOwnerEntity();
        last->AddElement(next);
        last = next;
    }
    // A weak reference turns false once its target is destroyed, so the deepest level can be
    // checked without touching freed memory.
    fw::Weak<TOwnerEntity> deepest(last);
    root->FreeAll();
    EXPECT_EQ(root->GetCount(), 0);
    EXPECT_FALSE(deepest);  // every level was freed before FreeAll returned
    delete root;
}

// Selectors, grouping and the element index.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/E_Class.h"
#include "framework/Syntax.h"
#include "framework/T_grp.h"
#include "framework/T_select.h"
#include "platform/ui/scripted.h"
#include "test_walkers_fixtures.h"

using fw::SelectorKind;
using Names = std::vector<std::string>;

namespace {

// A null entity gives an empty list, so a failed dynamic_cast also compares equal to Names{}. A
// null member is listed as "nil" instead of being dereferenced. Member order is kept, so the
// comparisons check the order of the walk too.
Names namesOf(TEntity* e) {
    Names out;
    if (!e) return out;
    for (TElement* m : e->Members()) out.push_back(m ? m->GetName() : "nil");
    return out;
}

// Allocates the node and hands it to the parent. The callers keep the returned pointer only to set
// properties or compare, and never delete it.
TExprTestNode* node(TEntity* parent, const char* name, int odd) {
    auto* n = new TExprTestNode(name);
    n->ODD = odd;
    parent->AddElement(n);
    return n;
}

// holder -> R(1) -> X(1) -> X1(1), X2(2); R -> Y(2) -> Y1(1); R -> plain
// entity E(no ODD) -> E1(1); R -> plain element
struct Plan {
    // Gives R an owner. Without it R could be taken by the all-selector only, since the other
    // kinds skip an element that has no owners.
    TOwnerEntity holder{"holder"};
    TExprTestNode* r;
    Plan() {
        r = node(&holder, "R", 1);
        TExprTestNode* x = node(r, "X", 1);
        node(x, "X1", 1);
        node(x, "X2", 2);
        TExprTestNode* y = node(r, "Y", 2);
        node(y, "Y1", 1);
        // This entity has no ODD, so it never matches "ODD = 1", but a walk has to pass through it
        // to reach E1.
        auto* e = new TEntity();
        r->AddElement(e);
        node(e, "E1", 1);
        r->AddElement(new TElement());
    }
    // Runs one selection with a new walker and returns the selected names in order. The walker has
    // to provide an output even when nothing matches, because its name is read on every call,
    // including those that expect Names{}.
    Names select(SelectorKind kind, const char* condition, TElement* root, int maxLevel = 0) {
        fw::SelectorWalker w(kind);
        w.Condition = condition;
        w.Maxlevel() = maxLevel;
        w.Select(root);
        // The plan takes over the output and frees that of the previous call. The walker's raw
        // pointer still refers to the same entity, so it can be read below.
        output.reset(w.Output);
        EXPECT_EQ(w.Output->GetName(), "Selected elements");
        return namesOf(w.Output);
    }
    // Declared after holder and so destroyed before it: the selection goes away while the elements
    // it lists still exist.
    std::unique_ptr<TEntity> output;
};

// The result is in depth-first order, each owner before its members. A member that does not match
// is still entered: Y has ODD 2 and is left out, yet Y1 below it is selected.
TEST(Selectors, AllSelectsEveryMatchThatKeepsOwners) {
    Plan p;
    // The root matches too; the plain entity and the plain element (which
    // keep no owners) are never selected even when the condition holds.
    EXPECT_EQ(p.select(SelectorKind::All, "ODD = 1", p.r), (Names{"R", "X", "X1", "Y1", "E1"}));
    EXPECT_EQ(p.select(SelectorKind::All, "NOT CLASS(TExprTestNode)", p.r), Names{});
    // A root without owners is still selected by the all-selector (and then
    // belongs to the output).
    auto* lone = new TExprTestNode("L");
    lone->ODD = 1;
    EXPECT_EQ(p.select(SelectorKind::All, "ODD = 1", lone), Names{"L"});
}

// A selected entity is not entered: the outermost matches of every branch.
TEST(Selectors, FirstSelectsOutermostMatchesOfEveryBranch) {
    Plan p;
    EXPECT_EQ(p.select(SelectorKind::First, "ODD = 1", p.r), (Names{"R"}));
    // With R excluded the walk goes into its members. X is taken and hides X1; Y does not match
    // and is entered, which gives Y1; the entity without ODD is entered in the same way and gives
    // E1.
    EXPECT_EQ(p.select(SelectorKind::First, "ODD = 1 AND NOT (Name = 'R')", p.r), (Names{"X", "Y1", "E1"}));
}

// The first match is the first in depth-first order, not the one nearest to the root. For "ODD =
// 2" that is X2, because the branch of X is finished before Y is reached, although Y lies one
// level higher.
TEST(Selectors, AbsFirstSelectsOneOrNone) {
    Plan p;
    EXPECT_EQ(p.select(SelectorKind::AbsFirst, "ODD = 2", p.r), Names{"X2"});
    EXPECT_EQ(p.select(SelectorKind::AbsFirst, "ODD = 1", p.r), Names{"R"});
    EXPECT_EQ(p.select(SelectorKind::AbsFirst, "ODD = 3", p.r), Names{});
}

// The root counts as level 1. X, Y and the unnamed entity are on level 2, and X1, X2, Y1 and E1 on
// level 3, so a limit of 3 covers the whole plan and gives the same names as the all-selector.
TEST(Selectors, LevelSelectsDownToMaxlevel) {
    Plan p;
    EXPECT_EQ(p.select(SelectorKind::Level, "ODD = 1", p.r, 1), Names{"R"});
    EXPECT_EQ(p.select(SelectorKind::Level, "ODD = 1", p.r, 2), (Names{"R", "X"}));
    EXPECT_EQ(p.select(SelectorKind::Level, "ODD = 1", p.r, 3), (Names{"R", "X", "X1", "Y1", "E1"}));
}

// Except for the all-selector, an element without owners is not selected.
TEST(Selectors, RootWithoutOwnersIsNotSelected) {
    Plan p;
    TExprTestNode lone("L");
    lone.ODD = 1;
    // A limit of 5 leaves ample room for the root, so the level selector's empty result comes from
    // the missing owner and not from the depth.
    for (auto kind : {SelectorKind::First, SelectorKind::AbsFirst, SelectorKind::Level})
        EXPECT_EQ(p.select(kind, "ODD = 1", &lone, 5), Names{});
}

// A blank or unfinished condition must raise out of Select; it must not pass as a condition that
// matches everything or nothing.
TEST(Selectors, ConditionErrorsLeaveTheWalk) {
    Plan p;
    fw::SelectorWalker w(SelectorKind::All);
    for (const char* empty : {"", "   "}) {
        w.Condition = empty;
        try {
            w.Select(p.r);
            // Reached only when Select returns normally. The try block stands in for EXPECT_THROW
            // so that the text and position of the exception can be checked as well.
            ADD_FAILURE() << "no error for '" << empty << "'";
        } catch (const SyntaxExcept& e) {
            EXPECT_STREQ(e.what(), "Ocekavam indentifikator");
            // Three blanks report the same position as the empty text, so leading blanks do not
            // move it.
            EXPECT_EQ(e.Position(), 1);
        }
    }
    w.Condition = "ODD = ";
    EXPECT_THROW(w.Select(p.r), SyntaxExcept);
    // The output is left to the walker's user. Deleting null does nothing, so this line is right
    // whether or not a failed run had already made an output.
    delete w.Output;
}

// A condition that raises for one member is reported and the others go on.
TEST(Selectors, EvaluationErrorOfOneMember) {
    // Replaces the user interface with one that records message texts, so the error reports can be
    // compared below.
    auto ui = platform::ui::installScripted();
    Plan p;
    fw::SelectorWalker w(SelectorKind::All);
    w.Name = "Vyber";
    // For ODD = 1 the left side of AND is false and the division is not evaluated, so OR decides
    // and the node is selected. For ODD = 2 the division by zero is evaluated and raises, which
    // happens for X2 and Y.
    w.Condition = "ODD = 2 AND 1 / 0 = 1 OR ODD = 1";
    TOwnerEntity out("out");
    // Set before Select, so the walker files into this entity instead of making its own. It lives
    // on the stack and must not be deleted.
    w.Output = &out;
    w.Select(p.r);
    // Y failed, so its members were not visited.
    EXPECT_EQ(namesOf(&out), (Names{"R", "X", "X1", "E1"}));
    // One message per failing element, in the order of the walk, each naming the element and the
    // walker's own Name.
    EXPECT_EQ(ui->texts(), (Names{"chyba při načítaní elementu \"X2\" recursorem \"Vyber\"",
                                  "chyba při načítaní elementu \"Y\" recursorem \"Vyber\""}));
    // The backend is shared by the whole process, so it is removed here to keep later tests from
    // writing into this one.
    platform::ui::installBackend(nullptr);
}

// --- Grouping -------------------------------------------------------------------------

TPropertyList* listOf(const char* property) {
    // The caller becomes the owner of the list: it wraps it in a unique_ptr, adds it to an owning
    // entity or passes it to SetCriterion.
    auto* list = new TPropertyList();
    list->NextName(property);
    return list;
}

// Each list in the criterion makes one level of groups, in member order: ODD the outer level, DIL
// the inner one. So d1 with ODD 5 and DIL "a" is filed under "5" and then "a", while d3 gets its
// own "a" under "6".
TEST(Grouping, TwoLevelsAndEmptyKey) {
    TOwnerEntity criterion("criterion");
    criterion.AddElement(listOf("ODD"));
    criterion.AddElement(listOf("DIL"));
    TOwnerEntity source("source");
    TExprTestNode* d1 = node(&source, "d1", 5);
    d1->DIL = "a";
    TExprTestNode* d2 = node(&source, "d2", 5);
    d2->DIL = "b";
    TExprTestNode* d3 = node(&source, "d3", 6);
    d3->DIL = "a";
    auto* blank = new TOwnerElement("blank");
    source.AddElement(blank);

    fw::Grouping g;
    g.Criterion = &criterion;
    // Starts as null and is passed by reference: the first filing makes the output and the
    // following ones add to it. Ownership can therefore be taken only after the loop.
    TEntity* out = nullptr;
    for (TElement* e : source.Members()) g.File(e, out);
    std::unique_ptr<TEntity> owned(out);

    EXPECT_EQ(namesOf(out), (Names{"5", "6", "___"}));
    auto* five = dynamic_cast<TEntity*>(out->FindByName("5"));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->ClassName(), "TNameEntity");
    EXPECT_EQ(namesOf(five), (Names{"a", "b"}));
    EXPECT_EQ(namesOf(dynamic_cast<TEntity*>(five->FindByName("a"))), Names{"d1"});
    auto* six = dynamic_cast<TEntity*>(out->FindByName("6"));
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(namesOf(dynamic_cast<TEntity*>(six->FindByName("a"))), Names{"d3"});
    // Every listed value empty: filed under "___" at both levels.
    auto* unnamed = dynamic_cast<TEntity*>(out->FindByName("___"));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(namesOf(dynamic_cast<TEntity*>(unnamed->FindByName("___"))), Names{"blank"});
}

TEST(Grouping, DoItEmptyMakesGroupsAndCopiesButLeavesInputOut) {
    // Here the property list is the criterion itself rather than a member of one, which gives a
    // single level of groups.
    std::unique_ptr<TPropertyList> criterion(listOf("DIL"));
    TStringListElement assignments;
    // The left name is a property of the group, the right one is read from the filed element, so
    // the group's CELKEM becomes 42.
    assignments.NextNameIsValue("CELKEM=ODD");
    TOwnerEntity source("source");
    TExprTestNode* d = node(&source, "d", 42);
    d->DIL = "x";

    fw::Grouping g;
    g.Criterion = criterion.get();
    g.GroupClass = &TExprTestNode::staticClass();
    g.Assignments = &assignments;
    g.DoItEmpty = true;
    TOwnerEntity out("out");
    TEntity* outp = &out;
    TEntity* group = g.File(d, outp);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "x");
    EXPECT_EQ(group->ClassName(), "TExprTestNode");
    EXPECT_EQ(group->GetPropertyValue("CELKEM"), "42");
    EXPECT_EQ(group->MemberCount(), 0u);
    // The one owner is source: the group was made and filled in, but the element did not join it.
    EXPECT_EQ(d->GetOwnersCount(), 1);

    g.DoItEmpty = false;
    EXPECT_EQ(g.File(d, outp), group);  // the existing group is found again
    EXPECT_EQ(namesOf(group), Names{"d"});
    EXPECT_EQ(namesOf(&out), Names{"x"});
}

// The criterion itself names the class of the group and a socket inside it. File then returns the
// socket, the place where the element ends up: output, "k", "zasuvka", d.
TEST(Grouping, ClassesAndSocketsOfPropsAndClass) {
    auto* criterion = new TPropsAndClass();
    criterion->NextName("DIL");
    criterion->OwnerClassName = "TExprTestNode";
    criterion->SocketName = "zasuvka";
    criterion->SocketClassName = "TOwnerEntity";
    std::unique_ptr<TPropsAndClass> holder(criterion);
    RegisterExprTestClasses();

    TOwnerEntity source("source");
    TExprTestNode* d = node(&source, "d", 1);
    d->DIL = "k";
    fw::Grouping g;
    g.Criterion = criterion;
    TEntity* out = nullptr;
    TEntity* socket = g.File(d, out);
    std::unique_ptr<TEntity> owned(out);
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->GetName(), "zasuvka");
    auto* group = dynamic_cast<TEntity*>(out->FindByName("k"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ClassName(), "TExprTestNode");
    EXPECT_EQ(namesOf(group), Names{"zasuvka"});
    EXPECT_EQ(namesOf(socket), Names{"d"});
    // Filed again: the same socket.
    TExprTestNode* d2 = node(&source, "d2", 1);
    // Differs from the existing key "k" only in case, and groups are found without regard to case,
    // so no second group is made.
    d2->DIL = "K";
    EXPECT_EQ(g.File(d2, out), socket);

    // A class name that is not registered gives an owner entity.
    criterion->OwnerClassName = "TNeniTakovaTrida";
    // A new key is needed here, because the class name matters only when a group is created; the
    // existing "k" keeps its class.
    d2->DIL = "m";
    g.File(d2, out);
    EXPECT_EQ(out->FindByName("m")->ClassName(), "TOwnerEntity");
}

// The rectangle groups of the map engine grow with what is filed into them.
TEST(Grouping, ExtenderSeesEveryFiling) {
    std::vector<std::string> seen;
    // The extender is global and this one refers to the local vector, so it has to be cleared
    // before the test ends. It is called with a group that already has its name, as "1:a" shows.
    fw::SetGroupExtender([&](TEntity& group, TElement& element) { seen.push_back(group.GetName() + ":" + element.GetName()); });
    std::unique_ptr<TPropertyList> criterion(listOf("ODD"));
    TOwnerEntity source("source");
    node(&source, "a", 1);
    node(&source, "b", 2);
    fw::Grouping g;
    g.Criterion = criterion.get();
    TEntity* out = nullptr;
    for (TElement* e : source.Members()) g.File(e, out);
    std::unique_ptr<TEntity> owned(out);
    fw::SetGroupExtender({});
    EXPECT_EQ(seen, (Names{"1:a", "2:b"}));
}

// --- Element index --------------------------------------------------------------------

struct RecordingGauge : fw::GaugeForm {
    // Not owned; it must outlive the gauge, whose destructor still writes to it. Logging
    // construction and destruction shows that progress is reported only between "show" and
    // "close".
    std::vector<std::string>* log;
    explicit RecordingGauge(std::vector<std::string>* l) : log(l) { log->push_back("show"); }
    ~RecordingGauge() override { log->push_back("close"); }
    void SetMaxValue(int v) override { log->push_back("max " + std::to_string(v)); }
    void SetProgress(int v) override { log->push_back("at " + std::to_string(v)); }
};

// By default the key is the name followed by SPACEID, here "c" and "17". Four members give three
// keys, sorted as A, b, c17.
TEST(ElementIndex, KeysOfNameAndSpaceId) {
    TOwnerEntity source("source");
    node(&source, "b", 1);
    TExprTestNode* first = node(&source, "A", 1);
    node(&source, "a", 2);  // same key without regard to case: ignored
    TExprTestNode* spaced = node(&source, "c", 3);
    spaced->Extra["SPACEID"] = "17";

    TElementIndex index;
    EXPECT_EQ(index.GetCount(), 0);
    EXPECT_EQ(index.GetElementIndex(), -1);
    index.SetEntity(&source);
    EXPECT_EQ(index.GetCount(), 3);
    EXPECT_EQ(index.Key(0), "A");
    EXPECT_EQ(index.Key(2), "c17");
    index.SetValue("a");
    EXPECT_EQ(index.GetElement(), first);
    EXPECT_EQ(index.GetElementIndex(), 0);
    index.SetValue("C17");
    EXPECT_EQ(index.GetElement(), spaced);
    // The whole key has to match: "c" does not find "c17", and a failed search leaves neither an
    // element nor an index.
    index.SetValue("c");
    EXPECT_EQ(index.GetElement(), nullptr);
    EXPECT_EQ(index.GetElementIndex(), -1);

    index.SetElementIndex(1);
    EXPECT_EQ(index.GetValue(), "b");
    // An index of -1 is accepted and leaves the value as it was, while 3, equal to the count, is
    // the first index that raises.
    index.SetElementIndex(-1);
    EXPECT_EQ(index.GetValue(), "b");
    EXPECT_THROW(index.SetElementIndex(3), EListError);

    // Writing the entity again adds; the list is never emptied.
    TOwnerEntity more("more");
    node(&more, "d", 1);
    // The key "b" is already taken, so this node is ignored and the earlier one stays. Only "d" is
    // new: 3 + 1 = 4.
    node(&more, "b", 9);
    index.SetEntity(&more);
    EXPECT_EQ(index.GetCount(), 4);
    index.SetValue("b");
    EXPECT_EQ(index.GetElement(), source.Member(0));

    // Sorted written false leaves the list sorted.
    index.SetSorted(false);
    EXPECT_TRUE(index.GetSorted());
}

TEST(ElementIndex, ThroughPublishedProperties) {
    TOwnerEntity source("source");
    node(&source, "x", 1);
    node(&source, "y", 1);
    TElementIndex index;
    // Published properties carry text, so entities and elements are passed as the decimal form of
    // their handles.
    index.SetPropertyValue("Entity", std::to_string(fw::handleOf(&source)));
    EXPECT_EQ(index.GetPropertyValue("Count"), "2");
    index.SetPropertyValue("Value", "Y");
    EXPECT_EQ(index.GetPropertyValue("ElementIndex"), "1");
    EXPECT_EQ(index.GetPropertyValue("Element"), std::to_string(fw::handleOf(source.Member(1))));
    EXPECT_EQ(index.GetPropertyValue("Sorted"), "True");
}

TEST(ElementIndex, OwnKeyMakerAndProgress) {
    std::vector<std::string> log;
    auto previous = fw::SetGaugeFormFactory([&] { return std::make_unique<RecordingGauge>(&log); });
    TOwnerEntity source("source");
    // All nodes share the name "n", so default keys would collapse into a single entry. The key
    // maker below uses ODD instead and gives 250 different keys.
    for (int i = 0; i < 250; ++i) node(&source, "n", i);
    TElementIndex index;
    index.OnAddElement = [](TElement* e) { return std::to_string(static_cast<TExprTestNode*>(e)->ODD); };
    index.SetEntity(&source);
    // Restores the factory before the checks, because the one set above refers to the local log.
    fw::SetGaugeFormFactory(previous);
    // Progress is reported at every hundredth element, counted from 0, so 250 elements give 0, 100
    // and 200, with no report at the end.
    EXPECT_EQ(log, (Names{"show", "max 250", "at 0", "at 100", "at 200", "close"}));
    EXPECT_EQ(index.GetCount(), 250);
    index.SetValue("137");
    EXPECT_EQ(index.GetElement(), source.Member(137));

    // Without a key maker nothing is added.
    TElementIndex none;
    // A new index already has a key maker, so it has to be removed explicitly.
    none.OnAddElement.clear();
    none.SetEntity(&source);
    EXPECT_EQ(none.GetCount(), 0);
}

// Scripts and model files create the index and the property list by name.
TEST(ElementIndex, RegisteredByName) {
    RegisterExprTestClasses();
    for (const char* name : {"TElementIndex", "TPropsAndClass"}) {
        std::unique_ptr<TElement> made(CreateElementByClassName(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->ClassName(), name);
    }
}

// An element destroyed after it was indexed is not handed out.
TEST(ElementIndex, DestroyedElementReadsAsNone) {
    TOwnerEntity source("source");
    TExprTestNode* gone = node(&source, "g", 1);
    TElementIndex index;
    index.SetEntity(&source);
    // Destroys the node, so the pointer must not be used from here on; only the index is asked
    // about it.
    source.FreeElement(gone);
    index.SetValue("g");
    EXPECT_EQ(index.GetElement(), nullptr);
}

}  // namespace

// --- The selector and grouping tools -------------------------------------------------

namespace {

TEST(SelectorTools, OutputAndConditionCreator) {
    RegisterExprTestClasses();
    Plan p;
    // The selector is registered without the leading T of its class name.
    std::unique_ptr<TElement> made(CreateElementByClassName("AllSelector"));
    auto* all = dynamic_cast<TAllSelector*>(made.get());
    ASSERT_NE(all, nullptr);
    all->SetInput(p.r);
    all->SetPropertyValue("Condition", "ODD = 1");
    all->Execute();
    auto* out = dynamic_cast<TEntity*>(all->GetOutput());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetName(), "Selected elements");
    EXPECT_EQ(namesOf(out), (Names{"R", "X", "X1", "Y1", "E1"}));
    ASSERT_NE(all->FindTool("Condition Creator"), nullptr);
    EXPECT_NE(all->CompiledCondition(), nullptr);

    // A caller's output is used as it is; a second run adds again.
    TOwnerEntity mine("mine");
    TFirstSelector first;
    first.SetInput(p.r);
    first.SetOutput(&mine);
    first.Condition = "ODD = 2";
    first.Execute();
    // R and X do not match and are entered, which gives X2. Y matches and is taken without being
    // entered.
    EXPECT_EQ(namesOf(&mine), (Names{"X2", "Y"}));
    first.Condition = "   ";
    EXPECT_THROW(first.Execute(), SyntaxExcept);
}

TEST(SelectorTools, LevelAndAbsFirst) {
    RegisterExprTestClasses();
    Plan p;
    TLevelSelector level;
    level.SetInput(p.r);
    level.Condition = "ODD = 1";
    // Written as text through the published property, as a model file would do it. Level 2 reaches
    // X but not X1, Y1 or E1.
    level.SetPropertyValue("Maxlevel", "2");
    level.Execute();
    EXPECT_EQ(namesOf(dynamic_cast<TEntity*>(level.GetOutput())), (Names{"R", "X"}));

    TAbsFirstSelector abs;
    abs.SetInput(p.r);
    abs.Condition = "ODD = 2";
    abs.Execute();
    EXPECT_EQ(namesOf(dynamic_cast<TEntity*>(abs.GetOutput())), Names{"X2"});
}

// Execute files just the current input, so the loop sets an input before each run, and the output
// collects the results across runs.
TEST(GroupperTool, FilesEachInputIntoItsOutput) {
    RegisterExprTestClasses();
    TOwnerEntity source("source");
    TExprTestNode* d1 = node(&source, "d1", 5);
    TExprTestNode* d2 = node(&source, "d2", 6);
    TExprTestNode* d3 = node(&source, "d3", 5);

    TGroupper g;
    g.SetCriterion(listOf("ODD"));
    g.SetPropertyValue("OwnerClass", "TExprTestNode");
    EXPECT_EQ(g.GetPropertyValue("OwnerClass"), "TExprTestNode");
    // Adds an assignment that copies the Name of each filed element into the DIL of its group.
    // Group "5" receives d1 and then d3, so "d3" remains.
    g.SetPropertyValue("NextAssigment", "DIL=Name");
    for (TElement* e : {static_cast<TElement*>(d1), static_cast<TElement*>(d2), static_cast<TElement*>(d3)}) {
        g.SetInput(e);
        g.Execute();
    }
    auto* out = dynamic_cast<TEntity*>(g.GetOutput());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(namesOf(out), (Names{"5", "6"}));
    auto* five = dynamic_cast<TExprTestNode*>(out->FindByName("5"));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(namesOf(five), (Names{"d1", "d3"}));
    EXPECT_EQ(five->DIL, "d3");  // the last element filed copied its name

    // A class name that is not registered: plain named entities.
    g.SetPropertyValue("OwnerClass", "TNeniTakova");
    EXPECT_EQ(g.GetPropertyValue("OwnerClass"), "");
    g.SetCriterion(listOf("DIL"));  // frees the previous criterion
    g.SetInput(d2);
    // The DIL of d2 is empty, so it goes under "___". The output is still the one made under the
    // previous criterion.
    g.Execute();
    EXPECT_EQ(out->FindByName("___")->ClassName(), "TNameEntity");
}

// Writing the criterion the groupper already holds keeps it; writing none
// frees the old one and leaves the groupper without a criterion.
TEST(GroupperTool, CriterionWrittenAgainOrCleared) {
    RegisterExprTestClasses();
    TOwnerEntity source("source");
    TExprTestNode* d1 = node(&source, "d1", 5);
    TGroupper g;
    TEntity* criterion = listOf("ODD");
    // Turns false once the criterion is destroyed, which lets the test see when the groupper frees
    // it.
    fw::Weak<TEntity> alive(criterion);
    g.SetCriterion(criterion);
    // Freeing the old criterion before storing the new one would destroy this very object, so the
    // same pointer has to be recognised. It must also stay a member just once.
    g.SetCriterion(criterion);
    ASSERT_TRUE(alive);
    EXPECT_EQ(g.GetCriterion(), criterion);
    EXPECT_EQ(g.MemberCount(), 1u);
    g.SetInput(d1);
    g.Execute();
    EXPECT_EQ(namesOf(dynamic_cast<TEntity*>(g.GetOutput())), Names{"5"});

    g.SetCriterion(nullptr);
    EXPECT_FALSE(alive);
    EXPECT_EQ(g.GetCriterion(), nullptr);
    g.Execute();  // nothing to file by
}

}  // namespace

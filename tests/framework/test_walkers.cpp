// The depth-first walk: levels, pre- and post-order, NotInside, empty slots,
// and a failing member reported while its siblings go on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/E_Class.h"
#include "framework/Syntax.h"
#include "framework/T_Recurs.h"
#include "platform/ui/scripted.h"
#include "test_walkers_fixtures.h"

namespace {

// Logs "name@level" for every element processed.
class LoggingWalker : public fw::TreeWalker {
public:
    bool before = false, after = false;
    std::string failOn;
    std::vector<std::string> log;

    bool ShouldProcessBefore(TElement*) override { return before; }
    bool ShouldProcessAfter(TElement*) override { return after; }
    void Process(TElement* e) override {
        if (e->GetName() == failOn) throw std::runtime_error("boom");
        log.push_back(e->GetName() + "@" + std::to_string(Level));
    }
    std::string WalkerName() const override { return "Logger"; }
};

// root -> A -> A1, A2; root -> B
struct Tree {
    TOwnerEntity* root = new TOwnerEntity("root");
    TOwnerEntity* a = new TOwnerEntity("A");
    TOwnerEntity* b = new TOwnerEntity("B");
    Tree() {
        root->AddElement(a);
        root->AddElement(b);
        a->AddElement(new TOwnerElement("A1"));
        a->AddElement(new TOwnerElement("A2"));
    }
    ~Tree() { delete root; }
};

using Log = std::vector<std::string>;

TEST(TreeWalker, PostOrderLevels) {
    Tree t;
    LoggingWalker w;
    w.after = true;
    w.Walk(t.root);
    EXPECT_EQ(w.log, (Log{"A1@3", "A2@3", "A@2", "B@2", "root@1"}));
    EXPECT_EQ(w.Level, 1);
}

TEST(TreeWalker, PreOrderAndNotInside) {
    Tree t;
    LoggingWalker w;
    w.before = true;
    w.Walk(t.root);
    EXPECT_EQ(w.log, (Log{"root@1", "A@2", "A1@3", "A2@3", "B@2"}));

    LoggingWalker flat;
    flat.before = flat.after = true;
    flat.NotInside = true;
    flat.Walk(t.root);
    EXPECT_EQ(flat.log, (Log{"root@1", "root@1"}));
}

TEST(TreeWalker, NothingWithoutRoot) {
    LoggingWalker w;
    w.before = true;
    w.Walk(nullptr);
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(w.Level, 1);
}

// The failing member's remaining steps are skipped, the message names it and
// the walker, and its siblings are still processed.
TEST(TreeWalker, FailingMemberIsReportedAndSiblingsGoOn) {
    auto ui = platform::ui::installScripted();
    Tree t;
    LoggingWalker w;
    w.before = true;
    w.failOn = "A";
    w.Walk(t.root);
    EXPECT_EQ(w.log, (Log{"root@1", "B@2"}));
    ASSERT_EQ(ui->texts().size(), 1u);
    EXPECT_EQ(ui->texts()[0], "chyba při načítaní elementu \"A\" recursorem \"Logger\"");
    platform::ui::installBackend(nullptr);
}

// A failure at the root leaves the walk to the caller.
TEST(TreeWalker, FailureAtRootReachesCaller) {
    Tree t;
    LoggingWalker w;
    w.before = true;
    w.failOn = "root";
    EXPECT_THROW(w.Walk(t.root), std::runtime_error);
}

TEST(TreeWalker, EmptySlotIsSkipped) {
    Tree t;
    t.root->PutItem(1, nullptr);  // B's slot emptied without bookkeeping
    LoggingWalker w;
    w.before = true;
    w.Walk(t.root);
    EXPECT_EQ(w.log, (Log{"root@1", "A@2", "A1@3", "A2@3"}));
    t.root->PutItem(1, t.b);
}

// An element held by two walked entities is visited once per membership; an
// entity that holds one of the entities above it is not entered again.
TEST(TreeWalker, SharedMembersAndCycles) {
    Tree t;
    t.b->AddElement(t.a);
    t.a->AddElement(t.root);
    LoggingWalker w;
    w.before = true;
    w.Walk(t.root);
    EXPECT_EQ(w.log, (Log{"root@1", "A@2", "A1@3", "A2@3", "root@3", "B@2", "A@3", "A1@4", "A2@4", "root@4"}));
    t.a->RemoveElement(t.root);
}

}  // namespace

// --- The walker tools ----------------------------------------------------------------

namespace {

// A recursor subclass that logs after its members, as the model-file writer
// walks.
class TLevelLog : public TRecursor {
    FP_CLASS(TLevelLog, TRecursor)
public:
    std::vector<std::string> log;
    bool ShouldProcessAfter(TElement*) override { return true; }
    void Process(TElement* e) override { log.push_back(e->GetName() + "@" + std::to_string(Level)); }
};

}  // namespace

FP_DEFINE_CLASS(TLevelLog)

namespace {

TEST(Recursors, ExecuteWalksTheInput) {
    Tree t;
    TLevelLog r;
    r.Execute();  // without an Input nothing happens
    EXPECT_TRUE(r.log.empty());
    r.SetInput(t.root);
    r.Execute();
    EXPECT_EQ(r.log, (Log{"A1@3", "A2@3", "A@2", "B@2", "root@1"}));
    EXPECT_EQ(r.GetPropertyValue("Level"), "1");
    r.SetPropertyValue("NotInside", "True");
    r.log.clear();
    r.Execute();
    EXPECT_EQ(r.log, Log{"root@1"});
}

TEST(Recursors, WithoutToolsDescendsEverywhereAndProcessesNothing) {
    Tree t;
    TRecursorWithTools r;
    r.SetInput(t.root);
    r.Execute();
    EXPECT_TRUE(r.HasRun());
    TExprTestRecorder before, inside;
    inside.refuse = "A";
    r.SetBeforeTool(&before);
    r.Execute();
    EXPECT_EQ(before.seen, (Log{"root", "A", "A1", "A2", "B"}));
    // The go-inside tool is asked about entities only; no Output: not entered.
    r.SetQGoInsideTool(&inside);
    before.seen.clear();
    r.Execute();
    EXPECT_EQ(inside.seen, (Log{"root", "A", "B"}));
    EXPECT_EQ(before.seen, (Log{"root", "A", "B"}));
}

TEST(Recursors, CustomRecursorConditions) {
    RegisterExprTestClasses();
    Tree t;
    TCustomRecursor r("walker");
    TExprTestRecorder tool;
    r.SetBeforeTool(&tool);
    r.SetAfterTool(&tool);
    r.SetInput(t.root);
    // Without conditions nothing is processed (though everything is entered).
    r.Execute();
    EXPECT_TRUE(tool.seen.empty());

    r.BeforeCondition = "ANCESTOR(TEntity)";
    r.AfterCondition = "Name = 'A1'";
    r.Execute();
    EXPECT_EQ(tool.seen, (Log{"root", "A", "A1", "B"}));

    // A go-inside condition false for the root: no descent at all.
    tool.seen.clear();
    r.SetPropertyValue("GoInsideCondition", "Name = 'A'");
    r.Execute();
    EXPECT_EQ(tool.seen, Log{"root"});

    // An empty text keeps the role's condition; a bad one raises.
    tool.seen.clear();
    r.GoInsideCondition = "";
    r.Execute();
    EXPECT_EQ(tool.seen, Log{"root"});
    r.AfterCondition = "Name = ";
    EXPECT_THROW(r.Execute(), SyntaxExcept);
}

TEST(Recursors, RegisteredByName) {
    RegisterExprTestClasses();
    std::unique_ptr<TElement> r(CreateElementByClassName("CustomRecursor"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ClassName(), "TCustomRecursor");
    EXPECT_EQ(FindElementClass("TRecursor"), nullptr);
}

}  // namespace

// Tools and technologies: the active tool, sequences and selections,
// parameters, progress reports, building from tool models, closing.
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "framework/Tools.h"
#include "framework/e_ElementModel.h"
#include "test_messages_dispatch.h"

namespace {

// Shared log of the current test. Tools built from a model are created by class name and can't be
// handed a log, so they reach it here. SetUp points it at the fixture's vector and TearDown clears
// it; a tool that runs while it is null logs nothing.
std::vector<std::string>* runs = nullptr;

// Writes "<name>(<input name>)" when it runs and leaves its own result
// element as output.
class TStepTool : public TTool {
    FP_CLASS(TStepTool, TTool)
public:
    using TTool::TTool;
    std::string Label;
    TElement* Extra = nullptr;
    // Maps a positional parameter to a published property: position 0 sets Label, and every other
    // position gets an empty name, so a value passed there has nowhere to go.
    std::string ParameterName(int index) override { return index == 0 ? "Label" : ""; }

protected:
    void DoExecute() override {
        TTool::DoExecute();
        if (runs) runs->push_back(GetName() + "(" + (GetInput() ? GetInput()->GetName() : "-") + ")");
        // The result is made on the first run and reused, so the output pointer stays the same
        // across runs and a repeat adds no second member.
        if (!result_) {
            result_ = new TNameElement(GetName() + "-out");
            AddElement(result_);
        }
        SetOutput(result_);
    }

private:
    TNameElement* result_ = nullptr;
};
// The names given here are how a tool model or a positional parameter finds the fields as text.
FP_DEFINE_CLASS(TStepTool,
    fw::field<&Self::Label>("Label"),
    fw::field<&Self::Extra>("Extra"))

// A technology with an object property a tool model can attach a tool to.
class TAttachTech : public TTechnology {
    FP_CLASS(TAttachTech, TTechnology)
public:
    using TTechnology::TTechnology;
    TTool* Helper = nullptr;
};
FP_DEFINE_CLASS(TAttachTech, fw::field<&Self::Helper>("Helper"))

// The main tool of the tests: records the messages that reach it.
class TRecordingTool : public TTechnology {
    FP_CLASS(TRecordingTool, TTechnology)
public:
    std::vector<std::string> seen;
    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        // The base class gets the first go, so messages it handles itself do not show up in seen.
        TTechnology::HandleMessage(message, handled);
        if (handled) return;
        std::string line = std::to_string(message->GetMessage());
        // The process name is written even when empty, which leaves two blanks: a position report
        // of 40 gives "11  0..0 @40".
        if (auto* p = dynamic_cast<TProgressMessage*>(message))
            line += " " + p->ProcessName + " " + std::to_string(p->MinProgress) + ".." +
                    std::to_string(p->MaxProgress) + " @" + std::to_string(p->Progress);
        if (auto* t = dynamic_cast<TVamirTextMessage*>(message)) line += " " + t->Text;
        seen.push_back(line);
        handled = true;
    }
};
FP_DEFINE_CLASS(TRecordingTool)

class ToolsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Models name these classes as text, so they must be in the registry before a test builds
        // from one. The lookup keeps a later test from registering the same class twice.
        for (const fw::ClassInfo* cls :
             {&TStepTool::staticClass(), &TAttachTech::staticClass(), &TRecordingTool::staticClass()})
            if (!FindElementClass(cls->name())) RegisterElementClass(*cls);
        runs = &ran;
        deliverToReceivers(&main);
    }
    void TearDown() override {
        // The order matters: messages still queued are delivered while the handler, main and the
        // log are all usable. After that the handler goes, since main is destroyed with the
        // fixture.
        platform::ui::runPending();
        platform::ui::setMessageHandler({});
        runs = nullptr;
        FrameworkTest::TearDown();
    }
    TRecordingTool main;
    std::vector<std::string> ran;
};

TEST_F(ToolsTest, ActiveTool) {
    TTechnology tech("T");
    EXPECT_EQ(tech.GetActiveTool(), nullptr);
    TTool* a = tech.AddTool(new TTool("A"));
    TTool* b = tech.AddTool(new TTool("B"));
    tech.SetActiveIndex(1);
    EXPECT_EQ(tech.GetActiveTool(), b);
    // With two tools the valid indexes are 0 and 1. Anything outside, below or above, is stored as
    // -1, meaning no active tool, and is not clamped to the nearest tool.
    for (int index : {-5, 2}) {
        tech.SetActiveIndex(index);
        EXPECT_EQ(tech.ActiveIndex(), -1);
        EXPECT_EQ(tech.GetActiveTool(), nullptr);
    }
    tech.SetActiveTool(a);
    EXPECT_EQ(tech.ActiveIndex(), 0);
    // The stranger was not added to the technology, so looking it up in the list fails and the
    // index falls back from 0 to -1.
    TTool stranger("X");
    tech.SetActiveTool(&stranger);
    EXPECT_EQ(tech.ActiveIndex(), -1);
    EXPECT_EQ(tech.FindTool("b"), b);
    // With no active tool the object property reads as the text "0", not as an empty string.
    EXPECT_EQ(tech.GetPropertyValue("ActiveTool"), "0");
    // The tools know the technology through the list.
    EXPECT_EQ(b->OwnerOfClass<TTechnology>(), &tech);
}

TEST_F(ToolsTest, SequencePipesOutputsThrough) {
    TSeqTechnology seq("Seq");
    seq.Execute();  // no members: nothing runs
    EXPECT_TRUE(seq.HasRun());
    TNameElement start("start");
    auto* t1 = new TStepTool("t1");
    auto* t2 = new TStepTool("t2");
    auto* t3 = new TStepTool("t3");
    for (TTool* t : {t1, t2, t3}) seq.AddTool(t);
    seq.SetInput(&start);
    seq.Execute();
    // Each tool gets the output of the one before it as input, and the first gets the input of the
    // sequence.
    EXPECT_EQ(ran, (std::vector<std::string>{"t1(start)", "t2(t1-out)", "t3(t2-out)"}));
    EXPECT_EQ(seq.GetOutput(), t3->GetOutput());
    // The sequence does not keep its starting input: it was start before the run and is the result
    // of t3 afterwards.
    EXPECT_EQ(seq.GetInput(), t3->GetOutput());
    EXPECT_EQ(seq.ActiveIndex(), 2);
    // One parameters entity for all.
    EXPECT_EQ(t1->Parameters(), seq.Parameters());
    EXPECT_EQ(t3->Parameters(), seq.Parameters());
    // A parameter set on the sequence is visible from any member, because they share one entity.
    // Parameter names ignore case, so "vstup" is found as "VSTUP".
    seq.SetParameter("vstup", &start);
    EXPECT_EQ(t2->GetParameter("VSTUP"), &start);

    // Run again: the shared parameters stay.
    seq.Execute();
    EXPECT_EQ(t1->Parameters(), seq.Parameters());
    EXPECT_EQ(t1->GetParameter("vstup"), &start);
}

TEST_F(ToolsTest, SelectionRunsTheChosenOrTheElseTool) {
    TSelectTechnology select("Sel");
    TNameElement in("in");
    select.SetInput(&in);
    select.AddTool(new TStepTool("a"));
    select.AddTool(new TStepTool("b"));
    // Two tools are present, so 7 is out of range. That is not an error: the else tool is used if
    // there is one, otherwise the output stays null.
    select.SetPropertyValue("SelIndex", "7");
    select.Execute();  // no else tool: nothing runs
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(select.GetOutput(), nullptr);

    auto* fallback = new TStepTool("else");
    select.SetElseTool(fallback);
    select.SetElseTool(nullptr);  // ignored
    EXPECT_EQ(select.GetElseTool(), fallback);
    select.Execute();
    // A valid index takes precedence over the else tool, and the log shows that one tool runs per
    // Execute with the input of the selection.
    select.SelIndex = 1;
    select.Execute();
    EXPECT_EQ(ran, (std::vector<std::string>{"else(in)", "b(in)"}));
    EXPECT_EQ(select.GetOutput(), select.ToolAt(1)->GetOutput());
}

TEST_F(ToolsTest, Parameters) {
    TStepTool tool("t");
    TNameElement a("a"), b("b");
    // Without a given name the element is stored under its own name, here "a", and is found as "A"
    // too.
    tool.SetNextParameter(&a);
    EXPECT_EQ(tool.GetParameter("A"), &a);
    tool.SetParameter("x", &b);
    EXPECT_EQ(tool.GetParameter("x"), &b);
    EXPECT_EQ(tool.GetParameter("b"), &b);  // by member name as well
    EXPECT_EQ(tool.GetParameter("none"), nullptr);
    // Position 0 resolves through ParameterName to "Label". Position 1 resolves to an empty name,
    // so its value is dropped and Label keeps the first text.
    tool.SetPositionalParameter(0, "první");
    tool.SetPositionalParameter(1, "ignored");
    EXPECT_EQ(tool.Label, "první");
}

TEST_F(ToolsTest, BreakWorkAndRedraw) {
    TTool tool;
    EXPECT_FALSE(tool.GetBreakWork());
    // A redraw request raises the break flag without any SetBreakWork call. It can be cleared
    // through the property, as here, or with SetBreakWork(false), as at the end of the test.
    tool.RequestRedraw();
    EXPECT_TRUE(tool.GetPropertyBool("BreakWork"));
    tool.SetPropertyValue("BreakWork", "False");
    EXPECT_FALSE(tool.GetBreakWork());
    tool.SetBreakWork(true);
    EXPECT_TRUE(tool.GetBreakWork());
    tool.RequestRedraw();
    tool.SetBreakWork(false);
    EXPECT_FALSE(tool.GetBreakWork());
}

TEST_F(ToolsTest, ProgressReports) {
    TTool tool("Načítání");
    // Reports outside a BeginProgress and EndProgress pair must post nothing, or a receiver would
    // see positions and an end for a process it was not told about.
    tool.ReportProgress(5);  // nothing open yet
    tool.ReportProgressText("x");
    tool.EndProgress();
    EXPECT_EQ(platform::ui::postedCount(), 0u);

    tool.BeginProgress("Čtení", 0, 100);  // runs the queue
    EXPECT_TRUE(tool.GetInProgress());
    tool.ReportProgress(40);
    tool.ReportProgressText("oddělení 3");
    tool.EndProgress();
    EXPECT_FALSE(tool.GetInProgress());
    // The codes are 10 for begin, 11 for a position, 13 for a text and 12 for the end. The test
    // does not pump the queue itself, so all four have been delivered by the time EndProgress
    // returns.
    EXPECT_EQ(main.seen, (std::vector<std::string>{"10 Čtení 0..100 @0", "11  0..0 @40", "13 oddělení 3", "12"}));
}

TEST_F(ToolsTest, DestroyingAToolWithAnOpenReportPostsTheEnd) {
    std::vector<int> codes;
    // Replaces the delivery to main set up by the fixture, so that just the message codes are
    // collected.
    platform::ui::setMessageHandler([&](std::unique_ptr<platform::ui::Message>& m) -> long {
        codes.push_back(fw::asFrameworkMessage(m.get())->GetMessage());
        return 0;
    });
    auto* tool = new TTool;
    tool->BeginProgress("x", 0, 0);
    delete tool;
    // Deleting the tool only posts the end message, so it has to be pumped. This also empties the
    // queue before the local codes vector goes out of scope, because TearDown pumps again while
    // this handler is still installed.
    platform::ui::runPending();
    EXPECT_EQ(codes, (std::vector<int>{10, 12}));
}

TEST_F(ToolsTest, ToolModelErrors) {
    TTechnology tech("T");
    TToolModel notATool("m1"), unknown("m2"), empty("m3");
    notATool.ElementClassName = "TStringElement";
    unknown.ElementClassName = "TNeznama";
    // A wrong class and an unknown class each give null and a message. A model without a class
    // name and a null model give null silently, so three texts are expected in all, the last one
    // from the tool without a model.
    EXPECT_EQ(tech.CreateToolFromModel(&notATool), nullptr);
    EXPECT_EQ(tech.CreateToolFromModel(&unknown), nullptr);
    EXPECT_EQ(tech.CreateToolFromModel(&empty), nullptr);
    EXPECT_EQ(tech.CreateToolFromModel(nullptr), nullptr);
    TTool lonely("Sám");
    lonely.ApplyModel();
    platform::ui::runPending();
    EXPECT_EQ(main.seen, (std::vector<std::string>{"8 Class: TStringElement is not a Tool", "8 Unknown class: TNeznama",
                                                   "8 Tool: Sám class: TTool Has no model!"}));
    EXPECT_EQ(tech.ToolCount(), 0);
}

// A tool model listed among its own tools builds its technology once.
TEST_F(ToolsTest, AToolModelNestedInItselfIsBuiltOnce) {
    auto* model = new TToolModel("Kruh");
    model->ElementClassName = "TTechnology";
    model->ModelTools()->AddElement(model);
    TTechnology tech("T");
    tech.SetSelfModel(model);
    tech.ApplyModel();
    ASSERT_EQ(tech.ToolCount(), 1);
    // The first pass through the model builds this inner technology. Applying the same model to it
    // meets the model again, reports the loop and builds nothing further.
    auto* inner = dynamic_cast<TTechnology*>(tech.ToolAt(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->ToolCount(), 0);
    platform::ui::runPending();
    EXPECT_EQ(main.seen, (std::vector<std::string>{"8 Tool model: Kruh contains itself"}));
    // Takes the loop apart while everything is still alive, so that releasing the model does not
    // lead back to it through its own list.
    tech.SelfModel()->ModelTools()->RemoveElement(model);
}

// A model whose "PROPERTIES" or "TOOLS" member is a plain entity (a script can
// make one) gives nothing to apply, build or store.
TEST_F(ToolsTest, ModelContainersOfAnotherClassAreSkipped) {
    auto* model = new TToolModel("m");
    for (const char* name : {"PROPERTIES", "TOOLS"}) {
        auto* container = new TNameEntity(name);
        // If the container were applied by mistake, this property model would overwrite the name
        // of the technology; the name staying "T" shows that it was skipped.
        container->AddElement(new TPropertyModel("Name"));
        model->AddElement(container);
    }
    TTechnology tech("T");
    tech.SetSelfModel(model);
    tech.ApplyModel();
    tech.StoreToModel();
    EXPECT_EQ(tech.ToolCount(), 0);
    EXPECT_EQ(tech.GetName(), "T");
}

TEST_F(ToolsTest, TechnologyBuiltFromAToolModel) {
    // As a script builds it.
    auto* model = new TToolModel("Hlavni");
    // Setting this property works as a command: it appends a tool model with that name, which
    // LastToolModel then returns. NewPropertyName and LastPropertyModel pair up the same way.
    model->SetPropertyValue("NewToolName", "krok");
    TToolModel* step = model->LastToolModel();
    step->SetPropertyValue("ElementClassName", "TStepTool");
    step->SetPropertyValue("AttachToPropertyName", "Helper");
    step->SetPropertyValue("NewPropertyName", "Label");
    step->LastPropertyModel()->SetPropertyValue("Value", "z modelu");
    model->SetPropertyValue("NewToolName", "vnoreny");
    TToolModel* nested = model->LastToolModel();
    nested->ElementClassName = "TSeqTechnology";
    nested->SetNewToolName("vnitrni");
    nested->LastToolModel()->ElementClassName = "TStepTool";
    model->SetNewToolName("chybny");
    model->LastToolModel()->ElementClassName = "TStringElement";

    TAttachTech tech("T");
    tech.SetSelfModel(model);
    tech.ApplyModel();
    // The model lists three tools, but "chybny" names a class that is not a tool. It is left out
    // and the other two are still built.
    ASSERT_EQ(tech.ToolCount(), 2);
    auto* built = dynamic_cast<TStepTool*>(tech.ToolAt(0));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetName(), "krok");
    EXPECT_EQ(built->Label, "z modelu");
    EXPECT_EQ(built->SelfModel(), step);
    // AttachToPropertyName made the build store the new tool in the Helper property of the
    // technology.
    EXPECT_EQ(tech.Helper, built);
    auto* inner = dynamic_cast<TSeqTechnology*>(tech.FindTool("vnoreny"));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->ToolCount(), 1);
    EXPECT_EQ(inner->ToolAt(0)->GetName(), "vnitrni");

    // Live values go back into the model; tearing down frees the tools.
    built->Label = "změněno";
    // Values are written back before the tools are freed. From here on built and inner must not be
    // used, while step belongs to the model and stays valid.
    tech.TearDown();
    EXPECT_EQ(step->LastPropertyModel()->Value, "změněno");
    EXPECT_EQ(tech.ToolCount(), 0);
    EXPECT_FALSE(model->NoModelTools());

    // A dynamic technology keeps its model but builds nothing.
    model->DynamicTool = true;
    TTechnology dynamic("D");
    dynamic.SetSelfModel(model);
    dynamic.ApplyModel();
    EXPECT_TRUE(dynamic.DynamicTool);
    EXPECT_EQ(dynamic.ToolCount(), 0);
}

TEST_F(ToolsTest, AClosedToolIsFreedByItsTechnology) {
    TTechnology tech("T");
    // A weak reference is needed because it turns empty when the tool is freed, which a raw
    // pointer could not show.
    fw::Weak<TTool> tool = tech.AddTool(new TStepTool("t"));
    tech.AddTool(new TStepTool("u"));
    tool->PostMessage(fw::msg::Close, tool.get());
    platform::ui::runPending();
    EXPECT_FALSE(tool);
    EXPECT_EQ(tech.ToolCount(), 1);
    EXPECT_TRUE(tech.CanClose());
}

// Closes itself in the middle of its run, while a progress report lets the
// queue run.
class TClosingTool : public TTool {
    FP_CLASS(TClosingTool, TTool)
public:
    bool aliveAfterPump = false;

protected:
    void DoExecute() override {
        // Lets the run find out whether the pump below has freed this very object.
        fw::Weak<TTool> self(this);
        PostMessage(fw::msg::Close, this);
        BeginProgress("práce", 0, 1);  // delivers the close and the tool-closed message
        // The weak reference is tested first, so the owner is looked up just when the tool still
        // exists. A non-null owner shows that it is also still in the list of its technology.
        aliveAfterPump = self && OwnerOfClass<TTechnology>() != nullptr;
        EndProgress();
    }
};
FP_DEFINE_CLASS(TClosingTool)

TEST_F(ToolsTest, AToolClosedWhileRunningIsFreedAfterTheRun) {
    TTechnology tech("T");
    auto* raw = new TClosingTool;
    fw::Weak<TTool> tool = tech.AddTool(raw);
    raw->Execute();
    // Reading through raw is allowed here because the tool is freed by the next pump; after
    // runPending just the weak reference may be used.
    EXPECT_TRUE(raw->aliveAfterPump);
    ASSERT_TRUE(tool);  // the free waits for the queue
    platform::ui::runPending();
    EXPECT_FALSE(tool);
    EXPECT_EQ(tech.ToolCount(), 0);
}

}  // namespace

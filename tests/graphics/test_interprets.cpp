// The rendering pipeline, interpret scripts and the universal interpret.
#include <numbers>

#include "framework/E_Class.h"
#include "graphics/InterpretScript.h"
#include "graphics/SimpleInterprets.h"
#include "graphics/UniversalInterpret.h"
#include "tests/graphics/devices_fixture.h"

using namespace devtest;

namespace {

// Shared by all log interprets, because the scripts and layers create their own instances from a
// class name and the tests could not hand a log to each.
std::vector<std::string> drawn;  // names of the elements the log interprets drew

// Draws nothing; logs the elements it is given.  GoInside says whether the
// universal interpret walks the members of what it drew.
class TLogInterpret : public TInterpret {
    // Gives the class the run-time description through which scripts and layers find it by name
    // once it is registered.
    FP_CLASS(TLogInterpret, TInterpret)
public:
    using TInterpret::TInterpret;
    bool GoInside = true;
    // Called after the name is logged, so an element whose callback throws or asks for a break
    // still counts as drawn.
    std::function<void(TElement*)> onDraw;
    // When this interpret runs by itself it draws only its input and leaves the members alone;
    // GoInside matters to the universal interpret only.
    bool ShouldGoInside(TElement*) override { return false; }
    void ProcessElement(TElement* element) override {
        drawn.push_back(element->GetName());
        if (onDraw) onDraw(element);
    }
    bool GoInsideAfterDraw(TElement*) override { return GoInside; }
};

// A tick counter the test moves.
class TVirtualTick : public TTickElement {
public:
    // Static, so a test can move time forward without holding the counter that the interpret uses.
    static inline std::uint32_t now = 0;

protected:
    std::uint32_t CurrentTick() const override { return now; }
};

// Common ground for the pipeline tests: it makes the log interpret known by name and builds small
// named trees.
class Pipeline : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        RegisterElementClass(TLogInterpret::staticClass());
        // The list is global and would otherwise carry names over from the test before.
        drawn.clear();
    }
    // An entity named `name` with the members.
    static TOwnerEntity* group(const std::string& name, std::initializer_list<TElement*> members) {
        // The members are created by the caller and belong to the new entity from here on.
        auto* e = new TOwnerEntity(name);
        for (TElement* m : members) e->AddElement(m);
        return e;
    }
    static TRectEntity* item(const std::string& name) { return new TRectEntity(name); }
};

}  // namespace

FP_DEFINE_CLASS(TLogInterpret)

// --- TInterpret ---------------------------------------------------------------------

TEST_F(Pipeline, ANestedRunIsRefusedWhileBusy) {
    TLogInterpret log;
    int nested = 0;
    // Runs while the outer Execute is still busy. If the inner call were not refused, it would
    // draw "A" again and call itself without end.
    log.onDraw = [&](TElement*) {
        ++nested;
        log.Execute();  // returns at once
    };
    std::unique_ptr<TRectEntity> e(item("A"));
    log.SetInput(e.get());
    log.Execute();
    EXPECT_EQ(drawn, (std::vector<std::string>{"A"}));
    // The busy flag must be down again after the run, or the interpret would refuse all later
    // runs.
    EXPECT_FALSE(log.GetBusy());
}

TEST_F(Pipeline, ABreakWithARedrawPendingPostsOneRedraw) {
    // The same break is tried with and without a waiting redraw; only the first may post a
    // message.
    for (bool pending : {true, false}) {
        posted.clear();
        drawn.clear();
        TLogInterpret log;
        log.onDraw = [&](TElement* e) {
            if (e->GetName() != "B") return;
            // The interpret is busy at this point, so the request can only be remembered. It is
            // posted once the break has ended the run.
            if (pending) log.RequestRedraw();
            throw EBreakInterpret();
        };
        std::unique_ptr<TOwnerEntity> root(group("R", {item("A"), item("B"), item("C")}));
        // The base interpret walks the tree and hands each element to its
        // sub-interprets.
        TInterpret walker;
        // The log interpret is used as a tool of the walker, which runs it once for each element,
        // so each element is a run of its own.
        walker.SetNextSubInterpret(&log);
        walker.SetInput(root.get());
        walker.Execute();
        // The log interpret lives on the stack and is taken out of the walker's tools before
        // either of them is destroyed.
        walker.Tools()->RemoveElement(&log);
        // The break inside the sub-interpret ends its own run only.
        EXPECT_EQ(drawn, (std::vector<std::string>{"R", "A", "B", "C"}));
        // Posted messages reach the list only when the pending queue is run.
        platform::ui::runPending();
        EXPECT_EQ(codes(), pending ? std::vector<std::int32_t>{31} : std::vector<std::int32_t>{});
        // The redraw goes to the interpret that was asked for it, not to the walker above it.
        if (pending) EXPECT_EQ(posted[0].receiver, &log);
        // The exception must not leave either interpret marked as busy.
        EXPECT_FALSE(log.GetBusy());
        EXPECT_FALSE(walker.GetBusy());
    }
}

TEST_F(Pipeline, RedrawWithAnElementDrawsOnlyItAndKeepsTheInput) {
    TLogInterpret log;
    std::unique_ptr<TOwnerEntity> root(group("R", {item("A")}));
    std::unique_ptr<TRectEntity> other(item("X"));
    log.SetInput(root.get());
    bool handled = false;
    // The message names the element to draw, which differs from the input, so the log tells which
    // of the two was used.
    auto* message = new TVamirMessage(graphics::msg::Redraw, nullptr, &log, other.get());
    TVamirMessage* ref = message;
    // The handler gets a second pointer to the message; the test keeps the first one to delete it
    // afterwards.
    log.HandleMessage(ref, handled);
    delete message;
    EXPECT_TRUE(handled);
    EXPECT_EQ(drawn, (std::vector<std::string>{"X"}));
    // The element from the message takes the place of the input for this one run only.
    EXPECT_EQ(log.GetInput(), root.get());
}

TEST_F(Pipeline, LayersTakeRegisteredInterpretsAndClasses) {
    TInterpretLayer layer;
    layer.SetPropertyValue("InterpretName", "TLogInterpret");
    ASSERT_NE(layer.GetInterpret(), nullptr);
    EXPECT_EQ(layer.GetPropertyValue("InterpretName"), "TLogInterpret");
    // An unknown name clears the interpret set before instead of keeping it, so a misspelt name
    // leaves the layer without one. The class name below follows the same rule.
    layer.SetPropertyValue("InterpretName", "TNoSuchInterpret");
    EXPECT_EQ(layer.GetInterpret(), nullptr);
    layer.SetPropertyValue("LayerClassName", "TText");
    EXPECT_EQ(layer.LayerClass(), &TText::staticClass());
    layer.SetPropertyValue("LayerClassName", "TNoSuchClass");
    EXPECT_EQ(layer.LayerClass(), nullptr);

    TInterpretContainer layers;
    auto* l = new TInterpretLayer;
    l->SetMinX(1), l->SetMinY(2), l->SetMaxX(3), l->SetMaxY(4);
    // The container grows by the box of the layer, so the layer needs its limits before it is
    // added.
    layers.AddLayer(l);
    EXPECT_EQ(layers.Box(), (TWorldBox{1, 2, 3, 4}));
}

TEST_F(Pipeline, ARotatedViewWidensTheVisibleBox) {
    gfx::RecordingCanvas canvas(100, 60);
    auto device = metreDevice(canvas);
    TRectInterpret plain, rotated;
    // The visible box is worked out when the device is attached. This one is attached before the
    // rotation and so keeps the plain view for comparison, although both share the device.
    plain.AttachDevice(device.get());
    device->Projection()->SetAngle(std::numbers::pi / 4);
    rotated.AttachDevice(device.get());
    EXPECT_EQ(plain.VisibleBox(), (TWorldBox{0, 0, 100, 60}));
    EXPECT_LE(rotated.VisibleMinX(), plain.VisibleMinX());
    EXPECT_LE(rotated.VisibleMinY(), plain.VisibleMinY());
    EXPECT_GE(rotated.VisibleMaxX(), plain.VisibleMaxX());
    EXPECT_GE(rotated.VisibleMaxY(), plain.VisibleMaxY());
    // At 45 degrees the surrounding box of a 100 by 60 view is (100 + 60) * 0.707, about 113 high.
    EXPECT_GT(rotated.VisibleMaxY() - rotated.VisibleMinY(), 60);
    plain.DetachDevice();
    rotated.DetachDevice();
}

// --- TInterpretScript --------------------------------------------------------------------

TEST_F(Pipeline, TheScriptsWorkedExample) {
    TInterpretScript script;
    // A new class node becomes the current entry. TDrawRectangle descends from TRectEntity, so its
    // node goes inside the first one and not beside it.
    script.SetPropertyValue("NewClassName", "TRectEntity");
    script.SetPropertyValue("NewClassName", "TDrawRectangle");
    // Binds the interpret to the current entry, the TDrawRectangle node; the TRectEntity node
    // stays without one.
    script.SetPropertyValue("ActualInterpretName", "TDrawRectInterpret");
    EXPECT_EQ(script.Error, 0);
    TISInstances* top = script.Instances();
    ASSERT_EQ(top->MemberCount(), 1u);
    auto* rectNode = dynamic_cast<TISClass*>(top->Member(0));
    ASSERT_NE(rectNode, nullptr);
    EXPECT_EQ(rectNode->GetElementClassName(), "TRectEntity");
    ASSERT_EQ(rectNode->Instances()->MemberCount(), 1u);
    EXPECT_EQ(static_cast<TISClass*>(rectNode->Instances()->Member(0))->GetElementClassName(), "TDrawRectangle");

    TDrawRectangle r;
    TText t;
    TOwnerEntity other;
    TInterpret* forRect = script.InterpretFor(&r);
    ASSERT_NE(forRect, nullptr);
    EXPECT_EQ(forRect->ClassName(), "TDrawRectInterpret");
    // A text falls under the TRectEntity node, which has no interpret, and the plain owner entity
    // matches no node at all. Both give null.
    EXPECT_EQ(script.InterpretFor(&t), nullptr);
    EXPECT_EQ(script.InterpretFor(&other), nullptr);
    EXPECT_EQ(script.GetName(), "Interpret Script");
}

TEST_F(Pipeline, ScriptEditingReportsThroughError) {
    TInterpretScript script;
    script.SetPropertyValue("NewClassName", "TText");
    TISInstance* textNode = script.ActualItem();
    // A failed addition sets Error to 2 and leaves the current entry as it was, so later steps
    // still act on the TText node.
    script.SetPropertyValue("NewClassName", "TNoSuchClass");
    EXPECT_EQ(script.Error, 2);
    EXPECT_EQ(script.ActualItem(), textNode);  // the current entry is kept
    TText t;
    // An element can be set only on an element entry, hence error 3 for a class node.
    script.SetActualElement(&t);  // the current entry is a class node
    EXPECT_EQ(script.Error, 3);
    EXPECT_EQ(script.GetActualClassName(), "TText");
    script.SetActualInterpretName("TNoSuchInterpret");
    EXPECT_EQ(script.Error, 2);
    // Reading can set Error too: asking for the interpret of an entry without one gives an empty
    // name and error 5. The checks of Error must therefore follow directly after the call they
    // belong to.
    EXPECT_EQ(script.GetActualInterpretName(), "");
    EXPECT_EQ(script.Error, 5);
    script.SetActualElement(nullptr);
    EXPECT_EQ(script.Error, 4);
    // A search that fails drops the current entry, unlike a failed addition, which keeps it.
    script.SetFindInterpretName("TLogInterpret");
    EXPECT_EQ(script.Error, 1);
    EXPECT_EQ(script.ActualItem(), nullptr);
    script.SetFindClassName("TDrawRectangle");  // no node: the script itself, no current entry
    EXPECT_EQ(script.Error, 0);
    EXPECT_EQ(script.ActualItem(), nullptr);
    // Without a current entry the name reads NIL, and the reading itself sets error 3.
    EXPECT_EQ(script.GetActualClassName(), "NIL");
    EXPECT_EQ(script.Error, 3);
    // A successful search is the way back to a current entry, which the deletion below needs.
    script.SetFindClassName("TText");
    EXPECT_EQ(script.ActualItem(), textNode);
    script.SetPropertyValue("DeleteActualItem", "1");
    EXPECT_TRUE(script.GetPropertyBool("IsError"));
    EXPECT_EQ(script.Error, 3);
    // The TText node was the only entry, so the top level is empty after the deletion.
    EXPECT_EQ(script.Instances()->MemberCount(), 0u);
}

TEST_F(Pipeline, PassesAreNumberedAndSelected) {
    TInterpretScript script;
    script.SetPassesCount(3);
    std::vector<std::string> names;
    for (TElement* m : script.Members()) names.push_back(m->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Pass 0", "Pass 2", "Pass 4"}));
    script.SetPassesCount(2);
    script.SetPass(1);
    EXPECT_EQ(script.GetPass(), 1);
    // With two passes only 0 and 1 exist. A number out of range gives error 8 and goes back to
    // pass 0 instead of staying at 1.
    script.SetPass(3);
    EXPECT_EQ(script.Error, 8);
    EXPECT_EQ(script.GetPass(), 0);
    script.SetPassesCount(0);
    EXPECT_EQ(script.GetPassesCount(), 0);
    // No passes at all is a valid state, but it lasts only until the first lookup.
    script.Instances();  // a lookup creates pass 0 again
    EXPECT_EQ(script.GetPassesCount(), 1);
}

TEST_F(Pipeline, EntriesFollowTheInheritanceOrder) {
    TInterpretScript script;
    TText t;
    t.SetName("t");
    // This entry is for one particular text, not for its class. It stands at the top level as long
    // as no class node fits it.
    script.SetNewElement(&t);  // before any class node
    // Binds to the element entry, which is the current one; the same call two lines further down
    // binds to the TRectEntity node.
    script.SetActualInterpretName("TLogInterpret");
    script.SetNewClassName("TRectEntity");
    script.SetActualInterpretName("TLogInterpret");
    script.SetNewClassName("TText");  // a child node without interpret
    // The element entry moved under the TText node, which sits under TRectEntity.
    TISInstance* entry = script.FindElementItem(&t);
    ASSERT_NE(entry, nullptr);
    // The first owner is the list of entries and the second the class node that holds the list,
    // hence two steps.
    EXPECT_EQ(entry->GetOwner(0)->GetOwner(0), script.FindClassNode(&TText::staticClass()));
    EXPECT_NE(script.InterpretFor(&t), nullptr);  // the element's own binding, under its class's node
    TText other;
    // The closest class node decides. An empty TText node hides the interpret of TRectEntity above
    // it, and the search does not go on upwards.
    EXPECT_EQ(script.InterpretFor(&other), nullptr);  // TText node: no interpret
    TDrawRectangle r;
    // TDrawRectangle has no node of its own, so the node of its ancestor applies.
    EXPECT_NE(script.InterpretFor(&r), nullptr);  // TRectEntity node's interpret
    // A second node of a class goes above the first.
    script.SetNewClassName("TRectEntity");
    auto* top = dynamic_cast<TISClass*>(script.Instances()->Member(0));
    ASSERT_EQ(script.Instances()->MemberCount(), 1u);
    EXPECT_EQ(top, script.ActualItem());
    // The new node took the old one inside itself, so the top level still has a single entry.
    EXPECT_EQ(top->Instances()->MemberCount(), 1u);
}

// --- TUniversalInterpret ------------------------------------------------------------------

namespace {

// Sets up a universal interpret on a 100 by 100 recording canvas, with a clock that tests move by
// hand and a script that sends TRectEntity and its descendants to the log interpret.
class Universal : public Pipeline {
protected:
    void SetUp() override {
        Pipeline::SetUp();
        canvas = std::make_unique<gfx::RecordingCanvas>(100, 100);
        // After release() the fixture keeps only a plain pointer for looking at the device, and
        // the device is passed on to the universal interpret.
        device = metreDevice(*canvas).release();
        owner = std::make_unique<TOwnerEntity>("owner");
        universal = new TUniversalInterpret;
        owner->AddElement(universal);
        universal->SetDevice(device);
        auto* tick = new TVirtualTick;
        // The alarm falls due once the clock has moved 200 ticks, and it moves only when a test
        // changes it.
        tick->Interval = 200;
        universal->UseTimer(tick);
        TVirtualTick::now = 1000;
        script = new TInterpretScript;
        universal->SetScript(script);
        // The order counts: the class node has to be the current entry before an interpret can be
        // bound to it.
        script->SetNewClassName("TRectEntity");
        script->SetActualInterpretName("TLogInterpret");
    }
    // Gives the interpret of the script's current entry, so it works as long as the TRectEntity
    // node stays current; with another entry the cast may give null.
    TLogInterpret* scriptLog() { return dynamic_cast<TLogInterpret*>(script->GetActualInterpret()); }

    // The canvas is declared before the owner and so is destroyed after it, which keeps the
    // drawing surface alive while the owner and its interpret go.
    std::unique_ptr<gfx::RecordingCanvas> canvas;
    TCanvasDevice* device = nullptr;
    std::unique_ptr<TOwnerEntity> owner;
    TUniversalInterpret* universal = nullptr;
    TInterpretScript* script = nullptr;
};

}  // namespace

TEST_F(Universal, LayersAreDrawnInsideTheirScaleRange) {
    struct Case {
        double min, max, scale;
        bool visible;
    };
    // Both limits are exclusive and 0 means no limit: a minimum of 10000 hides the layer at 10000
    // and shows it at 10001, and a maximum of 2000 hides it at 2000 and shows it at 1999.
    for (const Case& c : {Case{10000, 0, 10000, false}, Case{10000, 0, 10001, true}, Case{0, 2000, 2000, false},
                          Case{0, 2000, 1999, true}, Case{0, 0, 1, true}}) {
        TInterpretLayer layer;
        layer.MinScaleNumber = c.min;
        layer.MaxScaleNumber = c.max;
        device->Projection()->SetScale(c.scale);
        EXPECT_EQ(universal->LayerVisible(&layer), c.visible) << c.min << " " << c.max << " " << c.scale;
    }
}

TEST_F(Universal, TheWalkFollowsScriptsLayersAndGoInsideAnswers) {
    auto* off = new TInterpretLayer("off");
    // A layer that is switched off is skipped together with its members, though "hidden" has an
    // interpret in the script.
    off->SwitchedOff = true;
    off->AddElement(item("hidden"));
    auto* byLayer = new TInterpretLayer("byLayer");
    byLayer->SetInterpretName("TLogInterpret");
    byLayer->SetLayerClassName("TText");
    auto* text = new TText("text");
    byLayer->AddElement(text);
    // The script would draw this one, but inside the layer the layer's own interpret takes over,
    // and it is limited to TText.
    byLayer->AddElement(item("rect in text layer"));
    std::unique_ptr<TOwnerEntity> model(group("model", {off, byLayer, group("plain", {item("inside")}), item("leaf")}));
    universal->SetInput(model.get());
    universal->Execute();
    // The model and "plain" have no interpret: their members are walked; the
    // layer's own interpret draws only its class.
    EXPECT_EQ(drawn, (std::vector<std::string>{"text", "inside", "leaf"}));
}

TEST_F(Universal, AnInterpretThatKeepsOutLeavesTheMembersAlone) {
    std::unique_ptr<TRectEntity> outer(item("outer"));
    outer->AddElement(item("member"));
    universal->SetInput(outer.get());
    universal->Execute();
    EXPECT_EQ(drawn, (std::vector<std::string>{"outer", "member"}));
    // The log keeps growing from run to run, so it is emptied before the second one.
    drawn.clear();
    // Changes the instance held by the script. The outer element is still drawn; only the walk
    // into its members stops.
    scriptLog()->GoInside = false;
    universal->Execute();
    EXPECT_EQ(drawn, (std::vector<std::string>{"outer"}));
}

TEST_F(Universal, EveryPassPostsWorkFinished) {
    // Passes 1 and 2 have no entries and draw nothing, yet each of them still reports its end, so
    // message 3 comes three times.
    script->SetPassesCount(3);
    std::unique_ptr<TRectEntity> e(item("e"));
    universal->SetInput(e.get());
    universal->Execute();
    platform::ui::runPending();
    EXPECT_EQ(codes(), (std::vector<std::int32_t>{3, 3, 3}));
    EXPECT_EQ(drawn, (std::vector<std::string>{"e"}));  // passes 1 and 2 are empty
}

TEST_F(Universal, ABreakRequestedWhileDrawingEndsTheWalkAndReplaysTheRedraw) {
    scriptLog()->onDraw = [&](TElement* e) {
        if (e->GetName() != "b") return;
        // The break is only a request: "b" is finished, and the walk looks at the flag when the
        // alarm is due. Moving the clock by 300 exceeds the interval of 200, so "c" is not drawn
        // any more.
        universal->SetBreakWork(true);
        universal->RequestRedraw();
        TVirtualTick::now += 300;  // the next element finds the alarm due
    };
    std::unique_ptr<TOwnerEntity> model(group("m", {item("a"), item("b"), item("c"), item("d")}));
    universal->SetInput(model.get());
    universal->Execute();
    platform::ui::runPending();
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b"}));
    // Other messages are posted during the run as well, so the redraws are picked out before they
    // are counted.
    std::vector<std::int32_t> redraws;
    for (const Posted& p : posted)
        if (p.code == graphics::msg::Redraw) redraws.push_back(p.code);
    EXPECT_EQ(redraws.size(), 1u);
    EXPECT_FALSE(universal->GetBusy());
}

TEST_F(Universal, RedrawAreaDrawsWithinTenMetresOfTheElement) {
    std::unique_ptr<TOwnerEntity> model(group("m", {item("a")}));
    auto* text = new TText("t");
    // The limits are set one by one and give the box 40, 40, 50, 45, from which the expected area
    // below follows.
    text->SetMinX(40), text->SetMinY(40), text->SetMaxX(50), text->SetMaxY(45);
    model->AddElement(text);
    universal->SetInput(model.get());
    bool handled = false;
    auto* message = new TVamirMessage(graphics::msg::RedrawArea, nullptr, universal, text);
    TVamirMessage* ref = message;
    universal->HandleMessage(ref, handled);
    delete message;
    const auto fills = canvas->callsOf(Op::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // Ten metres around the text give X 30..60 and Y 30..55. World Y points up and canvas Y down
    // on a page 100 high, so the top is 100 - 55 = 45 and the bottom 100 - 30 = 70.
    EXPECT_EQ(fills[0]->rect, (TRect{30, 45, 60, 70}));
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "t"}));
    // The limit holds for this one run. Afterwards the drawing area is the whole page again, or
    // later drawings would stay confined to the small area.
    EXPECT_FALSE(device->Page()->UseDrawRect);
    EXPECT_EQ(device->Page()->DrawRect, device->Page()->Page);
}

TEST_F(Universal, ATiledRunReportsEveryStrip) {
    canvas->setSize(100, 1000);
    // The device has to take over the new canvas height before the run, because the strips are cut
    // from the page.
    device->UpdatePage();
    std::unique_ptr<TRectEntity> e(item("e"));
    universal->SetInput(e.get());
    universal->Tile = true;
    universal->Execute();
    platform::ui::runPending();
    std::vector<std::string> expected{"Inicializace...."};
    // One message comes before the first strip and then one for each strip, numbered from 1 with
    // the total at the end.
    for (int n = 1; n <= 8; ++n) expected.push_back("Interpretace " + std::to_string(n) + ". dlaždice z 8");
    EXPECT_EQ(texts(fw::msg::ProgressText), expected);
    // The element is drawn again for every strip, and each strip reaches the canvas with a single
    // Draw call.
    EXPECT_EQ(drawn.size(), 8u);
    EXPECT_EQ(canvas->callsOf(Op::Draw).size(), 8u);
    // After the strips the interpret must be back on its original device.
    EXPECT_EQ(universal->GetDevice(), device);
}

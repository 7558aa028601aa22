// Interactive tools, tool managers, the viewer and the pan tool, driven
// headless through the framework message queue.
#include <gtest/gtest.h>

#include "framework/E_time.h"
#include "graphics/UniversalInterpret.h"
#include "map/E_Space.h"
#include "map/T_ImgTol.h"
#include "map/T_selare.h"
#include "tests/map/tools_fixture.h"

namespace maptools {
FP_DEFINE_CLASS(TRecordingMainTool)
}  // namespace maptools

namespace {

using namespace maptools;
namespace gmsg = graphics::msg;
using Op = gfx::Call::Op;

// Draws nothing; records the element names and runs the hook on each.
class THookInterpret : public TInterpret {
    FP_CLASS(THookInterpret, TInterpret)
public:
    using TInterpret::TInterpret;
    // Static because the tests name this class to the script by a string and hold no pointer to
    // the instance that draws. The list therefore outlives a test and has to be cleared in SetUp.
    static inline std::vector<std::string> drawn;
    // Called after the name is recorded, so the element at which a hook interrupts the drawing is
    // still in the list.
    static inline std::function<void(TElement*)> onDraw;
    // Together with GoInsideAfterDraw returning true, this makes a parent come before its members:
    // "Obálka", then "m", then "a" to "d".
    bool ShouldGoInside(TElement*) override { return false; }
    void ProcessElement(TElement* element) override {
        drawn.push_back(element->GetName());
        if (onDraw) onDraw(element);
    }
    bool GoInsideAfterDraw(TElement*) override { return true; }
};

// Replaces the real clock, so that whether a drawing is interrupted depends on the test and not on
// the speed of the machine.
class TVirtualTick : public TTickElement {
public:
    // Shared by all instances, so the hook set by During can move time without reaching the tick
    // object. HookedManager puts it back to 1000.
    static inline std::uint32_t now = 0;

protected:
    std::uint32_t CurrentTick() const override { return now; }
};

}  // namespace

FP_DEFINE_CLASS(THookInterpret)

namespace {

// Fixture for managers that own a window. HookedManager, Model and During work together: the first
// makes drawing observable, the second gives it something to draw, and the third interrupts it at
// a chosen element.
class Managers : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        // HookedManager refers to the class by name alone, so it is registered before a test can
        // make a manager.
        RegisterElementClass(THookInterpret::staticClass());
        THookInterpret::drawn.clear();
        THookInterpret::onDraw = nullptr;
    }
    void TearDown() override {
        // The hooks hold lambdas that capture locals of the test body by reference, and those are
        // gone by now. Dropping the hook first keeps a late drawing during the base teardown from
        // calling it.
        THookInterpret::onDraw = nullptr;
        ToolsTest::TearDown();
    }
    // A manager drawing through a script that hands every rectangle entity
    // to the hook interpret, with time standing still unless a test moves it.
    TFormToolManager* HookedManager() {
        TFormToolManager* manager = NewManager();
        auto* renderer = dynamic_cast<TUniversalInterpret*>(manager->GetInterpret());
        auto* tick = new TVirtualTick;
        // The interval is 200 and the clock stands at 1000, so a drawing runs to its end unless
        // During adds its 300 and makes the interval elapse.
        tick->Interval = 200;
        renderer->UseTimer(tick);
        TVirtualTick::now = 1000;
        auto* script = new TInterpretScript;
        // The script pairs an element class with the interpret that draws it. The envelope is a
        // TRectEntity too, which is why "Obálka" shows up among the drawn names.
        script->SetNewClassName("TRectEntity");
        script->SetActualInterpretName("THookInterpret");
        manager->SetInterpretScript(script);
        return manager;
    }
    // A model "m" with members "a" .. "d" at (100, 100) .. (130, 130).
    TRectEntity* Model() {
        auto* model = new TRectEntity("m");
        for (int i = 0; i < 4; ++i) {
            auto* e = new TRectEntity(std::string(1, char('a' + i)));
            // Boxes of side 1 along the diagonal: for i = 2, "c" spans 120 to 121 in both
            // directions.
            e->Rectangle()->SetBox({100.0 + 10 * i, 100.0 + 10 * i, 101.0 + 10 * i, 101.0 + 10 * i});
            model->AddAndExtend(e);
        }
        // The holder keeps the model alive after the manager's envelope lets it go, so a test may
        // still use the returned pointer when the input is changed.
        holder->AddElement(model);
        return model;
    }
    int Drawn(const std::string& name) const {
        // One pass over the model records a name once, so the count for "m" is the number of
        // drawings begun and the count for "d" the number that reached the end.
        return static_cast<int>(std::count(THookInterpret::drawn.begin(), THookInterpret::drawn.end(), name));
    }
    // While element `at` is drawn, `during` runs and the renderer's next
    // check lets pending messages run.
    void During(const std::string& at, std::function<void()> during) {
        // Both arguments are captured by value because During returns before anything is drawn.
        // The flag lives in the closure and makes the hook fire once; otherwise a redraw posted
        // from it would reach the same element and post another, without end.
        THookInterpret::onDraw = [at, during, done = false](TElement* e) mutable {
            if (done || e->GetName() != at) return;
            // Set before the callback runs, since the callback may itself process pending messages
            // and so come back here.
            done = true;
            during();
            // 300 is more than the interval of 200, so the renderer's next check finds the time
            // elapsed.
            TVirtualTick::now += 300;
        };
    }

    // The models' owner, as the world's object model is in a program.
    std::unique_ptr<TOwnerEntity> holder = std::make_unique<TOwnerEntity>("holder");
};

// Covers the whole life of a plain manager: what exists after construction, what Execute adds once
// the queue has run, and how properties set on the manager show in the window.
TEST_F(Managers, AManagerOpensItsWindowWithTheViewerAndDrawsOnExecute) {
    TFormToolManager* manager = NewManager();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(manager->Form(), window);
    ASSERT_EQ(window->items.size(), 1u);
    EXPECT_EQ(window->items[0].name, "TViewer");
    EXPECT_EQ(window->items[0].caption, "Prohlížeč");
    EXPECT_TRUE(window->items[0].checked);
    EXPECT_EQ(manager->GetActiveToolName(), "Prohlížeč");
    auto* device = dynamic_cast<TImageCanvasDevice*>(manager->GetDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Bitmap(), &window->surface);
    EXPECT_EQ(device->Page()->GetWidth(), 400);

    manager->Execute();
    Run();
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(window->scale, "10000");
    ASSERT_EQ(main->Count(gmsg::WorkFinished), 1);
    for (const auto& g : main->got)
        if (g.code == gmsg::WorkFinished) {
            // The finished message carries the manager that did the work, which lets a main tool
            // with several managers tell them apart.
            EXPECT_EQ(g.data.get(), manager);
        }

    // Published properties reach the window.
    manager->SetPropertyValue("Caption", "Mapa");
    manager->SetPropertyInt("Width", 500);
    EXPECT_EQ(window->caption, "Mapa");
    EXPECT_EQ(manager->GetPropertyInt("Width"), 500);
    EXPECT_EQ(manager->GetPropertyInt("Left"), 530);
    manager->SetPropertyBool("QuickView", true);
    EXPECT_TRUE(window->quickView);
    // The property was set to true just above, so one toggle has to end at false. Unlike the
    // property, the message takes effect when the queue runs.
    manager->PostMessage(gmsg::ToggleQuickView, manager);
    Run();
    EXPECT_FALSE(window->quickView);
}

TEST_F(Managers, ASecondToolOfAClassIsRefusedWhenTheManagerHasAWindow) {
    TFormToolManager* manager = NewManager();
    // Held by unique_ptr because a refused tool stays with its caller: the manager must not have
    // taken ownership when it throws.
    auto second = std::make_unique<TViewer>();
    try {
        manager->SetNextTool(second.get());
        // FAIL records the failure and returns from the test, so the handler below sees just the
        // exception from SetNextTool.
        FAIL() << "the second viewer was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("TViewer"), std::string::npos);
    }
    // A refusal leaves no trace: the tool list, the window's menu and the tool's owner count are
    // as they were before the call.
    EXPECT_EQ(manager->ToolCount(), 1);
    EXPECT_EQ(window->items.size(), 1u);
    EXPECT_EQ(second->GetOwnersCount(), 0);
    // Made by class, the refused tool is freed (the leak check sees it otherwise).
    EXPECT_THROW(manager->CreateTool(TViewer::staticClass(), "druhý"), std::invalid_argument);
    EXPECT_EQ(manager->ToolCount(), 1);

    // Another class is added, gets the device and becomes active.
    auto* selector = new TPointSelector("Body");
    // A tool that is accepted belongs to the manager and becomes active at once, with no message
    // to wait for. Switching by menu, class name or tool name is followed by Run before the result
    // is checked.
    manager->SetNextTool(selector);
    EXPECT_EQ(manager->GetActiveTool(), selector);
    EXPECT_EQ(selector->GetDevice(), manager->GetDevice());
    EXPECT_EQ(selector->GetManager(), manager);
    ASSERT_EQ(window->items.size(), 2u);
    EXPECT_EQ(window->Checked()->name, "TPointSelector");

    // The viewer's menu item switches back; the cursor follows the tool.
    window->items[0].choose();
    Run();
    EXPECT_EQ(manager->GetActiveToolClassName(), "TViewer");
    EXPECT_EQ(window->Checked()->name, "TViewer");
    EXPECT_EQ(window->cursor, 16);

    // By class name: an unregistered name changes nothing.
    manager->SetActiveToolClassName("TNoSuchSelector");
    Run();
    EXPECT_EQ(manager->GetActiveToolClassName(), "TViewer");
    manager->SetActiveToolClassName("TPointSelector");
    Run();
    EXPECT_EQ(manager->GetActiveTool(), selector);
    EXPECT_EQ(window->cursor, 19);
    // The tool is called "Prohlížeč", so the lower-case spelling shows that the lookup by name
    // ignores case, accented letters included in the rest of the word.
    manager->SetActiveToolName("prohlížeč");
    Run();
    EXPECT_EQ(manager->GetActiveToolClassName(), "TViewer");

    // Freeing a tool takes its item away.
    manager->FreeTool(selector);
    EXPECT_EQ(window->items.size(), 1u);
}

TEST_F(Managers, F5AndF6ChangeTheScaleOnceWithOneRedraw) {
    TFormToolManager* manager = HookedManager();
    manager->SetInput(Model());
    manager->SetScale(8000);
    Run();
    // The list is emptied after the setup messages have run, so the counts below come from the
    // keys alone.
    THookInterpret::drawn.clear();
    PostKey(manager, map::kKeyF5);
    Run();
    EXPECT_DOUBLE_EQ(manager->GetScale(), 4000);
    EXPECT_EQ(Drawn("m"), 1);
    EXPECT_EQ(window->scale, "4000");
    PostKey(manager, map::kKeyF6);
    // The two presses are not merged: 4000 doubles to 8000 and then to 16000, with a drawing for
    // each press, which brings "m" from 1 to 3.
    PostKey(manager, map::kKeyF6);
    Run();
    EXPECT_DOUBLE_EQ(manager->GetScale(), 16000);
    EXPECT_EQ(Drawn("m"), 3);
    // This count was not reset after the setup. Three is one for F5 and two for F6, so setting the
    // input and the scale finished no drawing of their own.
    EXPECT_EQ(main->Count(gmsg::WorkFinished), 3);

    // The status line: three decimals below 10.
    manager->SetScale(7.25);
    manager->PostMessage(gmsg::Redraw, manager);
    Run();
    EXPECT_EQ(window->scale, "7.250");
}

TEST_F(Managers, ARedrawAskedForWhileDrawingRunsOnceAfterTheDrawingStops) {
    TFormToolManager* manager = HookedManager();
    manager->SetInput(Model());
    auto* renderer = manager->GetInterpret();
    // The hook posts two redraws at "b" and moves the clock from 1000 to 1300. The renderer then
    // lets the messages in and stops before "c". The second pass is not interrupted, because the
    // hook has fired and time stands still again.
    During("b", [&] {
        EXPECT_TRUE(renderer->GetBusy());
        manager->PostMessage(gmsg::Redraw, manager);
        manager->PostMessage(gmsg::Redraw, manager);
    });
    manager->Execute();
    Run();
    // The first drawing stopped after "b"; the redraw ran once, whole.
    EXPECT_EQ(THookInterpret::drawn,
              (std::vector<std::string>{"Obálka", "m", "a", "b", "Obálka", "m", "a", "b", "c", "d"}));
    // Both flags must be down again, or the next redraw would be taken for one asked for during a
    // drawing.
    EXPECT_FALSE(manager->RedrawRequested());
    EXPECT_FALSE(renderer->GetBusy());
}

TEST_F(Managers, RedrawRequestsWhileDrawingCollapseIntoOne) {
    TFormToolManager* manager = HookedManager();
    manager->SetInput(Model());
    During("a", [&] {
        // The requests arrive at "a" in the first pass. "m" is then drawn twice, once in the
        // stopped pass and once in the full one; a redraw for each request would give four.
        for (int i = 0; i < 3; ++i) manager->PostMessage(gmsg::RedrawRequest, manager);
    });
    manager->Execute();
    Run();
    EXPECT_EQ(Drawn("m"), 2);
    EXPECT_EQ(Drawn("d"), 1);
}

TEST_F(Managers, ACloseWhileDrawingWaitsForTheDrawingToStop) {
    TFormToolManager* manager = HookedManager();
    manager->SetInput(Model());
    // A weak reference becomes empty when the manager is freed, so its end can be checked without
    // touching a dead pointer.
    fw::Weak<TFormToolManager> alive = manager;
    During("b", [&] {
        manager->PostMessage(gmsg::Close, manager);
        manager->SetFreeForm(true);
        // Runs the posted close in the middle of the drawing. It may do no more than note the
        // request, because the renderer is still on the call stack and would return into freed
        // objects.
        platform::ui::runPending();
        // Still drawing: the window and the manager stay.
        EXPECT_EQ(windowsAlive, 1);
        EXPECT_TRUE(manager->ClosePending());
    });
    manager->Execute();
    Run();
    // The pending close also cuts the drawing short: "b" was the last element drawn.
    EXPECT_EQ(Drawn("c"), 0);
    EXPECT_EQ(windowsAlive, 0);
    EXPECT_FALSE(alive);  // closed (1) and freed by the main tool
}

TEST_F(Managers, AnIdleManagerClosesAtOnce) {
    TFormToolManager* manager = NewManager();
    fw::Weak<TFormToolManager> alive = manager;
    manager->PostMessage(gmsg::Close, manager);
    Run();
    EXPECT_EQ(windowsAlive, 0);
    EXPECT_FALSE(alive);
    EXPECT_EQ(main->Count(gmsg::ToolClosed), 1);
}

TEST_F(Managers, TheViewerZoomsToTheBandOrCentresOnAClick) {
    TFormToolManager* manager = NewManager();
    TPageProjection* projection = manager->GetDevice()->Projection();
    struct Case {
        int x1, y1, x2, y2;
        // Goes with the move and the release but not with the press. When false, the gesture
        // belongs to the click that activated the window, and even a large band changes nothing.
        bool active;
        double cx, cy, scale;
    };
    // One pixel is one world unit here and y runs upwards, so pixel (x, y) is world (x, 300 - y).
    // The last case has a band of 200 by 150 pixels with its middle at pixel (200, 125), world
    // (200, 175). The page of 400 by 300 holds it twice each way, so the scale goes from 10000 to
    // 5000.
    for (const Case& c : {Case{100, 100, 102, 102, true, 102, 198, 10000},   // 2 pixels: centre
                          Case{100, 100, 60, 50, true, 60, 250, 10000},      // towards the upper left: centre
                          Case{100, 100, 300, 200, false, 200, 150, 10000},  // the activating click: nothing
                          Case{100, 50, 300, 200, true, 200, 175, 5000}}) {
        // The cases share one manager, and the one before may have moved the view, so each starts
        // from the same projection.
        projection->Setup({200, 150}, manager->GetDevice()->Page(), 10000);
        // One event at a time, as a window delivers them.
        PostMouse(manager, gmsg::MouseDown, c.x1, c.y1);
        Run();
        PostMouse(manager, gmsg::MouseMove, c.x2, c.y2, 0, shiftBit(TShiftFlag::ssLeft), c.active);
        Run();
        PostMouse(manager, gmsg::MouseUp, c.x2, c.y2, 0, 0, c.active);
        Run();
        EXPECT_NEAR(projection->GetCenterX(), c.cx, 1e-6) << c.x2 << "," << c.y2;
        EXPECT_NEAR(projection->GetCenterY(), c.cy, 1e-6) << c.x2 << "," << c.y2;
        EXPECT_NEAR(projection->GetScale(), c.scale, 1e-6) << c.x2 << "," << c.y2;
    }
    // The band is drawn and erased in XOR: every band rectangle twice.
    const auto rects = window->surface.canvas().callsOf(Op::Rectangle);
    ASSERT_FALSE(rects.empty());
    // Drawing the same rectangle twice in XOR restores the pixels beneath it. An odd count would
    // mean that a band was left on the picture.
    EXPECT_EQ(rects.size() % 2, 0u);
    EXPECT_EQ(rects[0]->pen.mode, gfx::pmXor);
    EXPECT_EQ(rects[0]->pen.color, gfx::clGreen);
    EXPECT_EQ(rects[0]->pen.width, 3);
    // The pen is shared with ordinary drawing, so the tool has to put the copy mode back once the
    // band is gone.
    EXPECT_EQ(manager->GetDevice()->Pen()->mode, gfx::pmCopy);
    EXPECT_TRUE(window->popups.empty());

    // The right button opens the popup; moving shows the world point.
    projection->Setup({200, 150}, manager->GetDevice()->Page(), 10000);
    PostMouse(manager, gmsg::MouseUp, 20, 30, map::kRightButton);
    PostMouse(manager, gmsg::MouseMove, 10, 20);
    Run();
    ASSERT_EQ(window->popups.size(), 1u);
    // The popup position stays in window pixels, while the status line below shows world units:
    // pixel (10, 20) reads as 10.00 and 300 - 20 = 280.00.
    EXPECT_EQ(window->popups[0], (TPoint{20, 30}));
    EXPECT_EQ(window->x, "10.00");
    EXPECT_EQ(window->y, "280.00");
}

TEST_F(Managers, TheInputIsAnEnvelopeAndTheViewIsFittedToIt) {
    TFormToolManager* manager = NewManager();
    auto* model = new TRectEntity("model");
    model->Rectangle()->SetBox({1000, 2000, 1400, 2300});
    holder->AddElement(model);
    manager->SetInput(model);
    TRectEntity* envelope = manager->Envelope();
    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(envelope->GetName(), "Obálka");
    // The envelope holds the caller's model itself and not a copy, so it is one more owner until
    // the input is cleared.
    EXPECT_EQ(envelope->Member(0), model);
    EXPECT_EQ(manager->GetInterpret()->GetInput(), envelope);
    EXPECT_EQ(manager->GetActiveTool()->GetInput(), nullptr);  // tools get the input when switched to
    TProjection* projection = manager->GetProjection();
    // The middle of the model's box: (1000 + 1400) / 2 = 1200 and (2000 + 2300) / 2 = 2150.
    EXPECT_DOUBLE_EQ(projection->GetCenterX(), 1200);
    EXPECT_DOUBLE_EQ(projection->GetCenterY(), 2150);

    // "Zobraz vše" in the scale dialog fits without a redraw; a number sets the scale.
    struct Answers : map::MapDialogs {
        std::vector<std::string> offered;
        std::vector<std::string> answers;
        std::optional<std::string> AskScale(const std::string& text) override {
            offered.push_back(text);
            // Takes one answer per question, so there must be as many answers as AskScale
            // messages; front on an empty vector is undefined.
            std::string a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
    };
    auto answers = std::make_shared<Answers>();
    answers->answers = {"2500", "Zobraz vše"};
    map::SetDialogs(answers);
    manager->PostMessage(gmsg::AskScale, manager);
    Run();
    EXPECT_DOUBLE_EQ(manager->GetScale(), 2500);
    // Moves the view away from the model, so that finding the centre at 1200 again proves the fit
    // took place.
    projection->SetCenter({0, 1});
    const int finished = main->Count(gmsg::WorkFinished);
    manager->PostMessage(gmsg::AskScale, manager);
    Run();
    // The dialog is offered the scale in force, which the first answer had set to 2500.
    EXPECT_EQ(answers->offered[1], "2500");
    EXPECT_DOUBLE_EQ(projection->GetCenterX(), 1200);
    EXPECT_EQ(main->Count(gmsg::WorkFinished), finished);

    manager->SetInput(nullptr);
    EXPECT_EQ(manager->Envelope(), nullptr);
    EXPECT_EQ(manager->GetInterpret()->GetInput(), nullptr);
    EXPECT_EQ(model->GetOwnersCount(), 1);  // the envelope let it go
}

TEST_F(Managers, PrintingGoesThroughTheHookWithTheWindowsBitmapCheck) {
    TFormToolManager* manager = NewManager();
    std::vector<bool> tiles;
    // The flag is read inside the hook because it holds for the printing alone: true during the
    // call, and false again on the manager's renderer afterwards.
    map::SetPrintHook([&](TInterpret& renderer) { tiles.push_back(dynamic_cast<TUniversalInterpret&>(renderer).Tile); });
    window->printAsBitmap = true;
    manager->PostMessage(gmsg::Print, manager);
    Run();
    EXPECT_EQ(tiles, (std::vector<bool>{true}));
    EXPECT_FALSE(dynamic_cast<TUniversalInterpret*>(manager->GetInterpret())->Tile);

    // Saving a picture that cannot be written says so.
    manager->SetSaveToFile("/nikde/obraz.bmp");
    ASSERT_FALSE(scripted->texts().empty());
    EXPECT_EQ(scripted->texts().back(), "Do souboru /nikde/obraz.bmp nejde uložit bitmapa");
    manager->SetLoadFromFile("/nikde/obraz.bmp");
    EXPECT_NE(scripted->texts().back().find("/nikde/obraz.bmp"), std::string::npos);
}

// --- the image tool manager and the pan tool --------------------------------------------

class FakePicture : public map::PictureControl {
public:
    // At 254 dots per inch a pixel is 0.1 mm, which at a scale of 10000 stands for 1 m. Pixel
    // offsets in the pan test can thus be read directly as world units.
    FakePicture() { surface.canvas().setDpi(254); }
    gfx::RecordingBitmap surface{400, 300};
    bool visible = true;
    int cursor = 0;
    int repaints = 0;
    std::vector<int> drags;
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    int Cursor() const override { return cursor; }
    void SetCursor(int c) override { cursor = c; }
    void Repaint() override { ++repaints; }
    // Notes the threshold and starts no drag, so a test has to post the drag messages itself.
    void BeginDrag(int threshold) override { drags.push_back(threshold); }
    gfx::Bitmap* Surface() override { return &surface; }
};

// Fixture for managers that draw on a picture control given to them. It keeps the helpers of
// Managers but needs no tool window.
class ImageManagers : public Managers {
protected:
    TImageToolManager* NewImageManager() {
        TImageToolManager* manager = TImageToolManager::Create(&picture);
        main->AddTool(manager);
        // Puts the centre of the 400 by 300 surface at world (200, 150), the point from which the
        // pan test reckons its results.
        manager->GetDevice()->Projection()->Setup({200, 150}, manager->GetDevice()->Page(), 10000);
        return manager;
    }
    FakePicture picture;
};

// Adds no behaviour to the base tool. The test needs a tool of a class with this name, so that the
// selector message has something to find.
class TPSKSelector : public TInteractiveTool {
    FP_CLASS(TPSKSelector, TInteractiveTool)
public:
    using TInteractiveTool::TInteractiveTool;
};

}  // namespace

FP_DEFINE_CLASS(TPSKSelector)

namespace {

TEST_F(ImageManagers, StartWithFiveToolsAndThePanToolActive) {
    TImageToolManager* manager = NewImageManager();
    // No window is opened, in contrast to the form manager: the picture control is the drawing
    // surface.
    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(manager->ToolCount(), 5);
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back(manager->ToolAt(i)->ClassName());
    EXPECT_EQ(names, (std::vector<std::string>{"TPointSelector", "TLineSelector", "TAreaSelector", "TViewer",
                                               "TShiftImage"}));
    EXPECT_EQ(manager->GetActiveToolName(), "Posun");
    EXPECT_EQ(manager->ToolAt(0)->GetName(), "Vybírání bodů");
    EXPECT_EQ(dynamic_cast<TBitmapDevice*>(manager->GetDevice())->Bitmap(), &picture.surface);
    // Only the first picture control counts.
    FakePicture other;
    manager->SetImage(&other);
    EXPECT_EQ(manager->Image(), &picture);

    // 160 activates the viewer; 167 a stand-group selector only when there is one.
    manager->PostMessage(gmsg::ActivateStandGroupSelector, manager);
    Run();
    EXPECT_EQ(manager->GetActiveToolName(), "Posun");
    manager->PostMessage(gmsg::ActivateViewer, manager);
    Run();
    EXPECT_EQ(manager->GetActiveToolClassName(), "TViewer");
    EXPECT_EQ(picture.cursor, 16);
    // A stand-in registered as the quellan program's selector.
    RegisterElementClass(TPSKSelector::staticClass());
    auto* psk = new TPSKSelector("Výběr PSK");
    manager->SetNextTool(psk);
    // A newly added tool becomes active by itself, so the pan tool is chosen again first.
    // Otherwise the next message would have nothing to change.
    manager->SetActiveToolName("Posun");
    Run();
    EXPECT_EQ(manager->GetActiveToolName(), "Posun");
    manager->PostMessage(gmsg::ActivateStandGroupSelector, manager);
    Run();
    EXPECT_EQ(manager->GetActiveTool(), psk);

    // Moving with the left button held starts a drag after 2 pixels.
    PostMouse(manager, gmsg::MouseMove, 5, 5, 0, shiftBit(TShiftFlag::ssLeft));
    PostMouse(manager, gmsg::MouseMove, 6, 6);
    Run();
    EXPECT_EQ(picture.drags, (std::vector<int>{2}));
    manager->PostMessage(gmsg::ImageChanged, manager);
    Run();
    EXPECT_GE(picture.repaints, 1);
}

TEST_F(ImageManagers, APanDroppedWhereItStartedKeepsTheCentre) {
    TImageToolManager* manager = NewImageManager();
    TPageProjection* projection = manager->GetDevice()->Projection();
    for (const auto& [dx, dy, cx, cy] : std::vector<std::tuple<int, int, double, double>>{
             {0, 0, 200, 150}, {30, -20, 170, 130}}) {
        projection->Setup({200, 150}, manager->GetDevice()->Page(), 10000);
        const int before = main->Count(gmsg::WorkFinished);
        PostMouse(manager, gmsg::DragStart, 0, 0);
        // The offset counts from the first DragOver, not from DragStart. Measured from (0, 0), the
        // case with no movement would shift the picture by (50, 60).
        PostMouse(manager, gmsg::DragOver, 50, 60);
        PostMouse(manager, gmsg::DragOver, 50 + dx, 60 + dy);
        PostMouse(manager, gmsg::DragDrop, 50 + dx, 60 + dy);
        PostMouse(manager, gmsg::DragEnd, 0, 0);
        Run();
        // Dragging the picture 30 pixels right and 20 up leaves the centre over what was 30 to the
        // left and 20 lower: 200 - 30 = 170 and 150 - 20 = 130.
        EXPECT_DOUBLE_EQ(projection->GetCenterX(), cx);
        EXPECT_DOUBLE_EQ(projection->GetCenterY(), cy);
        EXPECT_EQ(main->Count(gmsg::WorkFinished), before + 1);  // the redraw request was carried out
        // The drag state has to be cleared, or the next case would measure its offset from the old
        // starting point.
        EXPECT_FALSE(dynamic_cast<TShiftImage*>(manager->GetActiveTool())->Dragging());
    }
    // The moved picture: the snapshot drawn at the offset, the uncovered strips filled.
    const auto draws = picture.surface.canvas().callsOf(Op::Draw);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back()->points[0], (TPoint{30, -20}));
    const auto fills = picture.surface.canvas().callsOf(Op::FillRect);
    bool column = false, row = false;
    // The fills of both cases are in the list, so it is searched. On 400 by 300 pixels, a shift of
    // 30 to the right uncovers columns 0 to 30, and 20 upwards uncovers rows 280 to 300.
    for (const auto* f : fills) {
        column |= f->rect == TRect{0, 0, 30, 300};
        row |= f->rect == TRect{0, 280, 400, 300};
    }
    EXPECT_TRUE(column);
    EXPECT_TRUE(row);
}

}  // namespace

namespace {

// Without the program's forms the dialogs ask through platform::ui, so the
// scripted backend answers them.
TEST_F(Managers, TheDefaultScaleDialogAsksForATextAndCancelChangesNothing) {
    TFormToolManager* manager = NewManager();
    // The space makes the text unreadable as a number, and such text is treated like the request
    // to show everything.
    scripted->answer("Nastavení měřítka", "2 500");
    manager->PostMessage(gmsg::AskScale, manager);
    Run();
    EXPECT_DOUBLE_EQ(manager->GetScale(), 10000);  // not a number: fitted (no input), scale kept
    // The comma is read as a decimal separator, giving 2500.5. The status line shows whole numbers
    // in this range and rounds the half up to 2501.
    scripted->answer("Nastavení měřítka", "2500,5");
    manager->PostMessage(gmsg::AskScale, manager);
    Run();
    EXPECT_DOUBLE_EQ(manager->GetScale(), 2500.5);
    EXPECT_EQ(window->scale, "2501");
    scripted->answer("<cancel>");
    manager->PostMessage(gmsg::AskScale, manager);
    Run();
    EXPECT_DOUBLE_EQ(manager->GetScale(), 2500.5);

    map::AttributeWindow attributes;
    attributes.rows = {{"CISLO", "9"}, {"POPIS", "buk"}};
    map::Dialogs().ShowAttributes(attributes);
    // Each row becomes "name: value", joined by line feeds with none after the last row.
    EXPECT_EQ(scripted->texts().back(), "CISLO: 9\nPOPIS: buk");
}

}  // namespace

#pragma once
// A world that delivers framework messages, a main tool that records what
// reaches it, and a window stand-in for tool managers, drawing on a
// recording bitmap where one pixel is one world metre at scale 10,000.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/E_Class.h"
#include "framework/Tools.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "map/MapTools.h"
#include "map/T_InterA.h"
#include "platform/gfx/recording.h"
#include "platform/text/text.h"
#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"

namespace maptools {

namespace gfx = platform::gfx;

// The main tool: records every message that reaches it (code and data) and
// frees tools that close.
class TRecordingMainTool : public TTechnology {
    FP_CLASS(TRecordingMainTool, TTechnology)
public:
    struct Got {
        std::int32_t code;
        // Weak, because the element can be freed between delivery and the test's check; the entry
        // then reads as null instead of dangling.
        fw::Weak<TElement> data;
    };
    std::vector<Got> got;
    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        // Recorded before the base handler runs, since that handler gets the pointer by reference
        // and may change it.
        got.push_back({message->GetMessage(), message->GetData()});
        TTechnology::HandleMessage(message, handled);
    }
    int Count(std::int32_t code) const {
        int n = 0;
        for (const Got& g : got) n += g.code == code;
        return n;
    }
};

// Setters store their arguments in public fields and show nothing on screen. The counter passed in
// rises on construction and falls on destruction, so a test can see whether a window was freed; it
// must outlive the window.
class FakeWindow : public map::ImageWindow {
public:
    struct Item {
        std::string name, caption;
        bool checked = false;
        std::function<void()> choose;
    };
    explicit FakeWindow(int* alive) : alive_(alive) {
        ++*alive_;
        // At 254 dpi a pixel is 0.1 mm, and 0.1 mm at scale 10,000 is 1 m. Another resolution
        // would break the pixel-to-metre match that tests rely on.
        surface.canvas().setDpi(254);
    }
    ~FakeWindow() override { --*alive_; }

    gfx::RecordingBitmap surface{400, 300};
    std::string caption = "Zobrazovač";
    TRect bounds{530, 200, 930, 554};
    bool visible = false;
    std::vector<Item> items;
    std::string scale, x, y;
    std::vector<TPoint> popups;
    bool quickView = false;
    int cursor = 0;
    int repaints = 0;
    bool printAsBitmap = false;

    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& c) override { caption = c; }
    TRect Bounds() const override { return bounds; }
    // Takes a width and height but stores edges: (530, 200, 400, 354) becomes {530, 200, 930,
    // 554}.
    void SetBounds(int l, int t, int w, int h) override { bounds = {l, t, l + w, t + h}; }
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    void AddToolItem(const std::string& name, const std::string& c, std::function<void()> onChoose) override {
        items.push_back({name, c, false, std::move(onChoose)});
    }
    bool RemoveToolItem(const std::string& name) override {
        for (auto it = items.begin(); it != items.end(); ++it)
            if (platform::text::upper(it->name) == platform::text::upper(name)) {
                // Erasing invalidates the iterator, so the loop has to end here; just the first
                // match goes.
                items.erase(it);
                return true;
            }
        return false;
    }
    std::vector<std::string> ToolItemNames() const override {
        std::vector<std::string> names;
        for (const Item& i : items) names.push_back(i.name);
        return names;
    }
    void SetToolItemChecked(const std::string& name, bool checked) override {
        for (Item& i : items)
            if (i.name == name) i.checked = checked;
    }
    void SetScaleText(const std::string& text) override { scale = text; }
    void SetCoordinates(const std::string& cx, const std::string& cy) override { x = cx, y = cy; }
    void Popup(int px, int py) override { popups.push_back({px, py}); }
    void SetQuickViewDown(bool down) override { quickView = down; }
    int Cursor() const override { return cursor; }
    void SetCursor(int c) override { cursor = c; }
    // Loading fails on purpose, which lets tests follow the error path with a message that names
    // the file.
    void LoadImage(const std::filesystem::path& file) override {
        throw std::runtime_error("Soubor " + file.string() + " nejde načíst");
    }
    bool SaveImage(const std::filesystem::path&) override { return false; }
    bool PrintAsBitmap() const override { return printAsBitmap; }
    gfx::Bitmap* Surface() override { return &surface; }
    void Repaint() override { ++repaints; }
    // Gives the first checked item, or null if none is. The pointer goes stale once items are
    // added or removed.
    const Item* Checked() const {
        for (const Item& i : items)
            if (i.checked) return &i;
        return nullptr;
    }

private:
    int* alive_;
};

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        map::registerMapTools();
        RegisterElementClass(TRecordingMainTool::staticClass());
        scripted = platform::ui::installScripted();
        world = std::make_unique<TWorld>();
        SetWorld(world.get());
        world->InstallApplicationHooks();
        main = new TRecordingMainTool;
        world->SetMainTool(main);
        gfx::setFactory(&factory);
        // The caller owns the window it gets; the fixture keeps a plain pointer to the latest one,
        // which dangles once its manager is freed. Use windowsAlive to tell whether it still
        // exists.
        map::SetImageWindowFactory([this](TFormToolManager&) {
            auto window = std::make_unique<FakeWindow>(&windowsAlive);
            this->window = window.get();
            return window;
        });
    }
    void TearDown() override {
        // Messages still queued are delivered while the world and its hooks exist, before anything
        // is taken down.
        platform::ui::runPending();
        map::SetImageWindowFactory({});
        map::SetDialogs(nullptr);
        map::SetPrintHook({});
        // The hooks and the global pointer go before the world itself, so nothing global refers to
        // a destroyed world.
        world->RemoveApplicationHooks();
        SetWorld(nullptr);
        world.reset();
        gfx::setFactory(nullptr);
        platform::ui::installBackend(nullptr);
    }

    // A manager with its window, added to the main tool, at scale 10,000
    // centred on (200, 150): pixel (x, y) is world (x, 300 - y).
    TFormToolManager* NewManager() {
        TFormToolManager* manager = TFormToolManager::Create();
        main->AddTool(manager);
        manager->GetDevice()->Projection()->Setup({200, 150}, manager->GetDevice()->Page(), 10000);
        return manager;
    }
    void Run() { platform::ui::runPending(); }

    std::shared_ptr<platform::ui::ScriptedBackend> scripted;
    std::unique_ptr<TWorld> world;
    TRecordingMainTool* main = nullptr;
    gfx::RecordingFactory factory;
    FakeWindow* window = nullptr;
    int windowsAlive = 0;
};

// Posts an input event to the manager as its window would.
inline void PostMouse(TFormToolManager* manager, std::int32_t code, int x, int y, std::uint8_t button = 0,
                      TShiftState shift = 0, bool active = true) {
    // The event is only queued, so call Run before checking its effect. Pass active as false for a
    // click that also activates the window.
    manager->PostMouseEvent(code, manager, button, shift, x, y, active);
}
inline void PostKey(TFormToolManager* manager, std::uint16_t key) {
    manager->PostKeyEvent(graphics::msg::Key, manager, key, 0);
}

}  // namespace maptools

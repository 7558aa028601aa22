#pragma once
// A drawing set-up for the device and renderer tests: a recording canvas on
// which one pixel is one world metre, and the posted framework messages
// collected as they would reach the main tool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "framework/VamirMessage.h"
#include "graphics/Devices.h"
#include "graphics/Geometry.h"
#include "graphics/Graphics.h"
#include "graphics/MsgCodes.h"
#include "graphics/Projection.h"
#include "graphics/Rendering.h"
#include "platform/gfx/recording.h"
#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"

namespace devtest {

namespace gfx = platform::gfx;
using Op = gfx::Call::Op;

// A message as it was posted: code, text (text messages) and receiver.
struct Posted {
    std::int32_t code = 0;
    std::string text;
    const TElement* receiver = nullptr;
};

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        graphics::registerGraphics();
        graphics::registerRendering();
        ui = platform::ui::installScripted();
        platform::ui::setMessageHandler([this](std::unique_ptr<platform::ui::Message>& m) -> long {
            if (TVamirMessage* message = fw::asFrameworkMessage(m.get())) {
                Posted p{message->GetMessage(), {}, message->GetReceiver()};
                if (auto* text = dynamic_cast<TVamirTextMessage*>(message)) p.text = text->Text;
                posted.push_back(p);
            }
            return 1;
        });
        gfx::setFactory(&factory);
        gfx::setPrinter(&printer);
    }
    void TearDown() override {
        platform::ui::runPending();
        platform::ui::setMessageHandler({});
        platform::ui::installBackend(nullptr);
        gfx::setFactory(nullptr);
        gfx::setPrinter(nullptr);
    }

    // A canvas device on `canvas` where world (x, y) is pixel (x, height - y):
    // 254 dpi at scale 10,000 makes a pixel one metre.
    std::unique_ptr<TCanvasDevice> metreDevice(gfx::RecordingCanvas& canvas) {
        canvas.setDpi(254);
        auto device = std::make_unique<TCanvasDevice>();
        const TRect r = canvas.clipRect();
        device->Projection()->Setup({r.Right / 2.0, r.Bottom / 2.0}, nullptr, 10000);
        device->SetCanvas(&canvas);
        return device;
    }

    std::vector<std::int32_t> codes() const {
        std::vector<std::int32_t> c;
        for (const Posted& p : posted) c.push_back(p.code);
        return c;
    }
    std::vector<std::string> texts(std::int32_t code) const {
        std::vector<std::string> t;
        for (const Posted& p : posted)
            if (p.code == code) t.push_back(p.text);
        return t;
    }

    std::shared_ptr<platform::ui::ScriptedBackend> ui;
    std::vector<Posted> posted;
    gfx::RecordingFactory factory;
    gfx::RecordingPrinter printer{1000, 1400, 254};
};

// A rectangle entity of T2DCoordinate members.
inline TRectEntity* outline(std::initializer_list<std::pair<double, double>> points) {
    auto* e = new TRectEntity;
    for (auto [x, y] : points) e->AddAndExtend(new T2DCoordinate(x, y));
    return e;
}

}  // namespace devtest

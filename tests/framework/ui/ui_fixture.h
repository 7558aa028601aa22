#pragma once
// Shared set-up of the window tests: the framework's classes registered,
// dialogs answered by the scripted backend, and a world whose main tool is a
// stand-in that records the framework messages it receives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include <memory>
#include <vector>

#include "framework/Framework.h"
#include "framework/Tools.h"
#include "framework/Worlds.h"
#include "framework/ui/FrameworkUi.h"
#include "platform/ui/scripted.h"

class RecordingMainTool : public TTechnology {
public:
    struct Received {
        std::int32_t code;
        fw::Weak<TElement> sender;
        fw::Weak<TElement> data;
        bool toMainTool;
    };
    std::vector<Received> received;

    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        TTechnology::HandleMessage(message, handled);
        if (handled || !message) return;
        received.push_back({message->GetMessage(), message->GetSender(), message->GetData(),
                            message->GetReceiver() == this});
        handled = true;
    }
    std::vector<std::int32_t> codes() const {
        std::vector<std::int32_t> out;
        for (const auto& r : received) out.push_back(r.code);
        return out;
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFrameworkUi();
        ui = std::make_shared<platform::ui::ScriptedBackend>();
        platform::ui::installBackend(ui);
        world = std::make_unique<TWorld>();
        SetWorld(world.get());
        main = new RecordingMainTool;
        world->SetMainTool(main);
        world->InstallApplicationHooks();
    }
    void TearDown() override {
        pump();
        world.reset();
        SetWorld(nullptr);
        platform::ui::installBackend(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Delivers the posted framework messages and Qt's posted events.
    static void pump() {
        QCoreApplication::processEvents();
        platform::ui::runPending();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<platform::ui::ScriptedBackend> ui;
    std::unique_ptr<TWorld> world;
    RecordingMainTool* main = nullptr;
};

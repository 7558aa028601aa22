/*
 * Prepares a map world for tests that read GIS blocks and collects the error texts the code under
 * test sends. SetUp registers the classes, installs the scripted dialogs, makes the world current
 * and then hooks the message handler. Tests write a block into the temporary directory, pass its
 * path to a reader and ask how many reports contain a given text.
 */
#pragma once
// A world with the map classes, scripted dialogs, and the error texts sent
// to the main tool (framework message 8) collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "graphics/WCS.h"
#include "map/Map.h"
#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"
#include "tests/support/gisblock.h"
#include "tests/support/support.h"

class GisTest : public ::testing::Test {
protected:
    void SetUp() override {
        map::registerMap();
        scripted = platform::ui::installScripted();
        world = std::make_unique<TWCSWorld>();
        SetWorld(world.get());
        platform::ui::setMessageHandler([this](std::unique_ptr<platform::ui::Message>& m) -> long {
            auto* text = dynamic_cast<TVamirTextMessage*>(fw::asFrameworkMessage(m.get()));
            if (text && text->GetMessage() == fw::msg::ErrorText) reports.push_back(text->Text);
            return 0;
        });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it is removed first, and the world stops
        // being current before it is destroyed.
        platform::ui::setMessageHandler(nullptr);
        SetWorld(nullptr);
        world.reset();
        platform::ui::installBackend(nullptr);
    }
    // The block folder as a Windows-style path the readers are given.
    std::string Block(const gisfix::BlockWriter& writer, const std::string& name = "B1.BLK") {
        writer.Write(dir / name);
        return (dir / name).string();
    }
    // Counts reports, not occurrences: a report that contains the text twice adds one.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& r : reports) n += r.find(text) != std::string::npos;
        return n;
    }

    fptest::TempDir dir;
    std::unique_ptr<TWCSWorld> world;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted;
    std::vector<std::string> reports;
};

#pragma once
// Shared set-up of the framework tests: the framework's classes registered,
// dialogs answered and recorded by the scripted backend, Czech regional
// settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/text/regional.h"
#include "platform/ui/scripted.h"

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        ui = std::make_shared<platform::ui::ScriptedBackend>();
        platform::ui::installBackend(ui);
        saved = platform::text::RegionalSettings::current();
        platform::text::RegionalSettings::current().decimalSeparator = ',';
    }
    void TearDown() override {
        platform::ui::installBackend(nullptr);
        platform::text::RegionalSettings::current() = saved;
    }
    std::vector<std::string> shown() const { return ui->texts(); }

    std::shared_ptr<platform::ui::ScriptedBackend> ui;
    platform::text::RegionalSettings saved;
};

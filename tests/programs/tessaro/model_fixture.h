#pragma once
// A parameterised test over plan trees built in memory: the class registry
// of the model, its start-up state and the scripted dialogs.
#include <gtest/gtest.h>

#include <memory>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

namespace fptest {

template <class P>
class ModelovyTest : public testing::TestWithParam<P> {
protected:
    void SetUp() override {
        scripted_ = platform::ui::installScripted();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerForestModel();
        forest::VychoziStavModelu();
    }
    void TearDown() override {
        forest::VychoziStavModelu();
        platform::ui::installBackend(nullptr);
    }
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
};

}  // namespace fptest

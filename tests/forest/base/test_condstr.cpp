/*
 * Runs condition texts through both routes the callers have: compiling once with VytvorPodminku
 * and testing records with SplnujePodminku, or doing both in one call with PodminkaPlatiPro. The
 * fixture installs a scripted user interface, so messages shown during compilation collect in
 * scripted_ and can be counted. Its teardown removes that backend again.
 */
#include "forest/base/LesPodminky.h"

#include "forest/base/ERozhodnuti.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

using namespace forest;
namespace ui = platform::ui;

namespace {

class Podminky : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        scripted_ = ui::installScripted();
    }
    void TearDown() override { ui::installBackend(nullptr); }
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(Podminky, VzdyAPrazdnaPlatiBezPrekladu) {
    for (const char* text : {"VZDY", " vzdy ", "V Z D Y", "", "   "}) {
        EXPECT_TRUE(JePodminkaVzdy(text)) << text;
        // A null tree stands for "no condition", which SplnujePodminku answers with true even when
        // there is no record.
        EXPECT_EQ(VytvorPodminku(text), nullptr) << text;
        EXPECT_TRUE(PodminkaPlatiPro(text, nullptr)) << text;
    }
    EXPECT_FALSE(JePodminkaVzdy("VZDY A"));
    EXPECT_TRUE(SplnujePodminku(nullptr, nullptr));  // no tree
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(Podminky, VyhodnoceniNaZaznamech) {
    TRadekRozhodnuti prvni, druhy;
    prvni.ODD = 12;
    prvni.DIL = "a";
    druhy.ODD = 3;
    druhy.DIL = "a";
    // One tree, two records: the answers differ.
    auto p = VytvorPodminku("ODD > 5 AND DIL = 'a'");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(SplnujePodminku(&prvni, p.get()));
    EXPECT_FALSE(SplnujePodminku(&druhy, p.get()));
    // ODD is 3 here, so the OR can hold only through JedinecnyTyp, which an otherwise untouched
    // record must already carry as 'S0'.
    EXPECT_TRUE(PodminkaPlatiPro("JedinecnyTyp = 'S0' OR ODD = 1", &druhy));
    EXPECT_FALSE(PodminkaPlatiPro("DruhRozh = 'Z'", &druhy));
    // A property the record does not have gives no value: false.
    EXPECT_FALSE(PodminkaPlatiPro("NEZNAMA > 1", &prvni));
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(Podminky, ChybnaPodminkaJeNepravdaAHlasiSeJednou) {
    TRadekRozhodnuti r;
    for (int i = 0; i < 3; ++i) {
        auto p = VytvorPodminku("ODD > (5");
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(SplnujePodminku(&r, p.get()));
        EXPECT_FALSE(PodminkaPlatiPro("ODD > (5", &r));
    }
    // Three rounds with two calls each use the bad text six times, yet it is reported once.
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_EQ(scripted_->texts()[0].rfind("Podmínku \"ODD > (5\" nelze přeložit: Ocekavam: )", 0), 0u)
        << scripted_->texts()[0];
    // "VZDY A" is compiled like any other text.
    EXPECT_FALSE(PodminkaPlatiPro("VZDY A", &r));
    EXPECT_EQ(scripted_->texts().size(), 2u);
}

TEST_F(Podminky, ChybaVypoctuStoupaKVolajicimu) {
    TRadekRozhodnuti r;
    // ODD - ODD is 0, so the division fails during evaluation, and that error is thrown instead of
    // becoming false.
    EXPECT_THROW(PodminkaPlatiPro("1.0 / (ODD - ODD) > 1", &r), EMathError);
}

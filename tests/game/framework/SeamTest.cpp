// A replaceable link: the default until one is installed, the installed one until it is taken
// out again, and a held link that outlives being replaced during its own call.
#include "game/framework/Seam.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/Harness.h"

namespace seam_test {

struct Links : Quorl_Framework::Seam<Links> {
    virtual ~Links() = default;
    virtual int Answer() { return 0; }
};

struct Fixed : Links {
    explicit Fixed(int v) : value(v) {}
    int Answer() override { return value; }
    int value;
};

// Replaces itself while it answers, as a receiver that installs the next one may.
struct SelfReplacing : Links {
    int Answer() override {
        Links::Use(std::make_shared<Fixed>(2));
        return answered = 1;
    }
    int answered = 0;
};

}  // namespace seam_test

namespace {

using seam_test::Fixed;
using seam_test::Links;

class SeamTest : public engine::test::EngineTest {};

TEST_F(SeamTest, DefaultUntilInstalledAndAgainAfterNull) {
    EXPECT_EQ(Links::Get().Answer(), 0);
    Links::Use(std::make_unique<Fixed>(7));
    EXPECT_EQ(Links::Get().Answer(), 7);
    Links::Use(nullptr);
    EXPECT_EQ(Links::Get().Answer(), 0);
}

TEST_F(SeamTest, AnEngineResetPutsTheDefaultBack) {
    Links::Use(std::make_shared<Fixed>(7));
    engine::ResetAll();
    EXPECT_EQ(Links::Get().Answer(), 0);
}

TEST_F(SeamTest, AHeldLinkSurvivesBeingReplacedDuringItsCall) {
    auto first = std::make_shared<seam_test::SelfReplacing>();
    std::weak_ptr<seam_test::SelfReplacing> watch = first;
    Links::Use(std::move(first));
    EXPECT_EQ(Links::Hold()->Answer(), 1);
    EXPECT_TRUE(watch.expired());  // released once the call was over
    EXPECT_EQ(Links::Get().Answer(), 2);
}

}  // namespace

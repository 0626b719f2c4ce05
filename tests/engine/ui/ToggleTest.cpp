/*
 * Three toggles share one group, and the tests check that switching one on switches the previous
 * one off, whether that comes from the setter, a click or activation. Setup attaches a listener to
 * each toggle that appends its index and new state to one list, so the order of notifications can
 * be compared as well as the final states. Later tests loosen the group's rule, or add a copied
 * toggle that takes part only while it is active.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using engine::test::UiTest;

namespace {

class ToggleTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* points = Box("points", root(), {0, 0}, {600, 100});
        group = points->gameObject()->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // For i = 0, 1, 2 the centres lie at -200, 0 and 200, so the 80-wide boxes never
            // overlap.
            Image* bg = ImageBox(std::to_string(i), points, {-200.0f + 200.0f * i, 0}, {80, 80});
            Image* mark = ImageBox("mark", bg->transform(), {0, 0}, {40, 40});
            // The mark lies over the middle of the toggle's image, so it must not catch the clicks
            // meant for the toggle.
            mark->raycastTarget = false;
            Toggle* t = bg->gameObject()->AddComponent<Toggle>();
            t->graphic = mark;
            // Off before it joins and before it has a listener, so the group has nothing to
            // resolve and `changes` starts empty.
            t->SetIsOnWithoutNotify(false);
            t->setGroup(group);
            t->onValueChanged.AddListener([this, i](bool on) { changes.push_back({i, on}); });
            toggles.push_back(t);
        }
    }
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
};

TEST_F(ToggleTest, SwitchingOneOnSwitchesTheOthersOff) {
    toggles[2]->setIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    toggles[0]->setIsOn(true);
    EXPECT_FALSE(toggles[2]->isOn());
    // The toggle being replaced reports its switch-off before the new one reports that it is on.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}, {0, true}}));
    // The mark shows only on the one that is on.
    EXPECT_EQ(toggles[0]->graphic->tintAlpha(), 1.0f);
    EXPECT_EQ(toggles[2]->graphic->tintAlpha(), 0.0f);
}

TEST_F(ToggleTest, ClicksFlipButTheLastOneOnStaysOn) {
    EXPECT_TRUE(es().Click(toggles[1]->gameObject()));
    EXPECT_TRUE(toggles[1]->isOn());
    es().Click(toggles[1]->gameObject());
    EXPECT_TRUE(toggles[1]->isOn());  // the group may not switch off
    group->allowSwitchOff = true;
    es().Click(toggles[1]->gameObject());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, MembersJoinWhenEnabledAndTheGroupKeepsOneOn) {
    // A dot made inactive, put in the group and switched on, then shown (as page dots are).
    GameObject* tpl = toggles[0]->gameObject();
    toggles[1]->setIsOn(true);
    GameObject* copy = Instantiate(tpl, group->transform());
    copy->SetActive(false);
    auto* t = copy->GetComponent<Toggle>();
    t->setGroup(group);
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggles[1]->isOn());  // not a member while inactive
    // Enabling makes it a member that is already on, so the newcomer wins and toggle 1 gives way.
    copy->SetActive(true);
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t}));

    copy->SetActive(false);  // leaves the group
    group->SetAllTogglesOff();
    // SetAllTogglesOff may leave none on even though switching off is not allowed; this call
    // restores the rule by picking toggle 0.
    group->EnsureValidState();
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
}

}  // namespace

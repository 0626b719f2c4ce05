/*
 * Checks the rule of one registered instance per component type: the first to wake holds the
 * place, a second is refused with an error, and the place is free again once the holder is
 * destroyed. Two probe types show that the instance is kept per type and not shared through the
 * template. Destruction is followed by h.Step() before the result is read.
 */
#include "game/framework/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace promo_test {
// The error text expected below contains this type's qualified name, so renaming the class or its
// namespace changes that string too.
class PromoProbe : public GameCenter::Util::Singleton<PromoProbe> {};
class OtherProbe : public GameCenter::Util::Singleton<OtherProbe> {};
}  // namespace promo_test

namespace {

using engine::GameObject;
using engine::LogLevel;
using promo_test::OtherProbe;
using promo_test::PromoProbe;

class SingletonTest : public engine::test::EngineTest {};

TEST_F(SingletonTest, SecondInstanceIsRefusedAndTheFirstStays) {
    auto* first = GameObject::Create("first")->AddComponent<PromoProbe>();
    EXPECT_EQ(PromoProbe::Instance.get(), first);
    auto* second = GameObject::Create("second")->AddComponent<PromoProbe>();
    EXPECT_EQ(h.log().Texts(LogLevel::Error),
              std::vector<std::string>{"场景中已经有一个实例化的promo_test::PromoProbe脚本"});
    EXPECT_EQ(PromoProbe::Instance.get(), first);

    // Destroying the refused component must not clear the place held by the first.
    engine::Destroy(second->gameObject());
    h.Step();
    EXPECT_EQ(PromoProbe::Instance.get(), first);

    engine::Destroy(first->gameObject());
    h.Step();
    EXPECT_EQ(PromoProbe::Instance.get(), nullptr);
    auto* third = GameObject::Create("third")->AddComponent<PromoProbe>();
    EXPECT_EQ(PromoProbe::Instance.get(), third);
}

TEST_F(SingletonTest, EachTypeHasItsOwnInstance) {
    auto* promo = GameObject::Create("promo")->AddComponent<PromoProbe>();
    auto* other = GameObject::Create("other")->AddComponent<OtherProbe>();
    EXPECT_EQ(PromoProbe::Instance.get(), promo);
    EXPECT_EQ(OtherProbe::Instance.get(), other);
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty());
}

// Adding the component is not enough to register it: on an inactive object it waits, and Instance
// stays null until SetActive(true).
TEST_F(SingletonTest, ComponentOnAnInactiveObjectRegistersWhenFirstActivated) {
    GameObject* go = GameObject::Create("late", nullptr, false);
    auto* probe = go->AddComponent<PromoProbe>();
    EXPECT_EQ(PromoProbe::Instance.get(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(PromoProbe::Instance.get(), probe);
}

}  // namespace

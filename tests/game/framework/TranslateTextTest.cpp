/*
 * Checks that TranslateText replaces the text of the Text beside it with the translation of its
 * key when the object first wakes. The fixture loads a one-row table into the shared LanguageData
 * before each test, and Label builds the object inactive so that key and placeholder are set
 * before waking.
 */
#include "game/framework/TranslateText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageData.h"
#include "game/framework/LanguageMgr.h"

using engine::GameObject;
using Quorl_Framework::LanguageData;
using Quorl_Framework::TranslateText;

namespace {

class TranslateTextTest : public engine::test::EngineTest {
  protected:
    void SetUp() override { Load(R"({"datas": [{"id": "shop", "zh_cn": "商店", "en": "Shop"}]})"); }
    static void Load(const std::string& table) {
        std::string error;
        // A failed ASSERT returns from Load alone, not from the test that called it.
        ASSERT_TRUE(LanguageData::Instance().SetData(table, error)) << error;
    }
    // A text element as a scene builds it: fields first, then it wakes.
    static engine::Text* Label(const std::string& key) {
        GameObject* go = GameObject::CreateWith("label", nullptr,
                                                std::make_unique<engine::RectTransform>(), false);
        auto* text = go->AddComponent<engine::Text>();
        text->text = "placeholder";
        go->AddComponent<TranslateText>()->translateKey = key;
        go->SetActive(true);
        return text;
    }
};

TEST_F(TranslateTextTest, FillsItsTextOnceAtCreation) {
    engine::Text* text = Label("shop");
    EXPECT_EQ(text->text, "Shop");
    Load(R"({"datas": [{"id": "shop", "en": "Store"}]})");
    // Neither frames nor a second waking picks up the reloaded table, so "Shop" stays although the
    // key now maps to "Store".
    h.Step(2);
    text->gameObject()->SetActive(false);
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text, "Shop");
}

TEST_F(TranslateTextTest, UnknownAndEmptyKeysShowThemselves) {
    // Had the component left these texts untouched, both would still read "placeholder".
    EXPECT_EQ(Label("no_such_key")->text, "no_such_key");
    EXPECT_EQ(Label("")->text, "");
}

TEST_F(TranslateTextTest, WithoutATextItWarnsAndLeavesTheObjectAlone) {
    GameObject* go = GameObject::Create("bare");
    go->AddComponent<TranslateText>();
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"TranslateText: \"bare\" has no Text to fill"});
}

}  // namespace

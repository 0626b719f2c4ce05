// Every text of the interface canvas fits its box in both shipped languages, measured with the
// font's own metrics: captions by their keys, the video buttons with every caption the code
// gives them, the rest with what the canvas ships.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageData.h"
#include "game/framework/TranslateText.h"
#include "game/setup/GameSetup.h"

namespace {

using engine::GameObject;
using Quorl_Framework::LanguageData;

// The captions the code writes into a rewarded-video button's "text".
const char* const kVideoCaptions[] = {"ads_reward", "more_collect", "resurrection_gift10s",
                                      "come_back_later"};

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const engine::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// A button's caption is read at a glance: two lines at most.
bool OnAButton(const engine::Text& text) {
    const engine::Transform* t = text.transform();
    for (int up = 0; t && up < 3; ++up, t = t->parent())
        if (t->gameObject()->GetComponent<engine::Button>()) return true;
    return false;
}

// Why `text` does not fit its rectangle when it shows `s`, or "".
std::string Misfit(engine::Text& text, const std::string& s) {
    text.text = s;
    const engine::TextLayout layout = text.Layout();
    const engine::Rect box = text.rectTransform()->rect();
    constexpr float kSlack = 1.0f;
    if (layout.truncated) return "lines cut off";
    if (OnAButton(text) && layout.lines.size() > 2)
        return std::to_string(layout.lines.size()) + " lines on a button";
    if (layout.width > box.width + kSlack)
        return "width " + std::to_string(layout.width) + " > " + std::to_string(box.width);
    if (layout.height > box.height + kSlack)
        return "height " + std::to_string(layout.height) + " > " + std::to_string(box.height);
    return "";
}

class CanvasTextFit : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        SetupGame();
        const auto text = engine::Resources::LoadText("JsonData/LanguageData");
        ASSERT_TRUE(text.has_value());
        std::string error;
        ASSERT_TRUE(LanguageData::Instance().SetData(*text, error)) << error;
        engine::Screen::SetResolution(1080, 1920, true);
        auto loaded = engine::PrefabLibrary::Load("prefabs/ui/GameCanvas");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        prefab_ = loaded.value();
        canvas = engine::Instantiate(prefab_.get(), nullptr);
        ASSERT_NE(canvas, nullptr);
        h.Step(1);
    }

    // What a text may show, in both languages.
    std::vector<std::string> Shown(engine::Text& text) const {
        std::vector<std::string> keys;
        if (const auto* caption = text.gameObject()->GetComponent<Quorl_Framework::TranslateText>())
            keys.push_back(caption->translateKey);
        const engine::Transform* parent = text.transform()->parent();
        if (text.gameObject()->name() == "text" && parent && parent->Find("unready_icon"))
            keys.assign(std::begin(kVideoCaptions), std::end(kVideoCaptions));
        if (keys.empty()) return {text.text};
        std::vector<std::string> out;
        for (const std::string& key : keys) {
            const auto* entry = LanguageData::Instance().GetDataFromId(key);
            if (!entry) {
                ADD_FAILURE() << "no text \"" << key << "\"";
                continue;
            }
            out.push_back(entry->en);
            out.push_back(entry->zh_cn);
        }
        return out;
    }

    std::shared_ptr<GameObject> prefab_;
    GameObject* canvas = nullptr;
};

TEST_F(CanvasTextFit, EveryTextFitsItsBoxInBothLanguages) {
    const auto texts = canvas->GetComponentsInChildren<engine::Text>(true);
    ASSERT_GT(texts.size(), 20u);
    for (engine::Text* text : texts)
        for (const std::string& s : Shown(*text))
            if (const std::string why = Misfit(*text, s); !why.empty())
                ADD_FAILURE() << PathOf(text->gameObject()) << " \"" << s << "\": " << why;
}

// The measure itself: a caption far too long for its button is caught.
TEST_F(CanvasTextFit, ATextTooLongForItsBoxIsCaught) {
    engine::Transform* t = canvas->transform()->Find("chestPopup/watchAds_button/text");
    ASSERT_NE(t, nullptr);
    auto* text = t->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Misfit(*text, "Ad"), "");
    EXPECT_NE(Misfit(*text, std::string(20, 'W') + " " + std::string(20, 'W') + " " +
                                std::string(20, 'W')),
              "");
}

}  // namespace

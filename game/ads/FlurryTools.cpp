/*
 * Forwards game events to the publisher SDK facade and derives extra event names from placements
 * and item numbers. Named events end in the three-argument FlurryLogEvent, which sends each one
 * over two SDK channels. The page-show, show-click, content-show and reward reports go to the SDK
 * first and then send a mirror event, if the placement has one. The single instance sits in a
 * static slot: it is built on first use and dropped by the engine reset, after which the next use
 * builds another.
 */
#include "game/ads/FlurryTools.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "game/publisher/TarnwickSDK.h"

namespace Script::Utils {

namespace {

std::unique_ptr<FlurryTools>& Slot() {
    static std::unique_ptr<FlurryTools> instance;
    return instance;
}

ADVType TypeOf(bool isInter) { return isInter ? ADVType::INTERSTITIAL : ADVType::REWARD; }

// The mirror family of the three placements that have one; others have none.
std::string MirrorPrefix(const std::string& placement) {
    // The comparison is by text, so a placement must be spelled exactly like the constant.
    // ITEMUPGRADE2 is a different string from ITEMUPGRADE and gets no mirror.
    if (placement == FlurryTools::ITEMUNLOCK) return "PLAY_ITEMS";
    if (placement == FlurryTools::ITEMUPGRADE) return "PLAY_MAIN";
    if (placement == FlurryTools::RESURRECTION) return "PLAY_RESURRECTION";
    return "";
}

// Joins family and suffix: "ITEMUNLOCK" with "_nm" gives "PLAY_ITEMS_nm". Without a family the
// suffix is dropped too, so callers can test the result for emptiness.
std::string Mirror(const std::string& placement, const char* suffix) {
    const std::string prefix = MirrorPrefix(placement);
    return prefix.empty() ? "" : prefix + suffix;
}

// {"key":"cost","value":60}: the key first, no spaces.
std::string ParameterText(const std::string& key, int value) {
    // The ordered variant keeps insertion order; the plain nlohmann::json type would sort the
    // keys.
    nlohmann::ordered_json j;
    j["key"] = key;
    j["value"] = value;
    return engine::JsonText::Dump(j);
}

}  // namespace

FlurryTools& FlurryTools::Instance() {
    static std::once_flag once;
    // The hook is registered once per process, however often the slot is emptied and refilled.
    std::call_once(once, [] { engine::OnReset([] { Slot().reset(); }); });
    auto& slot = Slot();
    if (!slot) slot.reset(new FlurryTools());
    return *slot;
}

void FlurryTools::FlurryLogEvent(const std::string& eventName) { FlurryLogEvent(eventName, "", 0); }

void FlurryTools::FlurryLogEvent(const std::string& eventName, const std::string& key, int value) {
    // Building the parameter text is inside the guard as well. A throw from the first channel also
    // skips the second one for this event.
    try {
        if (key.empty()) {
            TarnwickSDK::LogCustomEvent(eventName, "");
            TarnwickSDK::LogByFlurry(eventName);
        } else {
            TarnwickSDK::LogCustomEvent(eventName, ParameterText(key, value));
            // This channel takes the value as text under its own key, {"cost": "60"}, whereas the
            // custom event above carries key and value as separate JSON fields.
            TarnwickSDK::LogByFlurry(eventName, StringMap{{key, std::to_string(value)}});
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void FlurryTools::DC_OPEN_APP() {
    FlurryLogEvent(OPEN_APP);
    TarnwickSDK::LogMainPageShow();
}

void FlurryTools::SendMirror(const std::string& eventName) {
    // An empty name means the placement has no mirror, and nothing is sent.
    if (!eventName.empty()) FlurryLogEvent(eventName);
}

void FlurryTools::AdvPageShow(const std::string& _key, bool isReady, bool isInter) {
    TarnwickSDK::LogAdvReady(_key, TypeOf(isInter), isReady);
    SendMirror(PageShowMirror(_key));
}

void FlurryTools::AdvShowClick(const std::string& _key, bool isInter) {
    TarnwickSDK::LogAdvOpen(_key, TypeOf(isInter));
    SendMirror(ShowClickMirror(_key));
}

void FlurryTools::AdvContentShow(const std::string& _key, bool isInter) {
    TarnwickSDK::LogAdvContentShow(_key, TypeOf(isInter));
    SendMirror(ContentShowMirror(_key));
}

void FlurryTools::AdvContentClick(const std::string& _key, bool isInter) {
    TarnwickSDK::LogAdvContentClick(_key, TypeOf(isInter));
}

void FlurryTools::AdvRewarded(const std::string& _key) {
    TarnwickSDK::LogAdvRewarded(_key);
    SendMirror(RewardedMirror(_key));
}

void FlurryTools::AdvClose(const std::string& _key, bool isInter) {
    TarnwickSDK::LogAdvClose(_key, TypeOf(isInter));
}

void FlurryTools::BattleStart(int chapter) {
    FlurryLogEvent(Number_of_General_Administration);
    TarnwickSDK::LogQuestBegin(chapter);
}

void FlurryTools::BattleWin(int chapter) { TarnwickSDK::LogQuestCompleted(chapter); }

void FlurryTools::BattleLose(int chapter, int stage) {
    // For chapter 5 and stage 3 the named event carries only the 5; the stage travels with the
    // quest report below.
    FlurryLogEvent(Fail_num, KEY_chapter, chapter);
    TarnwickSDK::LogQuestFailed(chapter, QuestType::MAIN, std::nullopt, "chapter", stage, -1);
}

std::string FlurryTools::LevelEvent(int level) { return "level_" + std::to_string(level); }

std::string FlurryTools::UnlockByDiamondsEvent(int itemId) {
    // Diamond unlocks number from itemId - 1 and video unlocks from itemId + 2, so the same item
    // yields two names three apart.
    return "Unlock bomb_0" + std::to_string(itemId - 1);
}

std::string FlurryTools::UnlockByVideosEvent(int itemId) {
    return "Unlock bomb_0" + std::to_string(itemId + 2);
}

std::string FlurryTools::UpgradeEvent(int itemId) {
    // The number is padded to at least two digits: item 3 gives "Unlock bomb_09", item 4 gives
    // "Unlock bomb_10".
    return fmt::format("Unlock bomb_{:02}", itemId + 6);
}

std::string FlurryTools::PageShowMirror(const std::string& placement) {
    return Mirror(placement, "_nm");
}

std::string FlurryTools::ShowClickMirror(const std::string& placement) {
    return Mirror(placement, "_ck");
}

std::string FlurryTools::ContentShowMirror(const std::string& placement) {
    return Mirror(placement, "_py");
}

std::string FlurryTools::RewardedMirror(const std::string& placement) {
    return Mirror(placement, "_ov");
}

}  // namespace Script::Utils

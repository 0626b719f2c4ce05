#pragma once
// The game's analytics vocabulary: plain named events with at most one integer parameter,
// advertisement funnel reports per placement, and level (quest) reports, all sent through the
// publisher SDK facade. Nothing is stored or queued; every call goes straight through. Main
// thread.
//
// FlurryLogEvent guards its SDK calls: a failure is written to the error log and the game goes
// on. The other reports call the SDK unguarded.
#include <string>

namespace Script::Utils {

class FlurryTools {
  public:
    static constexpr const char* OPEN_APP = "Open_App";
    static constexpr const char* Number_of_General_Administration =
        "Number_of_General_Administration";
    static constexpr const char* EVENT_ID_REWARDED_VEDIO = "PLAY_REWARDED_VIDEO";
    static constexpr const char* PLAY_REWARDED_VIDEO_ov = "PLAY_REWARDED_VIDEO_ov";
    static constexpr const char* HOME_key_exit_interrupts_incentive_video =
        "HOME_key_exit_interrupts_incentive_video";
    static constexpr const char* EVENT_ID_INTERSTITIAL = "PLAY_INTERSTITIAL_AD";
    static constexpr const char* PLAY_INTERSTITIAL_AD_ov = "PLAY_INTERSTITIAL_AD_ov";

    // Advertisement placements. CHAPTEREND is the interstitial one; the others pay a reward.
    static constexpr const char* ITEMUNLOCK = "ITEMUNLOCK";
    static constexpr const char* ITEMUPGRADE = "ITEMUPGRADE";
    static constexpr const char* ITEMUPGRADE2 = "ITEMUPGRADE2";
    static constexpr const char* RESURRECTION = "RESURRECTION";
    static constexpr const char* CHAPTEREND = "CHAPTEREND";
    static constexpr const char* CHESTBOX = "CHESTBOX";
    static constexpr const char* DOUBLE_REWARD = "DOUBLE_REWARD";
    static constexpr const char* OFFLINE_REWARD = "OFFLINE_REWARD";

    // The other named events the game sends through FlurryLogEvent.
    static constexpr const char* Fail_num = "Fail_num";
    static constexpr const char* Diamond_num = "Diamond_num";
    static constexpr const char* Diamond_cost = "Diamond_cost";
    static constexpr const char* Diamond_resurrection = "Diamond_resurrection";
    static constexpr const char* Use_skill = "Use skill";
    static constexpr const char* PLAY_BOX_bg = "PLAY_BOX_bg";
    static constexpr const char* PLAY_ITEMS_sh = "PLAY_ITEMS_sh";
    // Granted rewards, one per kind of rewarded video.
    static constexpr const char* PLAY_RESURRECTION_ov = "PLAY_RESURRECTION_ov";
    static constexpr const char* PLAY_ITEMS_ov = "PLAY_ITEMS_ov";
    static constexpr const char* PLAY_MAIN_ov = "PLAY_MAIN_ov";
    static constexpr const char* PLAY_MAIN_ov2 = "PLAY_MAIN_ov2";
    static constexpr const char* CHESTBOX_ov = "CHESTBOX_ov";
    static constexpr const char* DOUBLE_REWARD_ov = "DOUBLE_REWARD_ov";
    static constexpr const char* OFFLINE_REWARD_ov = "OFFLINE_REWARD_ov";
    // Parameter keys.
    static constexpr const char* KEY_chapter = "chapter";
    static constexpr const char* KEY_get = "get";
    static constexpr const char* KEY_cost = "cost";

    static FlurryTools& Instance();

    void FlurryLogEvent(const std::string& eventName);
    // An empty key sends the event without a parameter.
    void FlurryLogEvent(const std::string& eventName, const std::string& key, int value);
    void DC_OPEN_APP();

    void AdvPageShow(const std::string& _key, bool isReady, bool isInter);
    void AdvShowClick(const std::string& _key, bool isInter);
    void AdvContentShow(const std::string& _key, bool isInter);
    void AdvContentClick(const std::string& _key, bool isInter);
    void AdvRewarded(const std::string& _key);
    void AdvClose(const std::string& _key, bool isInter);

    void BattleStart(int chapter);
    void BattleWin(int chapter);
    void BattleLose(int chapter, int stage);

    // Names built from numbers: "level_12"; "Unlock bomb_03" for item 4 unlocked with diamonds,
    // "Unlock bomb_06" for item 4 unlocked by videos; "Unlock bomb_18" for an upgrade of item 12.
    static std::string LevelEvent(int level);
    static std::string UnlockByDiamondsEvent(int itemId);
    static std::string UnlockByVideosEvent(int itemId);
    static std::string UpgradeEvent(int itemId);

    // The mirror events of a placement; "" for the placements that have none.
    static std::string PageShowMirror(const std::string& placement);
    static std::string ShowClickMirror(const std::string& placement);
    static std::string ContentShowMirror(const std::string& placement);
    static std::string RewardedMirror(const std::string& placement);

  private:
    FlurryTools() = default;
    void SendMirror(const std::string& eventName);
};

}  // namespace Script::Utils

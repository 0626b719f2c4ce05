#pragma once
// The panel of a won level: time, three-star target and stars, and the reward wheel that
// multiplies the level's diamonds after a rewarded video.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/REWARD_TYPE.h"

class FinishPanel : public engine::ComponentOf<FinishPanel> {
  public:
    engine::Ref<engine::CanvasGroup> panelGroup;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> bestTimeText;
    engine::Ref<engine::Transform> starParent;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Transform> adsButton;
    engine::Ref<engine::Transform> turntableParent;
    engine::Ref<engine::Transform> turnTableEffect;
    int randomRewardId = -1;
    bool canTurnTable = true;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetValue(int _level, int _oldStar, int _curTime, int _oldMinTime);
    void OnWatchAdsCallback();
    // The wheel's video closed before its end: Spin works again and the player is told.
    void OnVideoNotFinished(Script::Utils::REWARD_TYPE type);
    void OnTurnConfirmDown();
    void OnTurnConfirmUp();
    void OnTurnConfirmClick();
    bool OnAdsClick();
    void Quit();
    void OnConfirmClick();
    void OnRefreshDiamond();

    // Level reward base B of a won level (the wheel pays B x multiplier).
    static int RewardBase(int level);
    // Number of towers the battle plays for a level (chapter L up to 300, then 50 + (L - 300)
    // mod 250); 0 when the configuration has none.
    static int TowerCount(int level);
    // A spin draws a whole number from kDrawFirst to kDrawLast, each as likely.
    static constexpr int kDrawFirst = 1;
    static constexpr int kDrawLast = 100;
    // One spin's draw from the game's random source.
    static int Draw();
    // The sector a draw r in 1..100 lands on: the first id whose running sum of chances is
    // above r, else sector 2.
    static int SectorOfDraw(int r);
    // The chance of each sector (index id - 1), counted over every draw a spin can make: what
    // the wheel really pays, r = 100 falling to sector 2 included.
    static std::vector<double> SectorOdds();

  private:
    void SetTurnTable();
    void OnTurnTableOver();
    void OnRewardVideoState(bool ready);
    void ShowStarLater(int index);
    void WriteSectors(int reward);

    engine::Sequence sequence;
    engine::Ref<engine::Transform> btnTop;
    engine::Ref<engine::GameObject> btnDisable;
    int shownLevel_ = 0;
};

#pragma once
// What the bot does in the weapon panels before a battle, the way a player does: it opens each
// panel the home screen offers (guns, armed drones, bombing drones), buys a locked item whose
// price is not shown in red (the diamonds are enough), watches a rewarded video towards the next
// unlock while `maxVideos` allows and a video is ready, equips the owned item with the highest
// attack shown, and closes the panel. It reads only the rows on screen and clicks through the
// pointer routing, one action a frame.
#include <string>

namespace gapshot::bot {

class WeaponShopper {
  public:
    explicit WeaponShopper(int maxVideos) : videosLeft_(maxVideos) {}

    // One frame; false once every panel has been visited (or a click did not answer).
    bool BeforeFrame(float dt);

    int bought() const { return bought_; }
    int videos() const { return videos_; }
    int equipped() const { return equipped_; }

  private:
    bool OpenNext();
    bool ActInPanel(float dt);
    bool BuyAffordable();
    bool WatchTowardsUnlock(float dt);
    bool EquipBest();

    int panel_ = -1;  // the type's button being visited, 0..2
    bool inPanel_ = false;
    bool done_ = false;
    int videosLeft_;
    float waiting_ = -1;   // seconds waited for a video's reward, -1 when none
    float closing_ = 0;    // seconds spent trying to close the panel
    float readyWait_ = 0;  // seconds waited for a video to load
    std::string counterBefore_;
    std::string waitingRow_;
    int bought_ = 0;
    int videos_ = 0;
    int equipped_ = 0;
};

}  // namespace gapshot::bot

#pragma once
// The settings panel of the home screen: sound and vibration switches and, for players in
// Europe, the personalised-advertising switch, the two documents and clearing the stored
// preferences. The switches change the player record; closing the panel saves it.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/User.h"

class SettingPannel : public engine::ComponentOf<SettingPannel> {
  public:
    engine::Ref<engine::Button> sound;    // its first child: the mark shown while sound is off
    engine::Ref<engine::Button> vibrate;  // its first child: the mark shown while vibration is off
    engine::Ref<engine::Button> switchBtn;
    engine::Ref<engine::GameObject> europPanel;
    engine::Ref<engine::GameObject> alertPanel;
    Script::Data::User* userData = nullptr;

    void Start() override;

    void closeSelf();
    void OnSound();
    void OnShock();
    void switchAdOpen();
    void onUserAgreement();
    void onPrivacyBtn();
    void startClear();
    void avoidClear();
    void onClearData();

  private:
    void DrawMarks();
    void DrawAdSwitch();
};

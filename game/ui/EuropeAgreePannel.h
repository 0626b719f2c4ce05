#pragma once
// The consent panel ("europeAgree" of the start scene): personalised advertising is agreed to
// here or the game ends. Agreeing hands start-up back to the GameStarter on "Canvas".
#include "engine/core/Component.h"

class EuropeAgreePannel : public engine::ComponentOf<EuropeAgreePannel> {
  public:
    void Start() override;

    void onAgreeBtn();
    void onCloseBtn();
    void onUserAgreement();
    void onPrivacyBtn();

  private:
    void Wire(const char* buttonName, void (EuropeAgreePannel::*handler)());
};

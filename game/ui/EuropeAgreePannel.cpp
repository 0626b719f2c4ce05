/*
 * Runs the consent panel: it binds four buttons by name and turns the answer into consent
 * settings. Agreeing lets start-up go on through GameStarter and removes the panel; closing passes
 * on a refusal and quits the game. The two link buttons open the documents and leave the consent
 * unchanged.
 */
#include "game/ui/EuropeAgreePannel.h"

#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/battle/GameStarter.h"
#include "game/publisher/TarnwickSDK.h"
#include "game/ui/DocumentLinks.h"
#include "plugins/ads/IronSource.h"

namespace {

// The first object named `name` below `root`, depth first.
engine::Transform* FindBelow(engine::Transform* root, std::string_view name) {
    // root itself is not tested. A child's whole subtree is searched before its next sibling, so a
    // nested match wins over a later one at a higher level.
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void EuropeAgreePannel::Start() {
    Wire("StartBtn", &EuropeAgreePannel::onAgreeBtn);
    Wire("closeBtn", &EuropeAgreePannel::onCloseBtn);
    Wire("uabtn", &EuropeAgreePannel::onUserAgreement);
    Wire("ppbtn", &EuropeAgreePannel::onPrivacyBtn);
    TarnwickSDK::LogGdprPageShow();
}

void EuropeAgreePannel::Wire(const char* buttonName, void (EuropeAgreePannel::*handler)()) {
    engine::Transform* t = FindBelow(transform(), buttonName);
    engine::Button* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    // A missing button is logged and skipped, so the other buttons are still bound.
    if (!button) {
        engine::Debug::LogError(std::string("EuropeAgreePannel: no button \"") + buttonName + "\"");
        return;
    }
    button->onClick.AddListener(engine::Ref<engine::Object>(this),
                                [this, handler] { (this->*handler)(); });
}

void EuropeAgreePannel::onAgreeBtn() {
    TarnwickSDK::LogGdprAgree();
    // The answer is set before sdkInit() is called, so start-up resumes with it already given.
    TarnwickSDK::SetPersonalizedAdAgree(true);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    GameStarter* starter = canvas ? canvas->GetComponent<GameStarter>() : nullptr;
    if (starter)
        starter->sdkInit();
    else
        engine::Debug::LogError("EuropeAgreePannel: no GameStarter on \"Canvas\" to resume");
    engine::Destroy(gameObject());
}

void EuropeAgreePannel::onCloseBtn() {
    TarnwickSDK::LogGdprDisagree();
    plugins::ads::IronSource::Agent().setConsent(false);
    TarnwickSDK::SetPersonalizedAdAgree(false);
    // Quitting comes last, after the refusal has been logged and handed to both consent settings.
    engine::Application::Quit();
}

void EuropeAgreePannel::onUserAgreement() { DocumentLinks::OpenUserAgreement(); }

void EuropeAgreePannel::onPrivacyBtn() { DocumentLinks::OpenPrivacyPolicy(); }

/*
 * Runs the settings panel: sound and vibration switches, consent to personalised ads, document
 * links and the clearing of stored data. Start finds the parts, wires the buttons and draws the
 * first state; later taps change a value and redraw from it. Sound and vibration are edited
 * directly in the shared user record, and closeSelf passes them on through UpdateUser. Ad consent
 * goes through TarnwickSDK instead, and clearing needs a second tap on the alert before it quits
 * the game.
 */
#include "game/ui/SettingPannel.h"

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/framework/PanelParts.h"
#include "game/publisher/TarnwickSDK.h"
#include "game/ui/DocumentLinks.h"
#include "game/ui/OffLinePanel.h"

namespace {

// The first child serves as the "off" mark, so it must stay first in the button's hierarchy. A
// missing button or one without children is ignored.
void ShowFirstChild(engine::Button* button, bool shown) {
    if (button && button->transform()->childCount() > 0)
        button->transform()->GetChild(0)->gameObject()->SetActive(shown);
}

}  // namespace

void SettingPannel::Start() {
    sound = PanelParts::Part<engine::Button>(this, "muteBtn");
    vibrate = PanelParts::Part<engine::Button>(this, "shockBtn");
    switchBtn = PanelParts::Part<engine::Button>(this, "europPan/adOpenBtn");
    europPanel = PanelParts::Child(this, "europPan");
    alertPanel = PanelParts::Child(this, "europPan/alertPa");
    // Takes a member function pointer, so every button shares one wiring form; the lambda calls
    // the chosen handler on this panel.
    auto wire = [this](engine::Button* button, void (SettingPannel::*handler)()) {
        PanelParts::OnClick(button, this, [this, handler] { (this->*handler)(); });
    };
    wire(PanelParts::Part<engine::Button>(this, "CloseBtn"), &SettingPannel::closeSelf);
    wire(sound.get(), &SettingPannel::OnSound);
    wire(vibrate.get(), &SettingPannel::OnShock);
    wire(switchBtn.get(), &SettingPannel::switchAdOpen);
    wire(PanelParts::Part<engine::Button>(this, "europPan/uaBtn"), &SettingPannel::onUserAgreement);
    wire(PanelParts::Part<engine::Button>(this, "europPan/pcpBtn"), &SettingPannel::onPrivacyBtn);
    wire(PanelParts::Part<engine::Button>(this, "europPan/clearBtn"), &SettingPannel::startClear);
    wire(PanelParts::Part<engine::Button>(this, "europPan/alertPa/trueClear"),
         &SettingPannel::onClearData);
    wire(PanelParts::Part<engine::Button>(this, "europPan/alertPa/noClear"),
         &SettingPannel::avoidClear);
    // Points into the DataManager's own record, so a toggle is visible to its other readers at
    // once. It must be set before DrawMarks, which does nothing while it is null.
    userData = &Script::Data::DataManager::Instance().User();
    DrawMarks();
    // The consent, document and clearing buttons all sit under europPan, so hiding it takes them
    // away together. The alert starts hidden until startClear shows it.
    PanelParts::SetShown(europPanel.get(), TarnwickSDK::IsEurope());
    PanelParts::SetShown(alertPanel.get(), false);
    DrawAdSwitch();
}

void SettingPannel::DrawMarks() {
    if (!userData) return;
    ShowFirstChild(vibrate.get(), userData->shakeOn <= 0);
    ShowFirstChild(sound.get(), userData->soundOn <= 0);
}

void SettingPannel::DrawAdSwitch() {
    engine::Button* button = switchBtn.get();
    if (!button) return;
    // Read back from the SDK on every draw, so the switch shows the consent actually held there.
    const bool on = TarnwickSDK::IsPersonalizedAdAgree();
    if (auto* text = button->gameObject()->GetComponentInChildren<engine::Text>(true)) {
        text->text = on ? "on" : "off";
        text->alignment = on ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
    }
    if (auto* face = button->gameObject()->GetComponent<engine::Image>())
        if (auto* look = PanelParts::Part<engine::Image>(button, on ? "onimg" : "offimg"))
            face->sprite = look->sprite;
}

void SettingPannel::OnSound() {
    if (!userData) return;
    // Zero or below counts as off, matching DrawMarks: 0 and -1 both become 1, and 1 becomes 0.
    userData->soundOn = userData->soundOn <= 0 ? 1 : 0;
    DrawMarks();
}

void SettingPannel::OnShock() {
    if (!userData) return;
    if (userData->shakeOn <= 0) {
        // The setting is turned on before the sample, and switching off gives no vibration.
        userData->shakeOn = 1;
        engine::Application::Vibrate();  // a sample of what it feels like
    } else {
        userData->shakeOn = 0;
    }
    DrawMarks();
}

void SettingPannel::switchAdOpen() {
    TarnwickSDK::SetPersonalizedAdAgree(!TarnwickSDK::IsPersonalizedAdAgree());
    DrawAdSwitch();
}

void SettingPannel::closeSelf() {
    // Neither toggle handler calls UpdateUser, so this is where their changes are handed over,
    // once for the whole visit.
    Script::Data::DataManager::Instance().UpdateUser();
    gameObject()->SetActive(false);
}

void SettingPannel::onUserAgreement() { DocumentLinks::OpenUserAgreement(); }

void SettingPannel::onPrivacyBtn() { DocumentLinks::OpenPrivacyPolicy(); }

void SettingPannel::startClear() { PanelParts::SetShown(alertPanel.get(), true); }

void SettingPannel::avoidClear() { PanelParts::SetShown(alertPanel.get(), false); }

// Runs from the alert's confirming button. The emptied preferences are saved before Quit, so the
// wipe does not wait for a later write. UpdateUser is not called on this path, unlike in
// closeSelf.
void SettingPannel::onClearData() {
    TarnwickSDK::SetPersonalizedAdAgree(false);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    // The game closes next; the time of leaving must not come back into the emptied
    // preferences, or the next start would pay an offline reward.
    OffLinePanel::ForgetLeaving();
    engine::Application::Quit();
}

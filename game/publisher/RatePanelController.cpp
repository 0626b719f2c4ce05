/*
 * Runs the rating prompt from creation to destruction. ShowPanel stores the caller's callbacks and
 * instantiates the template; Awake fills in settings and pictures, and Start checks the
 * configuration, wires the controls and begins the opening slide. All movement goes through one
 * slide record that SlideTo replaces and FixedUpdate advances, and a slide's continuation swaps
 * the faces or destroys the panel. Once closing_ is set, the button and text handlers do nothing,
 * so the closing slide can finish.
 */
#include "game/publisher/RatePanelController.h"

#include <cmath>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScreenKeyboard.h"
#include "game/publisher/FeedbackParamUtil.h"
#include "game/publisher/ImageLoad.h"
#include "game/publisher/StoreLinks.h"

namespace {

// What lives beside the panel: whether one is open and the caller's callbacks.
struct ShowState {
    bool _isShowing = false;
    RatePanelController::Callback _onLikeButtonClicked;
    RatePanelController::Callback _onDislikeButtonClicked;
    RatePanelController::SendCallback _onSendButtonClicked;
    RatePanelController::CloseCallback _onPanelClose;
};

// Kept outside the component because ShowPanel has to consult it before any panel exists.
ShowState& Shown() { return engine::StateResetWithEngine<ShowState>(); }

// These are added to the keyboard's height to give the lifted y. With a keyboard 500 high, the
// suggestion field lifts the panel to 1170 and the email field to 1300.
constexpr float kSuggestionLift = 670;
constexpr float kEmailLift = 800;

engine::AndroidJavaObject ViewIntent(const std::string& link) {
    auto uri = engine::AndroidJavaClass("android.net.Uri")
                   .CallStatic<engine::AndroidJavaObject>("parse", link);
    return engine::AndroidJavaObject("android.content.Intent", "android.intent.action.VIEW", uri);
}

}  // namespace

void RatePanelController::ShowPanel(Callback onLike, Callback onDislike, SendCallback onSend,
                                    CloseCallback onClose) {
    ShowState& s = Shown();
    if (s._isShowing) return;
    auto prefab = engine::Resources::Load<engine::GameObject>(kPrefab);
    if (!prefab) {
        // Without its template no panel can ever exist: do not block the next call.
        engine::Debug::LogError(std::string("RatePanelController: no panel \"") + kPrefab + "\"");
        return;
    }
    // Flag and callbacks are in place before Instantiate, so whatever the new panel runs while
    // being created already finds them.
    s._isShowing = true;
    s._onLikeButtonClicked = std::move(onLike);
    s._onDislikeButtonClicked = std::move(onDislike);
    s._onSendButtonClicked = std::move(onSend);
    s._onPanelClose = std::move(onClose);
    engine::GameObject* panel = engine::Instantiate(prefab.get());
    // Known by its resource's name, so scenarios and tests find "RateCanvas/...".
    panel->setName(prefab->name());
    panel->SetActive(true);
}

bool RatePanelController::isShowing() { return Shown()._isShowing; }

void RatePanelController::Awake() {
    // The template's value wins, then the build setting, then 0; a product ID that ends up as 0
    // makes Start stop with an error.
    if (productID < 0) productID = engine::Settings::GetInt("feedback.productID", 0);
    if (PostUrlType < 0)
        PostUrlType =
            engine::Settings::GetInt("feedback.urlType", static_cast<int>(UrlType::Release));
    if (font)
        for (engine::Text* t : gameObject()->GetComponentsInChildren<engine::Text>(true))
            t->font = font;
    a::ImageLoad::Apply(*this);
}

// Each early return leaves ready_ false, with no button wired and no slide started, and Update
// then does nothing.
void RatePanelController::Start() {
    // 1. The upload address: a release build only ever talks to the release service.
    UrlType type = UrlType::Test;
    if (engine::Application::isDebugBuild()) {
        // In a debug build, a value outside 0 to 2, such as 5, keeps the Test default.
        if (PostUrlType >= 0 && PostUrlType <= 2) type = static_cast<UrlType>(PostUrlType);
    } else if (PostUrlType != static_cast<int>(UrlType::Release)) {
        engine::Debug::LogError("请选择Release版本的URL");
        return;
    } else {
        type = UrlType::Release;
    }
    _url = FeedbackUploadUrl(type);
    // 2. The slide covers the panel's height in a quarter of a second.
    engine::RectTransform* panel = BackgroundPanel.get();
    if (!panel) {
        engine::Debug::LogError("RatePanelController: no BackgroundPanel");
        return;
    }
    _backgroundPanelHeight = panel->rect().height;
    // Units per second. A height of 800 gives 3200, so a fixed step of 0.02 s moves the panel 64
    // units and the full slide takes 13 steps, the last one cut short.
    _moveSpeed = 4 * _backgroundPanelHeight;
    // 3.
    if (productID <= 0) {
        engine::Debug::LogError("请填写ProductID");
        return;
    }
    // 4.
    engine::TouchScreenKeyboard::setHideInput(true);
    _currentType = RatePanelType::RatePanel;
    const engine::Ref<engine::Object> self(this);
    auto wire = [&](engine::Button* b, void (RatePanelController::*fn)()) {
        if (b) b->onClick.AddListener(self, [this, fn] { (this->*fn)(); });
    };
    wire(CloseButton.get(), &RatePanelController::OnCloseButtonClicked);
    wire(LikeButton.get(), &RatePanelController::OnLikeButtonClicked);
    wire(DisLikeButton.get(), &RatePanelController::OnDislikeButtonClicked);
    wire(SendButton.get(), &RatePanelController::OnSendButtonClicked);
    for (engine::InputField* f : {SuggestionText.get(), EmailText.get()})
        if (f) f->onEndEdit.AddListener(self, [this](const std::string& t) { OnEndEdit(t); });
    if (auto* g = Suggestion.get()) g->SetActive(false);
    if (auto* g = RatePanel.get()) g->SetActive(true);
    ready_ = true;
    // Starts one panel height below the resting position, which is y = 0.
    SlideTo(-_backgroundPanelHeight, 0);
}

void RatePanelController::Update() {
    if (!ready_ || closing_) return;
    const bool keyboard = engine::TouchScreenKeyboard::visible();
    const float area = engine::TouchScreenKeyboard::area().height;
    engine::InputField* suggestion = SuggestionText.get();
    engine::InputField* email = EmailText.get();
    // The flag allows one lift per edit; without it, each frame with the keyboard up would start
    // another coroutine. OnEndEdit lowers it again.
    if (suggestion && suggestion->isFocused() && keyboard && !_suggestionMovePanelUp) {
        _suggestionMovePanelUp = true;
        // Started by name so that OnEndEdit and Close can stop it while it is still waiting.
        StartCoroutine("MoveUpToInput", MoveUpToInput(area + kSuggestionLift));
    } else if (email && email->isFocused() && keyboard && !_emailMovePanelUp) {
        _emailMovePanelUp = true;
        StartCoroutine("MoveUpToInput", MoveUpToInput(area + kEmailLift));
    }
}

void RatePanelController::FixedUpdate() {
    engine::RectTransform* panel = BackgroundPanel.get();
    if (!slide_.active || !panel) return;
    engine::Vec2 p = panel->anchoredPosition();
    const float step = _moveSpeed * engine::Time::fixedDeltaTime();
    const float dir = slide_.to > p.y ? 1.0f : -1.0f;
    const float next = p.y + dir * step;
    // A step that would pass the target lands on it: from -10 towards 0 with a step of 64, next is
    // 54 and y becomes 0. A slide that starts at its target also ends here, on its first step. The
    // step <= 0 test finishes a slide that has no speed, which would otherwise never arrive and
    // never run its continuation.
    if ((dir > 0 && next >= slide_.to) || (dir < 0 && next <= slide_.to) || step <= 0) {
        p.y = slide_.to;
        panel->setAnchoredPosition(p);
        slide_.active = false;
        // The continuation is moved out, and active cleared, before the call because it may itself
        // call SlideTo, as the change to the feedback form does. Clearing afterwards would cancel
        // that new slide.
        if (auto then = std::move(slide_.then)) then();
        return;
    }
    p.y = next;
    panel->setAnchoredPosition(p);
}

void RatePanelController::SlideTo(float from, float to, std::function<void()> then) {
    if (engine::RectTransform* panel = BackgroundPanel.get()) {
        engine::Vec2 p = panel->anchoredPosition();
        p.y = from;
        panel->setAnchoredPosition(p);
    }
    // Overwrites any slide under way; the continuation of the old one is dropped without being
    // run.
    slide_ = {true, to, std::move(then)};
}

engine::Routine RatePanelController::MoveUpToInput(float target) {
    co_await engine::WaitForSeconds{0.5f};
    // Checked after the wait, since a lift begun now would replace the closing slide and with it
    // the continuation that destroys the panel.
    if (!closing_) SlideTo(0, target);
}

void RatePanelController::OnEndEdit(const std::string&) {
    // Resetting slide_ during closing would throw away the step that destroys the panel, leaving
    // it on screen for good.
    if (closing_) return;
    StopCoroutine("MoveUpToInput");
    slide_ = {};
    // Editing is over, so the panel jumps straight back to rest instead of sliding.
    if (engine::RectTransform* panel = BackgroundPanel.get()) panel->setAnchoredPosition({0, 0});
    _suggestionMovePanelUp = false;
    _emailMovePanelUp = false;
}

void RatePanelController::OnCloseButtonClicked() {
    if (closing_) return;
    // The callback learns which face was showing, and it runs before the closing slide starts.
    if (auto& cb = Shown()._onPanelClose) cb(_currentType);
    Close();
}

void RatePanelController::OnLikeButtonClicked() {
    if (closing_) return;
    if (auto& cb = Shown()._onLikeButtonClicked) cb();
    // A failed launch is caught and logged inside OpenGoogelePlay, so a Java exception there does
    // not keep the panel from closing.
    OpenGoogelePlay(StoreLinks::OwnStoreLink());
    Close();
}

void RatePanelController::OnDislikeButtonClicked() {
    if (closing_ || _currentType == RatePanelType::Suggestion) return;
    if (auto& cb = Shown()._onDislikeButtonClicked) cb();
    // Set before the slides finish, so a second tap is ignored and a close during the change
    // already reports Suggestion.
    _currentType = RatePanelType::Suggestion;
    const float h = _backgroundPanelHeight;
    // The faces are swapped while the panel is one full height down, and then it rises again: two
    // slides of about a quarter of a second each.
    SlideTo(0, -h, [this, h] {
        if (auto* g = RatePanel.get()) g->SetActive(false);
        if (auto* g = Suggestion.get()) g->SetActive(true);
        SlideTo(-h, 0);
    });
}

void RatePanelController::OnSendButtonClicked() {
    // uploading_ stops a second tap from posting the same text twice while an answer is awaited.
    if (closing_ || uploading_) return;
    engine::InputField* suggestion = SuggestionText.get();
    const std::string content = suggestion ? suggestion->text() : "";
    // Sending nothing counts as leaving: the panel closes without a request, and neither the send
    // nor the close callback is called.
    if (content.empty()) {
        Close();
        return;
    }
    const std::string email = EmailText ? EmailText->text() : "";
    std::optional<std::string> commonCode;
    try {
        commonCode = FeedbackParamUtil::Instance().GetCommonCode(productID);
    } catch (const engine::AndroidJavaException& e) {
        // No client id: nothing is sent and the panel stays open.
        engine::Debug::LogError(std::string("RatePanelController: ") + e.what());
        return;
    }
    if (!commonCode) return;  // never sent in the clear; the reason is logged
    engine::net::WebForm form;
    form.AddField("feedback_id", "0");
    if (!email.empty()) form.AddField("email", email);
    // Sent even when the address is empty, unlike "email", which is left out in that case.
    form.AddField("contact_way", email);
    form.AddField("content", content);
    form.AddField("common_code", *commonCode);
    // Seconds to the device's local date and time, as the service has always been sent.
    const int64_t local = engine::Clock::NowMs() / 1000 + engine::Clock::LocalOffsetSeconds();
    // For a device one hour ahead of UTC, 1700000000 is sent as 1700003600.
    form.AddField("request_time", std::to_string(local));
    engine::Debug::Log("url:" + _url);
    uploading_ = true;
    StartCoroutine("Upload", Upload(_url, std::move(form)));
    // Called once the upload has been started, so it tells the caller what was submitted, not that
    // the service accepted it.
    if (auto& cb = Shown()._onSendButtonClicked) cb(content);
}

// Both parameters are taken by value because the coroutine outlives the handler that starts it;
// references would dangle after the first suspension. A failed request closes the panel, and so
// does any readable answer, whatever its error code.
engine::Routine RatePanelController::Upload(std::string url, engine::net::WebForm form) {
    auto request = engine::net::WebRequest::Post(url, form);
    co_await request->SendWebRequest();
    if (request->result() != engine::net::WebResult::Success) {
        engine::Debug::LogError(request->error());
        Close();
        co_return;
    }
    FeedbackResult result;
    if (!FeedbackResult::FromJson(request->text(), result)) {
        // The player can still close the panel.
        engine::Debug::LogError("RatePanelController: unreadable answer from " + url);
        // Lowering the flag also lets the player press Send again.
        uploading_ = false;
        co_return;
    }
    if (result.error_code == "0")
        engine::Debug::Log("反馈成功");
    else
        engine::Debug::Log(result.error_msg);
    Close();
}

void RatePanelController::Close() {
    if (closing_) return;
    // Set first, so that from here on neither the handlers nor Update can start a competing slide.
    closing_ = true;
    StopCoroutine("MoveUpToInput");
    // Starts from wherever the panel is, so closing a lifted one takes longer: from y = 1300 with
    // a height of 800 it covers 2100 units at 3200 per second, about 0.66 s.
    const float y = BackgroundPanel ? BackgroundPanel->anchoredPosition().y : 0;
    SlideTo(y, -_backgroundPanelHeight, [this] { engine::Destroy(gameObject()); });
}

// Resetting the whole record also releases the caller's callbacks and whatever they captured.
void RatePanelController::OnDestroy() {
    // Cleared only when the panel is gone, so no second one can open while it exists.
    Shown() = ShowState{};
}

void RatePanelController::OpenGoogelePlay(const std::string& link) {
    if (!StoreLinks::IsOpenable(link)) {
        engine::Debug::LogWarning("RatePanelController: not opening \"" + link + "\"");
        return;
    }
    try {
        auto activity = engine::AndroidJavaClass(engine::kAndroidPlayerClass)
                            .GetStatic<engine::AndroidJavaObject>("currentActivity");
        auto intent = ViewIntent(link);
        // Limits the match to activities that declare themselves willing to be opened from a
        // browser link.
        intent.Call<engine::AndroidJavaObject>("addCategory", "android.intent.category.BROWSABLE");
        auto pm = activity.Call<engine::AndroidJavaObject>("getPackageManager");
        // A null result means no installed app takes the link, and starting it would throw; the
        // web form of the link is started instead.
        if (!intent.Call<engine::AndroidJavaObject>("resolveActivity", pm).isNull()) {
            activity.Call("startActivity", intent);
            return;
        }
        activity.Call("startActivity", ViewIntent(StoreLinks::ToWebLink(link)));
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogError(std::string("RatePanelController: ") + e.what());
    }
}

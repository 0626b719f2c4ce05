#pragma once
// The rating prompt (the prefab "prefabs/ui/RateCanvas"): a panel that slides up with a close
// button and two faces. Like opens the game's store page; dislike turns the panel into a
// feedback form whose Send posts the text, with the enciphered device parameters, to the
// feedback service and closes. One panel at a time: ShowPanel does nothing while one exists.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/WebForm.h"
#include "engine/routine/Routine.h"
#include "game/publisher/RatePanelTypes.h"

namespace engine {
class Button;
class Font;
class GameObject;
class InputField;
class RectTransform;
}  // namespace engine

class RatePanelController : public engine::ComponentOf<RatePanelController> {
  public:
    static constexpr const char* kPrefab = "prefabs/ui/RateCanvas";
    using Callback = std::function<void()>;
    using SendCallback = std::function<void(const std::string&)>;
    using CloseCallback = std::function<void(RatePanelType)>;

    static void ShowPanel(Callback onLikeButtonClicked = {}, Callback onDislikeButtonClicked = {},
                          SendCallback onSendButtonClicked = {}, CloseCallback onPanelClose = {});
    static bool isShowing();
    // Opens the store page for `link` (a "market://details?id=" link), or its web page when no
    // app takes the store link. Only http, https and market links are opened.
    static void OpenGoogelePlay(const std::string& link);

    // Settings of the template. productID and PostUrlType default to the build settings
    // "feedback.productID" and "feedback.urlType" when the template leaves them at -1.
    int productID = -1;
    int PostUrlType = -1;
    std::shared_ptr<engine::Font> font;
    engine::Ref<engine::GameObject> RatePanel;
    engine::Ref<engine::GameObject> Suggestion;
    engine::Ref<engine::InputField> SuggestionText;
    engine::Ref<engine::InputField> EmailText;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Button> LikeButton;
    engine::Ref<engine::Button> DisLikeButton;
    engine::Ref<engine::Button> SendButton;
    engine::Ref<engine::RectTransform> BackgroundPanel;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void OnCloseButtonClicked();
    void OnLikeButtonClicked();
    void OnDislikeButtonClicked();
    void OnSendButtonClicked();
    void OnEndEdit(const std::string&);

    RatePanelType currentType() const { return _currentType; }
    const std::string& uploadUrl() const { return _url; }
    // Whether the first frame found everything (an inert panel never is).
    bool ready() const { return ready_; }
    // Whether a slide is under way.
    bool sliding() const { return slide_.active; }

  private:
    // A slide of the panel's anchored y to `to`, one step per fixed step, then `then`.
    void SlideTo(float from, float to, std::function<void()> then = {});
    void Close();
    engine::Routine MoveUpToInput(float target);
    engine::Routine Upload(std::string url, engine::net::WebForm form);

    RatePanelType _currentType = RatePanelType::RatePanel;
    std::string _url;
    float _backgroundPanelHeight = 0;
    float _moveSpeed = 0;
    bool _suggestionMovePanelUp = false;
    bool _emailMovePanelUp = false;
    bool ready_ = false;  // the first frame found everything it needs
    bool closing_ = false;
    bool uploading_ = false;
    struct Slide {
        bool active = false;
        float to = 0;
        std::function<void()> then;
    } slide_;
};

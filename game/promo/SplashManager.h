#pragma once
// The promotion splash of the start scene: a full-screen picture of one of the publisher's other
// games, shown for a few seconds before the game scene under the rules of the recommendation
// library ("org.tarnworks.recommend.cloudv5.SplashCloudControl": on/off, interval, daily cap,
// stay time, pictures, click link). Its pictures are downloaded into the data folder as
// "splash.png" and "button.png" and shown only when their MD5 matches the library's.
//
// The start scene carries the splash only when the setting "promo.splash" is true (it is off for
// the desktop build): ShowIfCarried, called by the start-up where it would open the game scene,
// then puts the splash in and the splash moves on to the game scene itself.
#include <memory>
#include <string>

#include "engine/android/AndroidJavaClass.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace GameCenter {

class SplashManager : public engine::ComponentOf<SplashManager> {
  public:
    static constexpr const char* SplashCloudControlName =
        "org.tarnworks.recommend.cloudv5.SplashCloudControl";
    static constexpr const char* SplashShowTimesKey = "splash_show_times";
    static constexpr const char* SplashLastShowTimeKey = "splash_last_show_time";
    static constexpr const char* GdprKey = "agree_gdpr";
    static constexpr int newUserProtectionNumber = 1;  // days
    static constexpr const char* kSetting = "promo.splash";
    static constexpr const char* kPrefab = "prefabs/ui/PromoSplash";

    engine::Ref<engine::RawImage> SplashImage;
    engine::Ref<engine::RawImage> ButtomImage;
    engine::Ref<engine::Text> CountdownText;
    engine::Ref<engine::Text> sponsoredText;

    // When the setting asks for the splash, puts it into the start scene (under `parent`) and
    // answers true: the splash then opens the game scene. False leaves that to the caller.
    static bool ShowIfCarried(engine::GameObject* parent);

    // The promoted package (asked once per process) and the promotion's analytics label.
    static const std::string& packageName();
    static const std::string& Label();

    void Awake() override;
    void Start() override;

    // Whether the splash stayed (false once it handed over at once).
    bool showing() const { return _showing; }
    int stayTime() const { return _stayTime; }

    void OnSplashClick();
    void OnSkip();

  private:
    bool Decide();
    void HandOver();
    void Activate();
    engine::Routine Countdown();
    void ShowSeconds(int seconds);

    std::shared_ptr<engine::AndroidJavaClass> _splashCloudControl;
    std::string _splashName;
    std::string _buttonName;
    bool _splashImageIsDownloading = false;
    std::shared_ptr<engine::AsyncOperation> _async;
    int _stayTime = 0;
    bool _showing = false;
    bool _done = false;
};

}  // namespace GameCenter

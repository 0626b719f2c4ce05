#pragma once
// The in-game list of recommended games: fetched from the recommendation service each time the
// list shows, one large hot entry first and a scrolling list of rows after it. Rows are created
// once and reused at later openings.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace GameCenter {

class LumoGameCenterListItem;

class LumoGameCenter : public engine::ComponentOf<LumoGameCenter> {
  public:
    static constexpr const char* UrlSuf = "/recommendation/list";
    // The setting that holds GameCenterBaseUrl, the service's base address.
    static constexpr const char* kBaseUrlSetting = "recommend.gameCenterBaseUrl";

    engine::Ref<LumoGameCenterListItem> NewItemInstance;  // the row template
    engine::Ref<LumoGameCenterListItem> HotRecommend;
    engine::Ref<engine::Transform> ListContent;
    engine::Ref<engine::Text> StatusText;
    engine::Ref<engine::GameObject> GameCenterObject;
    engine::Ref<engine::ScrollRect> listView;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The service path of an application identifier: its first part, then every further part of
    // two or more characters with its first letter in upper case ("com.example.my_game" gives
    // "comExampleMyGame").
    static std::string GameId(const std::string& identifier);
    // Rows created so far (they outlive one opening).
    static const std::vector<engine::Ref<LumoGameCenterListItem>>& rows();

  private:
    engine::Routine Fetch(std::string url, std::string clientId);
    void SetStatus(const std::string& text, bool shown);
    std::string loadingText_;  // the status line's text in the template
};

}  // namespace GameCenter

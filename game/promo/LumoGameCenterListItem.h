#pragma once
// One recommended game in the list (or the large hot entry): its picture and description; a tap
// opens its store page.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/promo/JsonGameData.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace GameCenter {

class LumoGameCenterListItem : public engine::ComponentOf<LumoGameCenterListItem> {
  public:
    engine::Ref<engine::RawImage> Icon;  // hidden until its picture arrives
    engine::Ref<engine::Text> Description;
    std::string clickName;
    _game gameData;

    // Shows `game` under the analytics name `click`, fetching the picture at `pictureUrl`.
    void ShowGame(const _game& game, const std::string& click, const std::string& pictureUrl);
    void OnClick();
    void Start() override;

  private:
    engine::Routine LoadPicture(std::string url);
    bool wired_ = false;
};

}  // namespace GameCenter

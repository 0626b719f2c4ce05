/*
 * Fills a row or the hot entry with a game, loads its picture in a routine and reports taps;
 * ShowGame may run again on the same item, so it first clears what the previous game left.
 */
#include "game/promo/LumoGameCenterListItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Picture.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/promo/ClickHelper.h"
#include "game/promo/GameCenterAndroidUtil.h"

namespace GameCenter {

void LumoGameCenterListItem::Start() {
    // A second listener would report and open the link twice for one tap. The flag is set only
    // once a button was found.
    if (wired_) return;
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.AddListener(engine::Ref<engine::Object>(this), [this] { OnClick(); });
        wired_ = true;
    }
}

void LumoGameCenterListItem::ShowGame(const _game& game, const std::string& click,
                                      const std::string& pictureUrl) {
    gameData = game;
    clickName = click;
    if (auto* d = Description.get()) d->text = game.desc;
    if (auto* icon = Icon.get()) icon->gameObject()->SetActive(false);
    // A routine still waiting for the previous game's picture could put it over the new game. With
    // an empty address the icon simply stays hidden.
    StopCoroutine("LoadPicture");
    if (!pictureUrl.empty()) StartCoroutine("LoadPicture", LoadPicture(pictureUrl));
}

engine::Routine LumoGameCenterListItem::LoadPicture(std::string url) {
    auto request = engine::net::WebRequest::Get(url);
    co_await request->SendWebRequest();
    // DecodePicture is also given this string, so the one log line below serves both a failed
    // request and an undecodable picture.
    std::string error = request->error();
    engine::TexturePtr picture;
    if (request->result() == engine::net::WebResult::Success)
        picture = engine::net::DecodePicture(request->text(), &error);
    if (!picture) {
        engine::Debug::Log("LumoGameCenterListItem: picture " + url + ": " + error);
        co_return;
    }
    if (auto* icon = Icon.get()) {
        icon->texture = picture;
        icon->gameObject()->SetActive(true);
    }
}

void LumoGameCenterListItem::OnClick() {
    ClickHelper::LogEvent("gc_10002", gameData.name, gameData.package);
    if (!clickName.empty()) ClickHelper::LogEvent(clickName);
    GameCenterAndroidUtil::OpenUrl(gameData.link);
}

}  // namespace GameCenter

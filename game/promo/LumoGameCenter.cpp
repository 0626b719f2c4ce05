/*
 * Opening the list resets the status line, gets the client id and posts it to an address built
 * from the app's identifier. Fetch waits for the reply, leaves out this app's own game, shows the
 * first game in the highlighted item and the others in rows, which are reused from one opening to
 * the next. A failed request or a bad reply leaves an error text in the status line, and closing
 * hides the rows and the list block again.
 */
#include "game/promo/LumoGameCenter.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/promo/ClickHelper.h"
#include "game/promo/GameCenterAndroidUtil.h"
#include "game/promo/JsonGameData.h"
#include "game/promo/LumoGameCenterListItem.h"

namespace GameCenter {

namespace {

std::vector<engine::Ref<LumoGameCenterListItem>>& Rows() {
    return engine::StateResetWithEngine<std::vector<engine::Ref<LumoGameCenterListItem>>>();
}

}  // namespace

const std::vector<engine::Ref<LumoGameCenterListItem>>& LumoGameCenter::rows() { return Rows(); }

// "com.foo.my_game" becomes "comFooMyGame": the first part stays as it is, later ones get a
// capital and are joined. A later part of a single character is dropped, so "com.a.game" gives
// "comGame".
std::string LumoGameCenter::GameId(const std::string& identifier) {
    std::string id;
    std::string part;
    bool first = true;
    auto flush = [&] {
        if (first) {
            id += part;
            first = false;
        } else if (part.size() >= 2) {
            part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
            id += part;
        }
        part.clear();
    };
    for (char c : identifier) {
        if (c == '.' || c == '_')
            flush();
        else
            part += c;
    }
    // The last part has no separator after it, so it needs its own flush.
    flush();
    return id;
}

void LumoGameCenter::SetStatus(const std::string& text, bool shown) {
    if (auto* status = StatusText.get()) {
        // Empty text leaves the old wording in place and changes visibility only.
        if (!text.empty()) status->text = text;
        status->gameObject()->SetActive(shown);
    }
}

void LumoGameCenter::Awake() {
    // Kept because SetStatus overwrites the text the element came with, and each opening needs it
    // back.
    if (auto* status = StatusText.get()) loadingText_ = status->text;
}

void LumoGameCenter::OnEnable() {
    if (auto* list = listView.get()) list->setVerticalNormalizedPosition(1);
    // An earlier opening's error would read as the answer to this one.
    SetStatus(loadingText_, true);
    ClickHelper::LogEvent(ClickType::GameCenter, "gc_10001");
    std::string clientId;
    try {
        clientId = GameCenterAndroidUtil::GetCId();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("LumoGameCenter: ") + e.what());
        SetStatus("Network Error", true);
        return;
    }
    const std::string url = engine::Settings::GetString(kBaseUrlSetting) +
                            GameId(engine::Settings::GetString("app.identifier")) + UrlSuf;
    StartCoroutine("Fetch", Fetch(url, clientId));
}

engine::Routine LumoGameCenter::Fetch(std::string url, std::string clientId) {
    engine::net::WebForm form;
    form.AddField("clientId", clientId);
    auto request = engine::net::WebRequest::Post(url, form);
    co_await request->SendWebRequest();
    if (request->result() != engine::net::WebResult::Success) {
        engine::Debug::Log("LumoGameCenter: " + request->error());
        SetStatus("Network Error", true);
        co_return;
    }
    engine::Debug::Log(request->text());
    JsonGameData answer;
    if (!JsonGameData::FromJson(request->text(), answer) || answer.error_code != 0) {
        SetStatus("Some Error Occurred", true);
        co_return;
    }
    ClickHelper::LogEvent(ClickType::GameCenter, "gc_10004");
    if (auto* block = GameCenterObject.get()) block->SetActive(true);
    const std::string own = engine::Settings::GetString("app.identifier");
    std::vector<_game> games;
    for (const _data& entry : answer.data)
        if (entry.game.package != own) games.push_back(entry.game);
    auto& rows = Rows();
    for (size_t i = 0; i < games.size(); ++i) {
        if (i == 0) {
            if (auto* hot = HotRecommend.get()) hot->ShowGame(games[0], "gc_10003", games[0].image);
            continue;
        }
        // Row indices run one behind game indices because game 0 takes the highlighted place: with
        // 3 games, games 1 and 2 use rows 0 and 1. A row whose object is gone is made anew in its
        // old slot.
        LumoGameCenterListItem* row = i - 1 < rows.size() ? rows[i - 1].get() : nullptr;
        if (!row) {
            LumoGameCenterListItem* tmpl = NewItemInstance.get();
            if (!tmpl || !ListContent) break;
            row = engine::Instantiate(tmpl, ListContent.get());
            if (i - 1 < rows.size())
                rows[i - 1] = engine::Ref<LumoGameCenterListItem>(row);
            else
                rows.emplace_back(row);
        }
        row->gameObject()->SetActive(true);
        row->gameObject()->setName("item" + std::to_string(i));
        // Game 2 gets the event name "gc_10012" and game 10 gets "gc_100110"; both still begin
        // with "gc_1", which ClickHelper::TypeOf reads as GameCenter.
        row->ShowGame(games[i], "gc_1001" + std::to_string(i), games[i].icon);
    }
    SetStatus("", false);
}

void LumoGameCenter::OnDisable() {
    // The rows are hidden because the next reply may hold fewer games, and Fetch switches rows on
    // but does not switch surplus ones off.
    for (auto& row : Rows())
        if (auto* r = row.get()) r->gameObject()->SetActive(false);
    if (auto* block = GameCenterObject.get()) block->SetActive(false);
}

}  // namespace GameCenter

/*
 * Plays a range of levels with the bot and hands out one result for each level played. PlayLevels
 * steps frames until the home screen shows; then, level by level, it marks the level reached, sets
 * it up, lets the shoppers spend and steps frames until the finish panel shows or the limits run
 * out. Game time passes through a single tick, the engine's or the caller's own step, and the bot
 * or a shopper acts before it.
 */
#include "app/bot/AutoplayRun.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "app/bot/AutoPlayer.h"
#include "app/bot/ItemShopper.h"
#include "app/bot/Screen.h"
#include "app/bot/TutorialFollower.h"
#include "app/bot/UpgradeShopper.h"
#include "app/bot/WeaponShopper.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PlayerInput.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiPaths.h"

namespace gapshot::bot {

using namespace UiPaths;
namespace {

// The whole text must be one number: an empty string, "7x", a leading space or a value too large
// for int gives nothing.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The first whole number in a text ("Time: 37s" -> 37).
int FirstNumber(const std::string& text) {
    // The cast keeps isdigit defined for bytes above 127. A text without digits gives 0.
    size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    int v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        v = v * 10 + (text[i] - '0');
    return v;
}

// Game seconds allowed to each shopper separately, not to the shopping as a whole; at 1/60 s a
// frame this is about 7200 frames.
constexpr float kShoppingSeconds = 120;

// Holds references to the limits and the bot, so both must outlive it.
class LevelPlay {
  public:
    LevelPlay(const AutoplayLimits& limits, AutoPlayer& bot) : limits_(limits), bot_(bot) {}

    void Frame() {
        bot_.BeforeFrame(limits_.frame);
        Tick();
    }

    // The shopping before a level: each shopper acts instead of the player bot until it has
    // nothing more to do (a generous cap in case a video never comes back). The shop and the
    // weapon panels come first: a better gun or drone is worth more than a level.
    void Shop() {
        TutorialFollower tutorial;
        RunShopper(tutorial);
        const auto frames = [this](int n) {
            for (int i = 0; i < n; ++i)
                Tick();
        };
        // The choice is made afresh after each purchase, since diamonds and equipment may have
        // changed. A failed purchase ends the loop, as the same id could otherwise come back
        // without end.
        for (int id = ItemWorthBuying(); id > 0; id = ItemWorthBuying())
            if (!BuyInShop(id, frames)) break;
        WeaponShopper weapons(limits_.videoUnlocksPerLevel);
        RunShopper(weapons);
        UpgradeShopper upgrades(limits_.videoUpgradesPerLevel);
        RunShopper(upgrades);
    }

    // Runs frames until `done` holds; false when `seconds` of game time pass first.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // comes true on the final frame still counts.
        for (float t = 0; t < seconds; t += limits_.frame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

  private:
    void Tick() {
        if (limits_.step)
            limits_.step(limits_.frame);
        else
            engine::Engine::Get().Tick(limits_.frame);
    }

    template <class Shopper>
    void RunShopper(Shopper& shopper) {
        for (float t = 0; t < kShoppingSeconds; t += limits_.frame) {
            if (!shopper.BeforeFrame(limits_.frame)) break;
            Tick();
        }
    }

    const AutoplayLimits& limits_;
    AutoPlayer& bot_;
};

}  // namespace

void MarkReached(int level) {
    auto& data = Script::Data::DataManager::Instance();
    auto& user = data.User();
    // Progress is only ever raised, and the zero-star record is added only where none exists, so
    // replaying an earlier level keeps its stars.
    if (user.chapter < level) {
        user.chapter = level;
        data.UpdateUser();
    }
    if (!data.GetUserLevelData(level)) data.UpdateUserLevelStar(level, 0, 0);
}

std::optional<LevelRange> ParseLevels(const std::string& text, std::string* error) {
    const auto dash = text.find('-');
    // Without a dash, find gives npos and substr takes the whole text, so "12" becomes 12 to 12;
    // "3-7" splits into 3 and 7.
    const auto a = ParseInt(std::string_view(text).substr(0, dash));
    const auto b =
        dash == std::string::npos ? a : ParseInt(std::string_view(text).substr(dash + 1));
    if (!a || !b || *a < 1 || *b < *a || *b > kMostLevel) {
        if (error)
            *error = fmt::format("--levels wants A-B with 1 <= A <= B <= {}, not \"{}\"",
                                 kMostLevel, text);
        return std::nullopt;
    }
    return LevelRange{*a, *b};
}

bool PlayLevels(const LevelRange& range, const AutoplayLimits& limits,
                const std::function<std::optional<std::string>()>& failed,
                const std::function<void(const LevelResult&)>& report, std::string* error) {
    AutoPlayer bot;
    LevelPlay play(limits, bot);
    std::optional<std::string> why;
    const bool up = play.RunUntil(
        [&] {
            // A failure also ends the wait, so `up` can be true without a home screen; that is why
            // `why` is tested first below.
            why = failed();
            return why || AtHome();
        },
        limits.startupSeconds);
    if (why || !up) {
        if (error) *error = why ? *why : "the game scene did not reach its home screen";
        return false;
    }
    play.Frame();  // the scene's first frame: the level is built on it
    bool allWon = true;
    for (int level = range.first; level <= range.last; ++level) {
        MarkReached(level);
        GameAllManager* manager = GameAllManager::Current();
        manager->SetGameLevel(level);
        if (BattleView* ui = manager->uiManager.get()) ui->initUI();
        play.Shop();
        bot.Reset();
        bot.setGiveUp(false);
        // A copy, because counters() refers to running totals that Reset leaves alone: revives
        // going from 4 to 7 during this level are reported as 3.
        const AutoPlayer::Counters before = bot.counters();
        LevelResult result;
        result.level = level;
        result.towers = static_cast<int>(manager->towers.size());
        float spent = 0;
        result.won = play.RunUntil(
            [&] {
                spent += limits.frame;
                const bool tooLong =
                    spent > limits.levelSeconds ||
                    bot.counters().revives - before.revives >= limits.revivesPerLevel;
                // Past a limit the level is not cut off: the bot declines the next revive offer
                // and play goes on until the home screen shows. The outer limit is twice
                // levelSeconds, so with the default 900 there are up to 900 more seconds for this.
                if (tooLong) bot.setGiveUp(true);
                // Home counts only once a limit has passed, because the level starts from the home
                // screen and would otherwise end at once.
                return Shows(Full(kFinishPanel)) || (tooLong && AtHome());
            },
            limits.levelSeconds * 2);
        // The wait also succeeds when the bot gave up and went home; only the finish panel makes
        // it a win.
        result.won = result.won && Shows(Full(kFinishPanel));
        if (result.won) {
            if (auto time = engine::input::TextAt(Full(kFinishTime)))
                result.time = FirstNumber(*time);
            // The bot confirms the finish panel during these frames, so the next level's shopping
            // can begin from the home screen.
            play.RunUntil(AtHome, 30);
        }
        result.revives = bot.counters().revives - before.revives;
        result.wrecks = bot.counters().wrecks - before.wrecks;
        result.taps = bot.counters().taps - before.taps;
        TakePlayerRecord(result);
        auto& data = Script::Data::DataManager::Instance();
        if (const auto* gun = data.GetIUserItem(data.User().gunNowId))
            result.gunLevel = gun->itemLevel;
        allWon = allWon && result.won;
        report(result);
        // Tested after the report, so the level just played is still handed out before the run
        // stops.
        if (failed()) return false;
    }
    return allWon;
}

}  // namespace gapshot::bot

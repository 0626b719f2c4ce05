/*
 * Builds the text of an odds card from live draw tables and opens or closes that card. Toggle asks
 * Title and Lines for the draw named in the table field, and Lines passes on to a builder for the
 * wheel or the chest. Both builders take their chances from the code that owns the draw, so the
 * card keeps no figures of its own.
 */
#include "game/ui/OddsInfo.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>

#include "game/battle/ChestPrizes.h"
#include "game/framework/DrawOdds.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/framework/SettlementProbabilityData.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/FinishPanel.h"

using Quorl_Framework::DrawOdds;
using Quorl_Framework::LanguageMgr;

namespace {

constexpr const char* kWheel = "wheel";
constexpr const char* kChest = "chest";

std::string Line(const std::string& name, double percent) {
    return fmt::format("{}   {}", name, DrawOdds::Text(percent));
}

std::vector<std::string> WheelLines() {
    const auto& table = Quorl_Framework::SettlementProbabilityData::Instance();
    const std::vector<double> odds = FinishPanel::SectorOdds();
    std::map<int, double> byMultiplier;
    // Ids start at 1 and the odds at 0, so entry id pairs with odds[id - 1]; the ids are taken to
    // run without gaps. Two sectors paying 3 with 20 and 11 percent add up to one "x3" row of 31.
    for (int id = 1; id <= table.GetLength(); ++id)
        byMultiplier[table.GetDataFromId(id)->multipleRate] += odds[static_cast<size_t>(id - 1)];
    std::vector<std::string> lines;
    // The map is ordered by key, so rows run from the smallest multiplier to the largest.
    for (const auto& [multiplier, percent] : byMultiplier)
        lines.push_back(Line(fmt::format("x{}", multiplier), percent));
    return lines;
}

std::vector<std::string> ChestLines() {
    const auto& prizes = ChestPrizes::Table();
    const std::vector<double> odds = ChestPrizes::Odds();
    std::vector<std::string> lines;
    // Prizes and odds are matched by position, so both must keep the same order and length.
    for (size_t row = 0; row < prizes.size(); ++row) {
        const std::string name = PanelParts::WithArgument(
            LanguageMgr::GetText(prizes[row].nameKey), std::to_string(ChestPopup::kDiamondPrize));
        lines.push_back(Line(name, odds[row]));
    }
    return lines;
}

}  // namespace

std::string OddsInfo::Title(const std::string& table) {
    if (table != kWheel && table != kChest) return "";
    return LanguageMgr::GetText("odds_" + table);
}

std::vector<std::string> OddsInfo::Lines(const std::string& table) {
    if (table == kWheel) return WheelLines();
    if (table == kChest) return ChestLines();
    return {};
}

void OddsInfo::Awake() {
    button_ = PanelParts::Part<engine::Button>(this, "button");
    card_ = PanelParts::Part<engine::Button>(this, "card");
    title_ = PanelParts::Part<engine::Text>(this, "card/title");
    rows_ = PanelParts::Part<engine::Text>(this, "card/rows");
    PanelParts::OnClick(button_, this, [this] { Toggle(); });
    // A tap anywhere on the card puts it away.
    PanelParts::OnClick(card_, this, [this] { Close(); });
}

// Closing here means the card does not reappear open when the object is enabled again.
void OddsInfo::OnDisable() { Close(); }

bool OddsInfo::IsOpen() const { return card_ && card_->gameObject()->activeSelf(); }

void OddsInfo::Toggle() {
    if (!card_) return;
    if (IsOpen()) {
        Close();
        return;
    }
    // Written on every opening: the tables are read after the scene is built.
    if (title_) title_->text = Title(table);
    if (rows_) rows_->text = fmt::format("{}", fmt::join(Lines(table), "\n"));
    card_->gameObject()->SetActive(true);
}

void OddsInfo::Close() {
    if (card_) card_->gameObject()->SetActive(false);
}

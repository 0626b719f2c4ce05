/*
 * Sets three views of the wheel's and the chest's odds side by side: the table's percentage, the
 * computed one and the share counted over real calls of the game's draw functions. MeasureDraws
 * collects one row per outcome, wheel first, with Tally counting for both. OddsCsv then writes the
 * rows as text in the order given.
 */
#include "app/report/DrawTally.h"

#include <fmt/format.h>

#include "game/battle/ChestPrizes.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/framework/SettlementProbabilityData.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/FinishPanel.h"

namespace gapshot::report {
namespace {

// Percent of `draws` runs of `outcomeOf()` that gave each outcome 0..outcomes-1.
template <class OutcomeOf>
std::vector<double> Tally(int draws, size_t outcomes, OutcomeOf outcomeOf) {
    std::vector<int> hits(outcomes, 0);
    for (int i = 0; i < draws; ++i) {
        const int outcome = outcomeOf();
        // An outcome out of range is not counted but its draw still is, so the shares then add up
        // to less than 100.
        if (outcome >= 0 && static_cast<size_t>(outcome) < outcomes)
            ++hits[static_cast<size_t>(outcome)];
    }
    // 250 hits in 1000 draws give 100.0 * 250 / 1000 = 25; without draws each share is 0, which
    // avoids dividing by zero.
    std::vector<double> share;
    for (int h : hits)
        share.push_back(draws > 0 ? 100.0 * h / draws : 0);
    return share;
}

}  // namespace

std::vector<OutcomeOdds> MeasureDraws(int draws) {
    std::vector<OutcomeOdds> out;
    const auto& wheel = Quorl_Framework::SettlementProbabilityData::Instance();
    const size_t sectors = static_cast<size_t>(wheel.GetLength());
    const std::vector<double> exact = FinishPanel::SectorOdds();
    // SectorOfDraw counts from 1 and Tally from 0, hence the - 1; the label below adds it back.
    const std::vector<double> measured =
        Tally(draws, sectors, [] { return FinishPanel::SectorOfDraw(FinishPanel::Draw()) - 1; });
    for (size_t i = 0; i < sectors; ++i) {
        const auto* entry = wheel.GetDataFromIndex(static_cast<int>(i));
        out.push_back({"wheel", fmt::format("sector {} (x{})", i + 1, entry->multipleRate),
                       static_cast<double>(entry->probability), exact[i], measured[i]});
    }

    const auto& prizes = ChestPrizes::Table();
    const std::vector<double> chestExact = ChestPrizes::Odds();
    // RowOfDraw already gives a row index from 0, so nothing is subtracted here.
    const std::vector<double> chestMeasured =
        Tally(draws, prizes.size(), [] { return ChestPrizes::RowOfDraw(ChestPrizes::Draw()); });
    for (size_t i = 0; i < prizes.size(); ++i) {
        const std::string name =
            PanelParts::WithArgument(Quorl_Framework::LanguageMgr::GetText(prizes[i].nameKey),
                                     std::to_string(ChestPopup::kDiamondPrize));
        out.push_back({"chest", name, static_cast<double>(prizes[i].percent), chestExact[i],
                       chestMeasured[i]});
    }
    return out;
}

std::string OddsCsv(const std::vector<OutcomeOdds>& odds) {
    // The fields below follow this heading's order, so a new column goes into both.
    std::string out = "draw,outcome,table_pct,exact_pct,measured_pct\n";
    for (const auto& o : odds)
        out += fmt::format("{},{},{:.2f},{:.2f},{:.2f}\n", o.draw, o.outcome, o.table, o.exact,
                           o.measured);
    return out;
}

}  // namespace gapshot::report

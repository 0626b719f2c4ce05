// The level checker: every rule the generated content must keep, so that a change of the
// design data that breaks one fails the build with the rule it broke.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/data/config/ConfigText.h"
#include "tools/configdb/DesignParts.h"
#include "tools/configdb/LevelGenerator.h"

namespace configdb {

using namespace Script::Data::Config;

// Collects every broken rule instead of stopping at the first, so one run shows all that a design
// change upset. Each message carries the tower, level or item it concerns, because the caller
// prints the texts as they are.
std::vector<std::string> Validate(const Design& d, const Content& c) {
    std::vector<std::string> problems;
    auto problem = [&](std::string p) { problems.push_back(std::move(p)); };

    std::set<int> aiIds;
    std::map<int, int> aiSpeed;
    for (const auto& a : c.ais) {
        aiIds.insert(a.ID);
        aiSpeed[a.ID] = a.MaxSpeed;
    }
    std::map<int, int> towersPerLevel;
    for (const auto& t : c.towers) {
        ++towersPerLevel[t.chapter];
        const std::string where = fmt::format("tower {} (level {})", t.id, t.chapter);
        const auto rings = SplitText(t.soldiers, ';');
        const auto ais = SplitText(t.typeAi, ';');
        // Rings and behaviours pair up by position. The loop below stops at the shorter list, so a
        // mismatch is reported here and the pairs that do exist are still checked.
        if (rings.empty() || rings.size() > 3 || rings.size() != ais.size())
            problem(where + ": needs one to three rings, each with a behaviour");
        std::set<int> speeds;
        for (size_t r = 0; r < rings.size() && r < ais.size(); ++r) {
            std::vector<int> slots;
            for (const auto& part : SplitText(rings[r], ','))
                if (auto v = ParseWhole(part)) slots.push_back(*v);
            if (slots.empty()) problem(where + fmt::format(": ring {} could not be laid", r + 1));
            for (int slot : slots)
                if (slot < 1 || slot > kSlots) problem(where + ": a slot outside 1-20");
            // An empty gap list has to be tested first: min_element would then return end(), which
            // must not be dereferenced.
            const auto gaps = Gaps(slots);
            if (gaps.empty() || *std::min_element(gaps.begin(), gaps.end()) < 2)
                problem(where + fmt::format(": ring {} has a gap narrower than two slots", r + 1));
            if (t.chapter == d.laserLevel)
                for (int k : d.laserClearSlots)
                    if (std::count(slots.begin(), slots.end(), k))
                        problem(where + fmt::format(": the laser lesson needs slot {} open", k));
            // Text that is no whole number becomes -1 and is looked up like any other id.
            const int id = ParseWhole(ais[r]).value_or(-1);
            if (!aiIds.count(id)) problem(where + fmt::format(": no Ai row {}", id));
            // Compares top speeds, not ids: with AiId's speed * 10 + variant, rows 601 and 602
            // differ in variant but both turn at 60, so a tower using both is reported.
            if (!speeds.insert(aiSpeed[id]).second)
                problem(where + ": two rings share a top speed and could lock out of line");
        }
        if (t.floorCounts < 1 || t.floorHp < 1) problem(where + ": needs floors with hit points");
        // Equal times pass. A boss tower with a reference time of 20.5 s and an allowance factor
        // of 1.1 gets needTime 23 and star3Time 21; star2Time would be 31 but Generate cuts it to
        // 23, and 21 <= 23 <= 23 holds.
        const int least = LeastTowerTime(d, t.chapter);
        if (t.needTime < least || t.star3Time > t.star2Time || t.star2Time > t.needTime)
            problem(where + ": times must keep three stars <= two stars <= allowance");
    }
    for (int level = 1; level <= d.levels; ++level) {
        // A level that no tower names reads as 0 from the map, so it is reported too.
        const int n = towersPerLevel[level];
        if (n < 1 || n > d.maxTowers)
            problem(fmt::format("level {} has {} towers (1 to {} wanted)", level, n, d.maxTowers));
    }
    for (const auto& s : c.levels)
        for (size_t i = 0; i < s.refSeconds.size(); ++i)
            if (s.needTime[i] < (s.boss ? kLeastBossAllowance : kLeastAllowance) * s.refSeconds[i])
                problem(fmt::format("level {} tower {}: allowance {} s is tight for {:.0f} s",
                                    s.level, i + 1, s.needTime[i], s.refSeconds[i]));
    // The shop's item list stops at the first missing id, and the battle hands out 1, 7 and 12.
    for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i].id != static_cast<int>(i) + 1) problem("item ids must run 1, 2, 3, ...");
    // Looks the items up in the design; Generate copies that list unchanged into the content, so
    // both views agree.
    for (auto [id, type] : {std::pair{1, 1}, {7, 2}, {12, 3}}) {
        const BasicData* b = Item(d, id);
        if (!b || b->itemType != type)
            problem(fmt::format("item {} must exist with itemType {}", id, type));
    }
    for (const auto& b : c.items)
        if (b.itemType == 1 && b.needEnergy <= 0) problem(fmt::format("gun {} needs energy", b.id));
    if (static_cast<int>(c.prices.size()) != d.priceLevels) problem("an upgrade price per level");
    for (const auto& p : c.prices)
        if (p.GunUpgradeConsumption <= 0 || p.UAV1UpgradeConsumption <= 0 ||
            p.UAV2UpgradeConsumption <= 0)
            problem(fmt::format("upgrade prices of level {} must be positive", p.ID));
    return problems;
}

}  // namespace configdb

/*
 * Fills a Design from design.json and items.json and turns a level into a value along a curve.
 * LoadDesign first parses both files, then copies the values out one by one, with the small
 * readers checking curves and price rules. Missing keys, wrong types and broken rules all surface
 * as exceptions, which LoadDesign catches and turns into one message and a false return. The
 * checks made while loading are what the later arithmetic relies on, such as curve points in
 * rising order and divisors above zero.
 */
#include "tools/configdb/Design.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace configdb {

using nlohmann::json;

// Finds the first point at or beyond the level and interpolates from the one before it. With
// points (1, 2) and (5, 10), level 3 gives 2 + 8 * 2 / 4 = 6, and level 9 gives 10. Two points on
// the same level make a jump: that level itself takes the earlier value and anything above it
// starts from the later one. A curve without points gives 0.
double Curve::At(double level) const {
    if (points.empty()) return 0;
    if (level <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [x1, y1] = points[i];
        if (level <= x1) {
            const auto& [x0, y0] = points[i - 1];
            return x1 == x0 ? y1 : y0 + (y1 - y0) * (level - x0) / (x1 - x0);
        }
    }
    return points.back().second;
}

namespace {

bool ReadJson(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Parsing with exceptions off marks bad input as discarded, so syntax errors come back through
    // the error text. A valid file whose top level is an array or a plain value is refused too, as
    // the loader looks values up by key.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    return true;
}

// Reads an array of [level, value] pairs; a pair that is too short throws from at(). Curve::At
// takes the first point that reaches the level, so falling levels would give wrong values and are
// refused. Equal neighbours pass, which allows a jump.
Curve ReadCurve(const json& j) {
    Curve c;
    for (const auto& p : j)
        c.points.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
    if (c.points.empty()) throw std::runtime_error("a curve needs at least one point");
    for (size_t i = 1; i < c.points.size(); ++i)
        if (c.points[i].first < c.points[i - 1].first)
            throw std::runtime_error("curve points must go up in level");
    return c;
}

// PriceRule::At divides by den in whole numbers, so zero must never get through. With base 100,
// num 3 and den 2, level 5 costs 100 + 15 / 2 = 107, the fraction being dropped.
PriceRule ReadPrice(const json& j) {
    PriceRule r{j.at("base").get<int>(), j.at("num").get<int>(), j.at("den").get<int>()};
    if (r.den <= 0) throw std::runtime_error("a price rule needs a positive den");
    return r;
}

}  // namespace

// Values go straight into d as they are read, so after a failure it may be partly filled and
// should not be used. Variants and items are appended, so d must come in with both lists empty.
bool LoadDesign(const std::string& folder, Design& d, std::string& error) {
    json design, items;
    const std::string designPath = folder + "/design.json";
    const std::string itemsPath = folder + "/items.json";
    if (!ReadJson(designPath, design, error) || !ReadJson(itemsPath, items, error)) return false;
    // Tracks which part is being read, because the exception text alone does not name the file.
    std::string current = designPath;
    try {
        d.seed = design.at("seed").get<uint32_t>();
        d.levels = design.at("levels").get<int>();
        d.maxTowers = design.at("maxTowers").get<int>();
        const json& c = design.at("curves");
        for (auto [name, curve] : {std::pair{"towers", &d.towers},
                                   {"floors", &d.floors},
                                   {"shotsPerFloor", &d.shotsPerFloor},
                                   {"rings", &d.rings},
                                   {"openFraction", &d.openFraction},
                                   {"walls", &d.walls},
                                   {"minGap", &d.minGap},
                                   {"speed", &d.speed},
                                   {"reverseChance", &d.reverseChance},
                                   {"jerkyChance", &d.jerkyChance},
                                   {"allowance", &d.allowance},
                                   {"bossAllowance", &d.bossAllowance}}) {
            // Set before the lookup, so that a missing curve is reported by name as well as a
            // malformed one.
            current = designPath + " curve " + name;
            *curve = ReadCurve(c.at(name));
        }
        // Back to the plain path, or later errors would be blamed on the last curve.
        current = designPath;
        d.minTowerTime = design.at("minTowerTime").get<int>();
        const json& boss = design.at("boss");
        d.bossEvery = boss.at("every").get<int>();
        d.bossExtraFloors = boss.at("extraFloors").get<int>();
        d.bossHpFactor = boss.at("hpFactor").get<double>();
        d.bossMinTowerTime = boss.at("minTowerTime").get<int>();
        d.ringShieldsFrom = boss.at("ringShieldsFrom").get<int>();
        d.freeShieldsFrom = boss.at("freeShieldsFrom").get<int>();
        d.laserLevel = design.at("laserTutorial").at("level").get<int>();
        d.laserClearSlots = design.at("laserTutorial").at("clearSlots").get<std::vector<int>>();
        const json& speeds = design.at("aiSpeeds");
        d.aiMin = speeds.at("min").get<int>();
        d.aiMax = speeds.at("max").get<int>();
        d.aiStep = speeds.at("step").get<int>();
        // Equal min and max are allowed and leave a single speed.
        if (d.aiStep <= 0 || d.aiMin <= 0 || d.aiMax < d.aiMin)
            throw std::runtime_error("aiSpeeds needs 0 < min <= max and a positive step");
        for (const auto& v : design.at("aiVariants")) {
            AiVariant a;
            a.variant = v.at("variant").get<int>();
            a.name = v.at("name").get<std::string>();
            a.accelDivisor = v.at("accelDivisor").get<int>();
            a.holdMin = v.at("hold").at(0).get<int>();
            a.holdMax = v.at("hold").at(1).get<int>();
            a.isBack = v.at("isBack").get<int>();
            // Checked before the variant joins the list. The divisor has to be positive because it
            // is a time in seconds, and equal hold bounds mean a fixed hold.
            if (a.variant < 1 || a.variant > 9 || a.accelDivisor <= 0 || a.holdMax < a.holdMin)
                throw std::runtime_error(
                    "aiVariants: variant 1-9, positive accelDivisor, hold min <= max");
            d.variants.push_back(a);
        }
        const json& prices = design.at("upgradePrices");
        d.priceLevels = prices.at("levels").get<int>();
        d.gun = ReadPrice(prices.at("gun"));
        d.uav1 = ReadPrice(prices.at("uav1"));
        d.uav2 = ReadPrice(prices.at("uav2"));
        d.floorModels = design.at("floorModels").get<int>();

        current = itemsPath;
        // Every key read here is required; one missing from any item fails the whole load.
        for (const auto& j : items.at("items")) {
            Script::Data::Config::BasicData b;
            b.id = j.at("id").get<int>();
            b.itemType = j.at("itemType").get<int>();
            b.baseAttack = j.at("baseAttack").get<int>();
            b.coefficient = j.at("coefficient").get<int>();
            b.stageUnlock = j.at("stageUnlock").get<int>();
            b.videoUnlock = j.at("videoUnlock").get<int>();
            b.starUnlock = j.at("starUnlock").get<int>();
            b.icon = j.at("icon").get<int>();
            b.bullet = j.at("bullet").get<int>();
            b.skillEffect = j.at("skillEffect").get<int>();
            b.needEnergy = j.at("needEnergy").get<int>();
            // The remaining fields are derived from the id and not read from the file. Item 9 gets
            // the text keys item_name_9 and item_skill_9, and 8 as its mode, shop model and skill
            // icon, so ids are expected to start at 1. All items share one key for the base text.
            b.name = fmt::format("item_name_{}", b.id);
            b.skillTxt1 = fmt::format("item_skill_{}", b.id);
            b.baseTxt = "item_attack";
            b.mode = b.shopModel = b.skillIcon = b.id - 1;
            d.items.push_back(b);
        }
    } catch (const std::exception& e) {
        error = current + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace configdb

// The level content, generated from a few design curves.
//
// Balance, in short (numbers are the shipped design.json):
// - Damage. A bullet deals the gun's baseAttack + coefficient x (level - 1); the cannon fires
//   at most every 0.5 s, only while the player holds, and a shot is only safe when a gap of
//   every ring lies on the line of fire. The armed drone adds its damage every 0.4 s and the
//   bombing drone every 1.5 s, through the guards. The laser is left out of every estimate: it
//   is the player's margin.
// - The reference player. Levels are measured against a player who keeps the starting gun and
//   the two free drones at level 1, takes only the diamonds the battle pays (5 per cleared
//   tower, 10 on boss levels; 10 for the level, 20 when the next is a boss level; no wheel, no
//   chest, no offline reward), spends them all on cannon levels and watches the video that pays
//   every third level. Prices run base + 5n/3 (9 diamonds for the first level, so the upgrade
//   lesson of level 2 is affordable from level 1's pay) and meet the game's own formula above
//   level 200. That player reaches about cannon level 100 by level 300; anyone who buys a gun
//   or spins the wheel is stronger.
// - Floor hit points. A floor takes shotsPerFloor bullets of the reference cannon (2 early, 3
//   late), a quarter more on boss levels, so upgrades keep mattering without walls of numbers.
// - Time allowance. A tower's reference time is the 2 s loading plus its floors' hit points
//   over the reference damage rate: 2 shots a second times the chance that every ring is open
//   at the line of fire (the product of the rings' usable gap fractions, a gap losing 0.6 of a
//   slot to the bullet's width), plus the drones. needTime is that time times the allowance
//   (3x on the first levels, 2.3x at the end: design.json's "allowance"), at least 20 s. Three
//   stars for the reference time, two up to one and a half times it (never beyond the
//   allowance).
// - Boss time. A player who shops beats ordinary towers in a small part of their allowance, and
//   a boss's extra floor and tougher floors cost such a player little more time, so the same
//   allowance factor would leave bosses the easiest levels of their five. A boss tower's
//   allowance comes from its own curve instead, about half the ordinary factor (1.5x falling to
//   1.1x of the reference time): the reference player still clears it with a tenth to spare,
//   and the level report shows the boss's margin below its neighbours'. A boss tower may also
//   go down to 15 s instead of 20 s, or the first bosses, whose towers all sit at the least
//   time, would allow as much as the levels around them.
// - Rings. A gap is never narrower than two slots (three before level 41); rings of one tower
//   always turn at different top speeds and hold for random lengths, so their gaps drift past
//   each other instead of locking out of line. More rings, fewer and wider walls with fewer
//   gaps, faster speeds and turning back come in steadily with the level. Top speeds stay
//   under about 150 degrees a second and every ring takes two seconds or more to reach its
//   top speed: a shot is aimed at where a ring will be, and a ring that changes its turn
//   sharply while a shot is in the air wrecks even a careful player's cannon (the level report
//   counted such wrecks on late levels when rings reached top speed in one second). Every
//   fifth level is a boss level with one more floor. On the laser lesson level the rings leave
//   slots 7-10 open: the rings stop at 220-230 degrees, which puts that gap on the line of fire.
// - Prices. Guns and drones cost a few levels' worth of pay at the level they are offered,
//   less 60 per video watched for the type; the video counts are cumulative per type.
#include "tools/configdb/LevelGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "tools/configdb/DesignParts.h"

namespace configdb {

using namespace Script::Data::Config;

namespace {

constexpr double kBulletSlots = 0.6;  // slot widths a bullet needs beyond the gap's edge

// A small deterministic source, so the same parameters always give the same database.
class DesignRandom {
  public:
    explicit DesignRandom(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Unit() { return (Next() % 1000000u) / 1000000.0; }  // [0, 1)
    int Range(int lo, int hiExclusive) {
        return hiExclusive <= lo ? lo : lo + static_cast<int>(Next() % uint32_t(hiExclusive - lo));
    }
    // x rounded up or down at random, so that many rounds average to x.
    int Round(double x) {
        const double f = std::floor(x);
        return static_cast<int>(f) + (Unit() < x - f ? 1 : 0);
    }

  private:
    uint32_t state_;
};

std::string Join(const std::vector<int>& v, const char* sep) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i)
        s += (i ? sep : "") + std::to_string(v[i]);
    return s;
}

double UsableOpen(const std::vector<int>& slots) {
    double open = 0;
    for (int g : Gaps(slots))
        open += std::max(0.0, g - kBulletSlots);
    return open / kSlots;
}

// Parts of `total`, each at least `least`, in random proportions.
std::vector<int> Split(DesignRandom& rng, int total, int parts, int least) {
    std::vector<int> out(parts, least);
    for (int rest = total - parts * least; rest > 0; --rest)
        ++out[rng.Range(0, parts)];
    return out;
}

// A ring of `blocks` blocks in `walls` walls with gaps of at least `minGap`, none of its blocks
// on `keepClear`.
std::vector<int> LayRing(DesignRandom& rng, int blocks, int walls, int minGap,
                         const std::vector<int>& keepClear) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto wallSizes = Split(rng, blocks, walls, 1);
        const auto gapSizes = Split(rng, kSlots - blocks, walls, minGap);
        const int offset = rng.Range(0, kSlots);
        std::vector<int> slots;
        int at = offset;
        for (int w = 0; w < walls; ++w) {
            for (int b = 0; b < wallSizes[w]; ++b)
                slots.push_back((at++ % kSlots) + 1);
            at += gapSizes[w];
        }
        std::sort(slots.begin(), slots.end());
        bool clear = true;
        for (int k : keepClear)
            clear = clear && !std::binary_search(slots.begin(), slots.end(), k);
        if (clear) return slots;
    }
    return {};  // Validate reports the ring that could not be laid
}

int AiId(int speed, int variant) { return speed * 10 + variant; }

struct RingPlan {
    std::vector<int> slots;
    int speed = 0;
    int variant = 1;
};

// Top speeds of a tower's rings: around the level's speed, never two within 20 degrees per
// second of each other.
std::vector<int> RingSpeeds(DesignRandom& rng, const Design& d, double base, int count) {
    static constexpr double kFactor[3] = {1.0, 0.7, 1.3};
    std::vector<int> speeds;
    for (int r = 0; r < count; ++r) {
        const double want = base * kFactor[r] * (0.9 + 0.2 * rng.Unit());
        int v = static_cast<int>(std::lround(want / d.aiStep)) * d.aiStep;
        v = std::clamp(v, d.aiMin, d.aiMax);
        for (int tries = 0; tries < 40; ++tries) {
            bool near = false;
            for (int s : speeds)
                near = near || std::abs(s - v) < 2 * d.aiStep;
            if (!near) break;
            v += (r % 2 ? -1 : 1) * d.aiStep;
            if (v > d.aiMax) v = d.aiMin + (v - d.aiMax);
            if (v < d.aiMin) v = d.aiMax - (d.aiMin - v);
        }
        speeds.push_back(v);
    }
    return speeds;
}

const AiVariant* FindVariant(const Design& d, const std::string& name) {
    for (const auto& v : d.variants)
        if (v.name == name) return &v;
    return d.variants.empty() ? nullptr : &d.variants.front();
}

int PickVariant(DesignRandom& rng, const Design& d, int level) {
    const char* name = "steady";
    if (rng.Unit() < d.reverseChance.At(level))
        name = rng.Unit() < d.jerkyChance.At(level) ? "jerky" : "swing";
    else if (rng.Unit() < 0.5)
        name = "cruise";
    const AiVariant* v = FindVariant(d, name);
    return v ? v->variant : 1;
}

// Shield pieces on the rings' own blocks (never in a gap) and, on later boss levels, two
// free-standing shields well away from the line of fire.
void AddShields(Tower& t, const std::vector<RingPlan>& rings, int level, const Design& d) {
    if (level < d.ringShieldsFrom) return;
    std::vector<std::string> model, pos, ai, speed;
    for (int g = 0; g < 3; ++g) {
        if (g < static_cast<int>(rings.size())) {
            const auto& r = rings[g];
            std::vector<int> m, p;
            for (size_t i = 0; i < r.slots.size() && m.size() < 2; i += 2) {
                m.push_back(1 + (level / d.bossEvery + g + static_cast<int>(i)) % 4);
                p.push_back(r.slots[i]);
            }
            model.push_back(Join(m, ","));
            pos.push_back(Join(p, ","));
            speed.push_back(Join(std::vector<int>(m.size(), 0), ","));
            ai.push_back(std::to_string(AiId(r.speed, r.variant)));
        } else {
            model.push_back("0");
            pos.push_back("0");
            speed.push_back("0");
            ai.push_back(std::to_string(AiId(rings[0].speed, rings[0].variant)));
        }
    }
    auto joinText = [](const std::vector<std::string>& v) {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? ";" : "") + v[i];
        return s;
    };
    t.type2Model = joinText(model);
    t.type2Pos = joinText(pos);
    t.type2Ai = joinText(ai);
    t.type2Speed = joinText(speed);
    if (level >= d.freeShieldsFrom && (level / d.bossEvery) % 2 == 1) {
        t.type3Model = "1,2";
        t.type3Pos = "6,45;6,135";
        t.type3Speed = "0,0";
    }
}

// The reference player between levels: pay, then every cannon level that can be afforded.
struct ReferencePlayer {
    int gunLevel = 1;
    int diamonds = 0;

    void Win(const Design& d, int level, int towers) {
        const bool boss = level % d.bossEvery == 0;
        diamonds += (towers - 1) * (boss ? 10 : 5);
        diamonds += (level + 1) % d.bossEvery == 0 ? 20 : 10;
        while (true) {
            const int price = gunLevel % 3 == 0 ? 0 : Price(d, gunLevel);
            if (price > diamonds) break;
            diamonds -= price;
            ++gunLevel;
        }
    }
    static int Price(const Design& d, int level) {
        return level <= d.priceLevels ? d.gun.At(level) : 5 * level / 3 + 25;
    }
};

}  // namespace

Content Generate(const Design& d) {
    Content out;
    DesignRandom rng(d.seed);

    for (int speed = d.aiMin; speed <= d.aiMax; speed += d.aiStep)
        for (const auto& v : d.variants)
            out.ais.push_back({AiId(speed, v.variant), speed, std::max(1, speed / v.accelDivisor),
                               fmt::format("{},{}", v.holdMin, v.holdMax), v.isBack,
                               fmt::format("{},{}", v.holdMin / 4, v.holdMax / 4)});

    out.items = d.items;
    for (int m = 0; m < d.floorModels; ++m)
        out.models.push_back({m, 2 * m, 2 * m + 1});
    for (int n = 1; n <= d.priceLevels; ++n)
        out.prices.push_back({n, d.gun.At(n), d.uav1.At(n), d.uav2.At(n)});

    const BasicData* gun = Item(d, 1);
    const BasicData* pet1 = Item(d, 7);
    const BasicData* pet2 = Item(d, 12);
    ReferencePlayer ref;
    for (int level = 1; level <= d.levels; ++level) {
        LevelSummary sum;
        sum.level = level;
        sum.boss = level % d.bossEvery == 0;
        sum.refGunLevel = ref.gunLevel;
        sum.refDamage = gun ? gun->AttackAt(ref.gunLevel) : 1;
        // The battle gives the drones after levels 1 and 5.
        const double droneRate = (level >= 2 && pet1 ? 2.5 * pet1->AttackAt(1) : 0) +
                                 (level >= 6 && pet2 ? pet2->AttackAt(1) / 1.5 : 0);
        const int towers = std::clamp(rng.Round(d.towers.At(level)), 1, d.maxTowers);
        sum.towers = towers;
        const bool laserLesson = level == d.laserLevel;
        const int minGap = static_cast<int>(std::lround(d.minGap.At(level)));

        for (int i = 0; i < towers; ++i) {
            const double q = towers == 1 ? 1.0 : double(i) / (towers - 1);  // later towers harder
            Tower t;
            t.id = level * 10 + i + 1;
            t.chapter = level;
            // Never more rings than the curve has begun to bring in.
            const int ringCap = std::clamp(static_cast<int>(std::ceil(d.rings.At(level))), 1, 3);
            const int ringCount =
                std::clamp(rng.Round(d.rings.At(level) - 0.25 + 0.5 * q), 1, ringCap);
            const auto speeds = RingSpeeds(rng, d, d.speed.At(level), ringCount);
            std::vector<RingPlan> rings;
            double open = 1;
            for (int r = 0; r < ringCount; ++r) {
                const double p = d.openFraction.At(level) + 0.1 * (rng.Unit() - 0.5);
                const int blocks =
                    std::clamp(static_cast<int>(std::lround(kSlots * (1 - p))), 2, kSlots - minGap);
                int walls = std::clamp(rng.Round(d.walls.At(level)), 1, blocks);
                while (walls > 1 && kSlots - blocks < walls * minGap)
                    --walls;
                RingPlan plan;
                plan.slots = LayRing(rng, blocks, walls, minGap,
                                     laserLesson ? d.laserClearSlots : std::vector<int>{});
                plan.speed = speeds[r];
                plan.variant = PickVariant(rng, d, level);
                open *= UsableOpen(plan.slots);
                rings.push_back(std::move(plan));
            }
            std::vector<std::string> ringText, aiText;
            for (const auto& r : rings) {
                ringText.push_back(Join(r.slots, ","));
                aiText.push_back(std::to_string(AiId(r.speed, r.variant)));
            }
            for (size_t r = 0; r < rings.size(); ++r) {
                t.soldiers += (r ? ";" : "") + ringText[r];
                t.typeAi += (r ? ";" : "") + aiText[r];
            }
            t.floorCounts = std::clamp(rng.Round(d.floors.At(level) - 0.3 + 0.6 * q), 2, 12) +
                            (sum.boss ? d.bossExtraFloors : 0);
            const double hp = d.shotsPerFloor.At(level) * sum.refDamage * (0.9 + 0.2 * q) *
                              (sum.boss ? d.bossHpFactor : 1.0);
            t.floorHp = std::max(10, static_cast<int>(std::lround(hp)));
            // The top is fought with the clock stopped, so only the floors count.
            const double rate = 2.0 * open * sum.refDamage + droneRate;
            const double seconds = 2.0 + t.floorCounts * double(t.floorHp) / rate;
            const double allowance = sum.boss ? d.bossAllowance.At(level) : d.allowance.At(level);
            t.needTime = std::max(LeastTowerTime(d, level),
                                  static_cast<int>(std::ceil(allowance * seconds)));
            t.star3Time = static_cast<int>(std::ceil(seconds));
            t.star2Time = std::min(t.needTime, static_cast<int>(std::ceil(1.5 * seconds)));
            t.type2Model = t.type3Model = "0";
            if (sum.boss) AddShields(t, rings, level, d);

            sum.floors.push_back(t.floorCounts);
            sum.floorHp.push_back(t.floorHp);
            sum.rings.push_back(ringCount);
            sum.needTime.push_back(t.needTime);
            sum.refSeconds.push_back(seconds);
            out.towers.push_back(std::move(t));
        }
        ref.Win(d, level, towers);
        sum.diamondsAfter = ref.diamonds;
        out.levels.push_back(std::move(sum));
    }
    return out;
}

}  // namespace configdb

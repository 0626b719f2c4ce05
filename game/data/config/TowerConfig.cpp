/*
 * Turns the text columns of one tower row into rings, ring shields and free shields. Build copies
 * the row into a new TowerConfig and lets a TowerReader fill the layouts in that order. The
 * reading helpers return false once Fail has stored a fault, so the first fault ends the whole
 * reading and Build returns that status instead of the half-filled config. Slip is the milder
 * path: it logs, the current list ends there, and the build still succeeds with what was laid out
 * before.
 */
#include "game/data/config/TowerConfig.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/config/ConfigText.h"

namespace Script::Data::Config {

namespace {

using engine::db::ErrorKind;
using engine::db::Status;

// Reads one tower row; the first fault it meets is kept in `fault` and ends the reading.
class TowerReader {
  public:
    // Only references are kept, so the row, the lookup and the target must outlive the reader;
    // Build uses it as a temporary within one expression.
    TowerReader(const Tower& row, const TowerConfig::AiLookup& findAi, TowerConfig& out)
        : row_(row), findAi_(findAi), out_(out) {}

    Status Read() {
        if (!ReadRings() || !ReadRingShields() || !ReadFreeShields()) return fault_;
        return Status::Ok();
    }

  private:
    // Returns false in every case, so a caller can store the fault and leave with a single return
    // statement.
    bool Fail(const std::string& what) {
        fault_ = Status::Fail(ErrorKind::Malformed,
                              fmt::format("table \"tower\", row with id {}: {}", row_.id, what));
        return false;
    }
    // Leaves `out` untouched when the text does not parse.
    bool Number(const std::string& column, const std::string& text, int& out) {
        const auto v = ParseWhole(text);
        if (!v)
            return Fail(fmt::format("column \"{}\": \"{}\" is not a whole number", column, text));
        out = *v;
        return true;
    }
    bool Behaviour(const std::string& column, const std::string& text,
                   std::shared_ptr<const AiConfig>& out) {
        int id = 0;
        if (!Number(column, text, id)) return false;
        // A null from the lookup means an unknown id and becomes a fault, so a ring or shield
        // piece is never stored without its behaviour.
        out = findAi_(id);
        if (!out) return Fail(fmt::format("column \"{}\": no \"Ai\" row has ID {}", column, id));
        return true;
    }
    // parts[i], or a fault naming the list that is too short.
    bool Entry(const std::vector<std::string>& parts, size_t i, const std::string& what,
               const std::string*& out) {
        if (i >= parts.size())
            return Fail(
                fmt::format("{} has {} entries, fewer than its models need", what, parts.size()));
        // Points into `parts` rather than copying, so the vector must stay alive while the entry
        // is used.
        out = &parts[i];
        return true;
    }
    // An empty column and a lone "0" both mean that the tower has no such shields, and the
    // optional list stays absent.
    static bool None(const std::string& text) { return text.empty() || text == "0"; }
    // Unlike Fail, this leaves fault_ alone. The row id is appended directly, which is why the
    // messages end in a space.
    void Slip(const char* message) {
        engine::Debug::LogError(fmt::format("{}{}", message, row_.id));
    }

    bool ReadRings() {
        if (row_.soldiers.empty()) return true;
        const auto rings = SplitText(row_.soldiers, ';');
        const auto ais = SplitText(row_.typeAi, ';');
        std::optional<SoldierConfig>* slots[3] = {
            &out_.firstSoldierConfig, &out_.secondSoldierConfig, &out_.thirdSoldierConfig};
        // Ring k takes entry k of typeAi: soldiers "1,2;3" with typeAi "5;6" gives a first ring
        // with slots {1, 2} and behaviour 5, and a second with slot {3} and behaviour 6. Rings
        // after the third are ignored without a fault.
        for (size_t k = 0; k < rings.size() && k < 3; ++k) {
            SoldierConfig ring;
            ring.soldierType = 1;
            for (const auto& part : SplitText(rings[k], ',')) {
                int slot = 0;
                if (!Number("soldiers", part, slot)) return false;
                // The set merges a slot number that is listed twice.
                ring.posSet.insert(slot);
            }
            const std::string* ai = nullptr;
            if (!Entry(ais, k, "column \"typeAi\"", ai)) return false;
            if (!Behaviour("typeAi", *ai, ring.aiConfig)) return false;
            *slots[k] = std::move(ring);
        }
        return true;
    }

    bool ReadRingShields() {
        if (None(row_.type2Model)) return true;
        // Created before any group is read, so the array is present, possibly with empty lists,
        // even when a slip ends the loop at once.
        if (!out_.type2SoldierConfig) out_.type2SoldierConfig.emplace();
        const auto groups = SplitText(row_.type2Model, ';');
        // The target array has three lists and is indexed by g without a further check, so this
        // bound must come first.
        if (groups.size() > 3)
            return Fail(fmt::format("column \"type2Model\" has {} groups, more than three rings",
                                    groups.size()));
        const auto ais = SplitText(row_.type2Ai, ';');
        const auto positions = SplitText(row_.type2Pos, ';');
        const auto speeds = SplitText(row_.type2Speed, ';');
        for (size_t g = 0; g < groups.size(); ++g) {
            // The three length checks run before the group is split; when one fails, this group
            // and those after it are dropped while earlier groups stay.
            if (g >= positions.size()) {
                Slip(" read tower Config type2 Soldier posArr error ");
                break;
            }
            if (g >= speeds.size()) {
                Slip(" read tower Config type2 Soldier speedArr error ");
                break;
            }
            if (g >= ais.size()) {
                Slip(" read tower Config type2 Soldier aiArr error ");
                break;
            }
            const auto models = SplitText(groups[g], ',');
            const auto pos = SplitText(positions[g], ',');
            const auto speed = SplitText(speeds[g], ',');
            std::shared_ptr<const AiConfig> ai;
            // Read once per group and shared by its pieces. A group holding only "0" places still
            // needs a valid id here.
            if (!Behaviour("type2Ai", ais[g], ai)) return false;
            const std::string where = fmt::format("group {} of column ", g);
            for (size_t i = 0; i < models.size(); ++i) {
                // Skipping keeps the index in step with the other lists: models "7,0,9" with
                // positions "1,2,3" give model 7 at slot 1 and model 9 at slot 3.
                if (models[i] == "0") continue;  // an empty place on the ring
                SoldierConfig piece;
                piece.soldierType = 2;
                piece.aiConfig = ai;
                const std::string *p = nullptr, *s = nullptr;
                // The order matters: each Entry must succeed before its pointer is dereferenced,
                // and || stops at the first failure.
                if (!Number("type2Model", models[i], piece.model) ||
                    !Entry(pos, i, where + "\"type2Pos\"", p) ||
                    !Number("type2Pos", *p, piece.type3Angle) ||
                    !Entry(speed, i, where + "\"type2Speed\"", s) ||
                    !Number("type2Speed", *s, piece.selfSpeed))
                    return false;
                (*out_.type2SoldierConfig)[g].push_back(std::move(piece));
            }
        }
        return true;
    }

    bool ReadFreeShields() {
        if (None(row_.type3Model)) return true;
        if (!out_.type3SoldierConfig) out_.type3SoldierConfig.emplace();
        // Positions are separated by ';' because each is itself a "radius,angle" pair: models
        // "4,5", positions "10,0;12,90" and speeds "1,2" give a second shield with model 5, radius
        // 12, angle 90 and speed 2.
        const auto models = SplitText(row_.type3Model, ',');
        const auto positions = SplitText(row_.type3Pos, ';');
        const auto speeds = SplitText(row_.type3Speed, ',');
        for (size_t i = 0; i < models.size(); ++i) {
            const std::string *p = nullptr, *s = nullptr;
            if (!Entry(positions, i, "column \"type3Pos\"", p)) return false;
            const auto pair = SplitText(*p, ',');
            // An incomplete pair ends the list but keeps the shields already added; parts after
            // the second are ignored.
            if (pair.size() < 2) {
                Slip(" read tower Config type 3 Soldier posArr error ");
                break;
            }
            SoldierConfig shield;
            shield.soldierType = 3;
            if (!Number("type3Model", models[i], shield.model) ||
                !Number("type3Pos", pair[0], shield.type3Radius) ||
                !Number("type3Pos", pair[1], shield.type3Angle) ||
                !Entry(speeds, i, "column \"type3Speed\"", s) ||
                !Number("type3Speed", *s, shield.selfSpeed))
                return false;
            out_.type3SoldierConfig->push_back(std::move(shield));
        }
        return true;
    }

    const Tower& row_;
    const TowerConfig::AiLookup& findAi_;
    TowerConfig& out_;
    Status fault_;
};

}  // namespace

engine::db::Result<std::shared_ptr<TowerConfig>> TowerConfig::Build(const Tower& row,
                                                                    const AiLookup& findAi) {
    auto config = std::make_shared<TowerConfig>();
    config->row = row;
    if (Status s = TowerReader(row, findAi, *config).Read(); !s.ok()) return s;
    return config;
}

}  // namespace Script::Data::Config

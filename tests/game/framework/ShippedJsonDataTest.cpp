// The JSON documents the game ships: every text key the code and the scenes use is translated,
// the wheel's chances make a whole, the offline rule and the settings are usable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/testing/Harness.h"
#include "game/framework/CloudDataReader.h"
#include "game/framework/LanguageData.h"
#include "game/framework/OffLineData.h"
#include "game/framework/SettlementProbabilityData.h"

using namespace Quorl_Framework;

namespace {

// Reads a shipped document through the engine's resources and hands it to its data holder. Load
// returns void because gtest's ASSERT macros need that; a failed one leaves Load only, and the
// calling test goes on to its own checks.
class ShippedJsonDataTest : public engine::test::EngineTest {
  protected:
    template <class Holder>
    static void Load(Holder& holder, const char* path) {
        std::optional<std::string> text = engine::Resources::LoadText(path);
        ASSERT_TRUE(text.has_value()) << path;
        std::string error;
        ASSERT_TRUE(holder.SetData(*text, error)) << path << ": " << error;
    }
};

// Keys the game's code asks for by name, and whether the text is a format with {0}.
struct CodeKey {
    const char* key;
    bool format;
};
// This list is kept by hand: a key newly used in code is checked for both languages and its {0}
// slot only once it is added here. Keys in scenes and prefabs are gathered from the files instead.
constexpr CodeKey kCodeKeys[] = {
    {"stage_unlock", true}, {"try_again", false},    {"come_back_later", false},
    {"tips", false},        {"ads_reward", false},   {"artillery_is", false},
    {"attack_add", true},   {"level_up", false},     {"best_time", true},
    {"current_time", true}, {"more_collect", false}, {"resurrection_gift10s", false},
    {"item_attack", false},
};

// Walks the whole document, since a component with a translateKey can sit at any depth. A value
// that is not a string is not collected but is still searched, and the set folds repeated keys
// into one.
void CollectTranslateKeys(const nlohmann::json& j, std::set<std::string>& keys) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "translateKey" && it->is_string()) keys.insert(it->get<std::string>());
            CollectTranslateKeys(*it, keys);
        }
    } else if (j.is_array()) {
        for (const auto& e : j)
            CollectTranslateKeys(e, keys);
    }
}

// Gathers keys from three sources, the list above, the item ids and the scene and prefab files,
// then looks each one up in the shipped table.
TEST_F(ShippedJsonDataTest, EveryKeyTheGameUsesIsTranslatedInBothLanguages) {
    auto& table = LanguageData::Instance();
    Load(table, "JsonData/LanguageData");

    std::vector<CodeKey> keys(std::begin(kCodeKeys), std::end(kCodeKeys));
    std::vector<std::string> owned;  // storage for the item keys
    std::optional<std::string> items = engine::Resources::LoadText("config/items");
    ASSERT_TRUE(items.has_value());
    const auto itemList = nlohmann::json::parse(*items).at("items");
    // The exact count keeps a shortened or empty item list from passing with fewer keys checked.
    ASSERT_EQ(itemList.size(), 16u);
    for (const auto& item : itemList) {
        const int id = item.at("id").get<int>();
        // Item texts are found by id: an item with id 3 needs both "item_name_3" and
        // "item_skill_3".
        owned.push_back("item_name_" + std::to_string(id));
        owned.push_back("item_skill_" + std::to_string(id));
    }

    std::set<std::string> sceneKeys;
    const std::filesystem::path root = engine::Application::assetsPath();
    for (const char* folder : {"scenes", "prefabs"}) {
        // Either folder may be absent; iterating over a missing one would throw.
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& f : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (f.path().extension() != ".json") continue;
            std::ifstream in(f.path());
            // Scene and prefab files may carry comments; a file that does not parse is a fault
            // here, not a file with no keys.
            const auto doc = nlohmann::json::parse(in, nullptr, false, true);
            ASSERT_FALSE(doc.is_discarded()) << f.path() << " does not parse";
            CollectTranslateKeys(doc, sceneKeys);
        }
    }
    // The scene keys go into owned before any pointer is taken, because CodeKey stores a bare
    // const char*. Adding to owned after the loop below could move its strings and leave those
    // pointers dangling.
    owned.insert(owned.end(), sceneKeys.begin(), sceneKeys.end());
    for (const auto& k : owned)
        keys.push_back({k.c_str(), false});

    for (const auto& k : keys) {
        const LanguageDataSeria* e = table.GetDataFromId(std::string(k.key));
        // This has to be an ASSERT, since the entry is dereferenced right below.
        ASSERT_NE(e, nullptr) << "no translation for \"" << k.key << "\"";
        EXPECT_FALSE(e->en.empty()) << k.key;
        EXPECT_FALSE(e->zh_cn.empty()) << k.key;
        // Both languages need the slot: without {0} the number would have no place in the text.
        if (k.format) {
            EXPECT_NE(e->en.find("{0}"), std::string::npos) << k.key;
            EXPECT_NE(e->zh_cn.find("{0}"), std::string::npos) << k.key;
        }
    }

    // insert reports false in second when the id is already present, so each repeated row fails
    // under its own id.
    std::set<std::string> ids;
    for (int i = 0; i < table.GetLength(); ++i)
        EXPECT_TRUE(ids.insert(table.GetDataFromIndex(i)->id).second)
            << "\"" << table.GetDataFromIndex(i)->id << "\" is listed twice";
}

// Each entry is shown in either language, so neither text may be missing, and a format's slots
// and colour tags must be the same in both or one language loses a number or a colour.
TEST_F(ShippedJsonDataTest, EveryEntryHasBothLanguagesWithTheSameSlotsAndTags) {
    auto& table = LanguageData::Instance();
    Load(table, "JsonData/LanguageData");
    // Collects every occurrence of each mark. A multiset keeps counts but not positions, so a
    // translation may reorder its slots, yet "{0} {0}" against "{0}" differs. Line breaks count as
    // marks too. Only the start of a colour tag is matched, so the colour value itself is not
    // compared.
    auto marks = [](const std::string& s) {
        std::multiset<std::string> out;
        for (const char* mark : {"{0}", "{1}", "{2}", "<color=", "</color>", "<b>", "</b>", "\n"})
            for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + 1))
                out.insert(mark);
        return out;
    };
    // Guards against a truncated table, for which the loop below would check little or nothing.
    ASSERT_GT(table.GetLength(), 100);
    for (int i = 0; i < table.GetLength(); ++i) {
        const LanguageDataSeria& e = *table.GetDataFromIndex(i);
        EXPECT_FALSE(e.en.empty()) << "\"" << e.id << "\" has no English text";
        EXPECT_FALSE(e.zh_cn.empty()) << "\"" << e.id << "\" has no Chinese text";
        EXPECT_EQ(marks(e.en), marks(e.zh_cn))
            << "\"" << e.id << "\": " << e.en << " / " << e.zh_cn;
    }
}

// Ids must run from 1 to 8 without a gap, since each sector is fetched by id. The chances are
// whole numbers, so their sum can be compared exactly with 100; changing one sector means
// adjusting another.
TEST_F(ShippedJsonDataTest, TheWheelHasEightSectorsWhoseChancesMakeAHundred) {
    auto& wheel = SettlementProbabilityData::Instance();
    Load(wheel, "JsonData/SettlementProbability");
    ASSERT_EQ(wheel.GetLength(), 8);
    int sum = 0;
    for (int id = 1; id <= 8; ++id) {
        const SettlementProbabilityDataSeria* s = wheel.GetDataFromId(id);
        EXPECT_EQ(s->id, id);
        EXPECT_GE(s->multipleRate, 2) << "sector " << id << " should pay more than a skip";
        EXPECT_GT(s->probability, 0) << "sector " << id;
        sum += s->probability;
    }
    EXPECT_EQ(sum, 100);
}

// Checks relations for the offline rule but exact values for the settings, so tuning the rule's
// times is free within these bounds while changing either setting needs an edit here.
TEST_F(ShippedJsonDataTest, TheOfflineRuleAndTheSettingsAreUsable) {
    auto& offline = OffLineData::Instance();
    Load(offline, "JsonData/offline");
    const OffLineDataSeria* rule = offline.GetDataFromId(1);
    ASSERT_NE(rule, nullptr);
    EXPECT_GT(rule->time, 0);
    EXPECT_GT(rule->timeDiamond, 0);
    // The limit may equal timeDiamond but not fall below it; otherwise the limit would be reached
    // before that time.
    EXPECT_GE(rule->timeLimit, rule->timeDiamond);

    // The settings come through their own reader, not through Load, and its last error explains a
    // failed read.
    std::optional<Script::Data::GameCloudData> settings = Script::Data::CloudDataReader::Read();
    ASSERT_TRUE(settings.has_value()) << Script::Data::CloudDataReader::LastError();
    EXPECT_EQ(settings->C_InterTimeCd, 40);
    EXPECT_EQ(settings->C_InterStartLevel, 1);
}

}  // namespace

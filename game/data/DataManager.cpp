// DataManager: the single instance, start-up and the configuration side.
#include "game/data/DataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace Script::Data {

using engine::db::ErrorKind;
using engine::db::Status;

namespace {

// Holds the single instance. The first call also registers, once, a reset handler that destroys
// the instance when the engine resets; the next Instance() then builds a fresh one with nothing
// carried over.
std::unique_ptr<DataManager>& Slot() {
    static std::unique_ptr<DataManager> instance;
    static bool once = [] {
        engine::OnReset([] { instance.reset(); });
        return true;
    }();
    (void)once;
    return instance;
}

DataManager::CloudDataReader& CloudReader() {
    static DataManager::CloudDataReader reader;
    return reader;
}

// Turns 0-255 channels into the engine's 0-1 range with full opacity: 91 becomes about 0.357.
engine::Color Rgb(int r, int g, int b) {
    return engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// The pointer aims into the map itself, so it holds only until that entry is erased, as
// ClearConfig does at each configuration load.
template <class Map>
auto Lookup(const Map& m, int key) -> const typename Map::mapped_type* {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

DataManager& DataManager::Instance() {
    auto& slot = Slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!slot) slot.reset(new DataManager());
    return *slot;
}

DataManager::DataManager()
    : bloodColor{Rgb(255, 91, 91),  Rgb(255, 91, 153), Rgb(191, 91, 255), Rgb(91, 157, 255),
                 Rgb(91, 255, 160), Rgb(255, 255, 91), Rgb(255, 176, 91), Rgb(255, 73, 69)} {
    // OnFrame is what carries out the deferred player writes. The hook captures this, so the
    // destructor must remove it.
    hook_ = engine::Engine::Get().AddHook(engine::Phase::Routines, [this] { OnFrame(); });
}

DataManager::~DataManager() {
    engine::Engine::Get().RemoveHook(hook_);
    // Closes without flushing: rows still waiting for their frame are written only if Exit ran
    // first.
    if (userDbService) userDbService->Close();
}

void DataManager::SetCloudDataReader(CloudDataReader reader) {
    static bool once = [] {
        engine::OnReset([] { CloudReader() = nullptr; });
        return true;
    }();
    (void)once;
    CloudReader() = std::move(reader);
}

void DataManager::LoadCloudData() {
    if (CloudReader()) CloudReader()(*this);
}

bool DataManager::Start() {
    const std::string version = engine::Settings::GetString(kVersionSetting);
    std::string localCopy;
    Status s;
    {
        // The block ends the service's life before the local copy is removed below; the path is
        // copied out because it is needed after that.
        DataService config("config.db", version, true);
        localCopy = config.path();
        s = config.ok() ? LoadConfig(config) : config.status();
        config.Close();
    }
    if (!s.ok()) {
        configFault_ = "The game data could not be loaded: " + s.message();
        engine::Debug::LogError(configFault_);
        // The local file is only a copy of the packaged one: drop it so that the next start
        // copies afresh instead of failing on the same file forever.
        std::error_code ec;
        if (!localCopy.empty()) std::filesystem::remove(localCopy, ec);
        return false;
    }
    // Must follow the configuration: a new profile builds its items from itemsConfigs, which would
    // still be empty.
    CheckAndLoadUser();
    // The start-up shows the player any fault found here (GameStarter).
    playerTold_ = !PlayerDataFault().empty();
    return true;
}

void DataManager::ClearConfig() {
    towerConfigDict.clear();
    chapterDict.clear();
    aiconfigDict.clear();
    itemsConfigs.clear();
    modeRef.clear();
    upgradeCostConf.clear();
}

Status DataManager::LoadConfig(DataService& service) {
    ClearConfig();
    configFault_.clear();
    // Each failure below goes through here, so a load that stops halfway leaves empty tables
    // rather than a mix.
    auto fail = [&](Status s) {
        ClearConfig();
        return s;
    };

    // Behaviours load before the towers because findAi looks them up in aiconfigDict while each
    // tower is built.
    auto ais = service.getTable<Config::Ai>();
    if (!ais.ok()) return fail(ais.status());
    for (const auto& row : ais.value()) {
        auto ai = Config::AiConfig::FromRow(row);
        if (!ai.ok())
            return fail(
                Status::Fail(ai.status().kind(), service.path() + ": " + ai.status().message()));
        aiconfigDict[row.ID] = std::make_shared<const Config::AiConfig>(std::move(ai).value());
    }

    auto towers = service.getTable<Config::Tower>();
    if (!towers.ok()) return fail(towers.status());
    // A miss gives Build a null pointer without logging, unlike GetAiConfig.
    const Config::TowerConfig::AiLookup findAi = [this](int id) {
        auto it = aiconfigDict.find(id);
        return it == aiconfigDict.end() ? nullptr : it->second;
    };
    for (const auto& row : towers.value()) {
        auto tower = Config::TowerConfig::Build(row, findAi);
        if (!tower.ok())
            return fail(Status::Fail(tower.status().kind(),
                                     service.path() + ": " + tower.status().message()));
        towerConfigDict[row.id] = std::move(tower).value();
        chapterDict[row.chapter].push_back(row.id);
    }
    // The fighting order is ascending tower id, whatever order the rows were stored in.
    for (auto& [chapter, ids] : chapterDict)
        std::sort(ids.begin(), ids.end());

    auto items = service.getTable<Config::BasicData>();
    if (!items.ok()) return fail(items.status());
    for (auto& row : items.value())
        itemsConfigs[row.id] = row;

    auto models = service.getTable<Config::TowerModelBroken>();
    if (!models.ok()) return fail(models.status());
    // Keyed by the Model column, which is the number GetModelBroken searches for.
    for (auto& row : models.value())
        modeRef[row.Model] = row;

    auto costs = service.getTable<Config::UpgradeConsumption>();
    if (!costs.ok()) return fail(costs.status());
    for (auto& row : costs.value())
        upgradeCostConf[row.ID] = row;

    // Runs only once all tables are in, so a failed load leaves the remote settings unread.
    LoadCloudData();
    return Status::Ok();
}

// Returns a copy, so changing it leaves chapterDict alone. LoadConfig creates a chapter's entry
// together with its first tower, so a loaded chapter's list is not empty.
std::optional<std::vector<int>> DataManager::GetTowerChaper(int chapter) const {
    auto it = chapterDict.find(chapter);
    if (it == chapterDict.end()) return std::nullopt;
    return it->second;
}

// Shared ownership lets a caller keep using a tower after ClearConfig has emptied the dictionary.
std::shared_ptr<const Config::TowerConfig> DataManager::GetTowerConfig(int id) const {
    auto it = towerConfigDict.find(id);
    return it == towerConfigDict.end() ? nullptr : it->second;
}

std::shared_ptr<const Config::AiConfig> DataManager::GetAiConfig(int id) const {
    auto it = aiconfigDict.find(id);
    if (it != aiconfigDict.end()) return it->second;
    engine::Debug::LogError(fmt::format("GetAiConfig: no behaviour with ID {}", id));
    return nullptr;
}

const Config::BasicData* DataManager::GetItemConfig(int id) const {
    return Lookup(itemsConfigs, id);
}

const Config::TowerModelBroken* DataManager::GetModelBroken(int model) const {
    return Lookup(modeRef, model);
}

const Config::UpgradeConsumption* DataManager::GetCostByLevel(int level) const {
    return Lookup(upgradeCostConf, level);
}

}  // namespace Script::Data

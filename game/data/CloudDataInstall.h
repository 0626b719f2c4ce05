#pragma once
// Hands the remote settings to DataManager, which reads them as the last step of loading the
// configuration. Call once at start-up, before DataManager::Start.
#include "game/data/DataManager.h"
#include "game/framework/CloudDataReader.h"

namespace Script::Data {

inline void InstallCloudDataReader() {
    DataManager::SetCloudDataReader([](DataManager& manager) {
        if (std::optional<GameCloudData> settings = CloudDataReader::Read())
            settings->CopyTo(manager);
    });
}

}  // namespace Script::Data

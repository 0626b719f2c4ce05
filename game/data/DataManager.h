#pragma once
// The one owner of the game's data: the configuration read whole from config.db at start-up,
// and the player's profile in user.db, mirrored in memory. Everything else reads and changes
// the data through here.
//
// Player rows changed in memory are written back one frame later (UpdateUser,
// updateItemLevel); all rows due in a frame are written in one transaction, so a crash never
// keeps half of a change. A user.db that cannot be read is kept aside under another name and a
// new profile starts; a profile that cannot be written stays in memory and is retried with the
// next change. Either way PlayerDataFault() says what happened, for the interface to show.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/db/Status.h"
#include "game/data/BattleBuff.h"
#include "game/data/DataService.h"
#include "game/data/User.h"
#include "game/data/UserItem.h"
#include "game/data/UserLevelData.h"
#include "game/data/config/BasicData.h"
#include "game/data/config/TowerConfig.h"
#include "game/data/config/TowerModelBroken.h"
#include "game/data/config/UpgradeConsumption.h"

namespace Script::Data {

class DataManager {
  public:
    // The build setting that holds the application's version (the configuration copy's
    // suffix).
    static constexpr const char* kVersionSetting = "app.version";
    static constexpr int uid = 1;

    static DataManager& Instance();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // ---- start-up
    // Loads the configuration (a fault there ends the load: false, ConfigFault() says why),
    // then the player. Player problems do not stop the game; they show in PlayerDataFault().
    bool Start();
    engine::db::Status LoadConfig(DataService& service);
    // Reads the remote settings through the reader installed by the settings module; keeps
    // the defaults without one.
    void LoadCloudData();
    using CloudDataReader = std::function<void(DataManager&)>;
    static void SetCloudDataReader(CloudDataReader reader);
    const std::string& ConfigFault() const { return configFault_; }

    // ---- configuration
    std::optional<std::vector<int>> GetTowerChaper(int chapter) const;
    std::shared_ptr<const Config::TowerConfig> GetTowerConfig(int id) const;
    // Ids come from the load, so a miss is a programming fault: logged, null returned.
    std::shared_ptr<const Config::AiConfig> GetAiConfig(int id) const;
    const Config::BasicData* GetItemConfig(int id) const;
    int GetItemConfigLength() const { return static_cast<int>(itemsConfigs.size()); }
    const Config::TowerModelBroken* GetModelBroken(int model) const;
    const Config::UpgradeConsumption* GetCostByLevel(int level) const;

    std::map<int, std::shared_ptr<const Config::TowerConfig>> towerConfigDict;
    std::map<int, std::vector<int>> chapterDict;  // level -> tower ids, ascending
    std::map<int, std::shared_ptr<const Config::AiConfig>> aiconfigDict;
    std::map<int, Config::BasicData> itemsConfigs;
    std::map<int, Config::TowerModelBroken> modeRef;
    std::map<int, Config::UpgradeConsumption> upgradeCostConf;

    int C_MidInterSwitch = 1;
    int C_WinInterSwitch = 1;
    int C_InterStartLevel = 2;
    int C_InterTimeCd = 20;
    int C_RatePanelLevel = 10;
    int C_VersionB = 0;

    const std::array<engine::Color, 8> bloodColor;

    // ---- player
    engine::db::Status CheckAndLoadUser();
    Script::Data::User& User() { return user; }
    // Writes the user row one frame from now.
    void UpdateUser();
    // Unlocks a locked item at its type's level, or raises an unlocked one and its unlocked
    // siblings by one; the changed rows are written one frame from now. `level` is unused.
    void updateItemLevel(int idx, int level);
    const Script::Data::UserItem* GetIUserItem(int id) const;
    // Copies of the items of one type, in load order.
    std::vector<Script::Data::UserItem> GetUserItemsByType(int type) const;
    // Stores a level's best time and stars now.
    void UpdateUserLevelStar(int level, int minTime, int star);
    const Script::Data::UserLevelData* GetUserLevelData(int level) const;
    void AndBattleBuff(std::shared_ptr<BattleBuff> info);
    void RemoveBattleBuff(const std::shared_ptr<BattleBuff>& info);
    bool IsAdClosed() const { return user.adsCost > 0; }
    // Every sound of the game plays only while this holds, checked at the moment of playing.
    bool IsSoundOn() const { return user.soundOn == 1; }
    // Writes what is still due, then closes user.db.
    void Exit();

    // Empty while the profile loads and saves normally; otherwise a sentence for the player.
    std::string PlayerDataFault() const { return writeFault_.empty() ? loadNotice_ : writeFault_; }
    // Writes everything that is due now, whatever its frame (used by Exit and by tests).
    engine::db::Status FlushPlayerWrites();

    std::unique_ptr<DataService> userDbService;
    Script::Data::User user;
    std::map<int, Script::Data::UserItem> itemsDict;
    std::map<int, Script::Data::UserLevelData> userLevelDatas;
    std::vector<std::shared_ptr<BattleBuff>> GameBuff;

  private:
    DataManager();
    void ClearConfig();
    // How far opening the profile got: a failure before the profile was read leaves nothing
    // that may be written over.
    struct UserLoad {
        engine::db::Status status;
        bool profileRead = false;
    };
    UserLoad OpenAndLoadUser();
    engine::db::Status CreateProfile();
    engine::db::Status LoadLevelRecords();
    Script::Data::User NewUser() const;
    std::vector<Script::Data::UserItem> NewItems() const;
    bool KeepUnreadableAside(const std::string& path, const engine::db::Status& why);
    void StartInMemory(const engine::db::Status& why);
    void Defer(bool userRow, int itemId);
    void OnFrame();
    void NoteWriteFault(const engine::db::Status& s);

    std::string configFault_;
    std::string loadNotice_;
    std::string writeFault_;
    std::vector<int> itemOrder_;  // ids of itemsDict in load order
    // Rows waiting for their frame (the user row, item ids in the order they changed) and
    // level rows whose immediate write failed, retried with the next write.
    bool userDirty_ = false;
    std::vector<int> dirtyItems_;
    std::vector<int> dirtyLevels_;
    int dueFrame_ = -1;  // -1: nothing scheduled
    // Failed writes in a row; whether the player was shown a save fault this run (start-up shows
    // the one it finds).
    static constexpr int kFailedWritesToTell = 2;
    int failedWrites_ = 0;
    bool playerTold_ = false;
    int hook_ = 0;
};

}  // namespace Script::Data

// DataManager: the player side (profile, items, level results, chest buffs, deferred writes).
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/MessageBox.h"
#include "game/data/DataManager.h"
#include "game/data/ProfileRules.h"
#include "game/framework/LanguageMgr.h"

namespace Script::Data {

namespace fs = std::filesystem;
using engine::db::ErrorKind;
using engine::db::Status;
using engine::db::Transaction;

namespace {
// Keeps the first position and skips repeats, so a row changed several times before a flush is
// written once.
template <class T>
void AppendOnce(std::vector<T>& v, const T& x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
}  // namespace

Script::Data::User DataManager::NewUser() const {
    Script::Data::User u;
    if (engine::Application::isDebugBuild()) u.diamaond = u.starsNow = 10000;
    return u;
}

// Makes one item per configured entry, in ascending id order because itemsConfigs is a sorted map.
// Only id 1 starts unlocked, at level 1; level 0 means locked.
std::vector<Script::Data::UserItem> DataManager::NewItems() const {
    std::vector<Script::Data::UserItem> items;
    for (const auto& [id, cfg] : itemsConfigs)
        items.push_back({id, cfg.itemType, 0, id == 1 ? 1 : 0});
    return items;
}

// Opens the profile and takes one of three ways on a failure. An unreadable file is moved aside
// and opening is tried once more. A failure before the profile was read leads to a game in memory
// without a database. A failure after that keeps the loaded profile and leaves the unsaved rows
// queued.
Status DataManager::CheckAndLoadUser() {
    loadNotice_.clear();
    writeFault_.clear();
    failedWrites_ = 0;
    userDirty_ = false;
    dirtyItems_.clear();
    dirtyLevels_.clear();
    dueFrame_ = -1;

    UserLoad load = OpenAndLoadUser();
    if (!load.status.ok() && load.status.unreadable()) {
        const std::string path = userDbService ? userDbService->path() : std::string();
        userDbService.reset();
        if (path.empty() || !KeepUnreadableAside(path, load.status)) {
            StartInMemory(load.status);
            return load.status;
        }
        const std::string notice = loadNotice_;
        load = OpenAndLoadUser();
        if (load.status.ok()) {
            loadNotice_ = notice;
            return Status::Ok();
        }
    }
    if (load.status.ok()) return load.status;
    if (!load.profileRead) {
        StartInMemory(load.status);
    } else {
        // The profile is in memory; what could not be stored is retried with the next write.
        NoteWriteFault(load.status);
    }
    return load.status;
}

// profileRead turns true only after the shape, tables, rows and ranges have all passed, which
// tells CheckAndLoadUser whether memory holds a usable profile. A failed CreateProfile does not
// stop the load, since its rows are already in memory.
DataManager::UserLoad DataManager::OpenAndLoadUser() {
    UserLoad load;
    itemsDict.clear();
    itemOrder_.clear();
    userLevelDatas.clear();
    userDbService = std::make_unique<DataService>("user.db");
    if (!userDbService->ok()) {
        load.status = userDbService->status();
        return load;
    }
    // What cannot be used is found before anything is written to it.
    if (Status shape = ProfileRules::CheckShape(userDbService->_connection); !shape.ok()) {
        load.status = shape;
        return load;
    }
    // The braced list is built first, so all three calls run before the loop checks a status; the
    // first failure in the list is the one returned.
    for (Status s : {userDbService->CreateDB<Script::Data::User>(),
                     userDbService->CreateDB<Script::Data::UserItem>(),
                     userDbService->CreateDB<Script::Data::UserLevelData>()}) {
        if (!s.ok()) {
            load.status = s;
            return load;
        }
    }
    auto found = userDbService->getTableData<Script::Data::User>(uid);
    if (!found.ok()) {
        load.status = found.status();
        return load;
    }
    if (found.value()) {
        auto items = userDbService->getTable<Script::Data::UserItem>();
        if (!items.ok()) {
            load.status = items.status();
            return load;
        }
        user = *found.value();
        for (const auto& item : items.value()) {
            // If an id appears twice, the later row wins but the id keeps one place in the order.
            if (!itemsDict.count(item.id)) itemOrder_.push_back(item.id);
            itemsDict[item.id] = item;
        }
    } else {
        if (Status orphans = ProfileRules::CheckNothingWithoutPlayer(userDbService->_connection);
            !orphans.ok()) {
            load.status = orphans;
            return load;
        }
        load.status = CreateProfile();
    }
    auto levels = userDbService->getTable<Script::Data::UserLevelData>();
    if (!levels.ok()) {
        load.status = levels.status();
        return load;
    }
    for (const auto& row : levels.value())
        userLevelDatas[row.level] = row;
    if (Status ranges =
            ProfileRules::CheckRanges(userDbService->path(), user, itemsDict, userLevelDatas);
        !ranges.ok()) {
        load.status = ranges;
        return load;
    }
    load.profileRead = true;
    Status created = LoadLevelRecords();
    if (load.status.ok()) load.status = created;
    return load;
}

Status DataManager::CreateProfile() {
    user = NewUser();
    const auto items = NewItems();
    for (const auto& item : items) {
        itemsDict[item.id] = item;
        itemOrder_.push_back(item.id);
    }
    // The user row and its items appear together or not at all: a start cut short here
    // simply creates the profile again next time.
    Transaction t(userDbService->_connection);
    Status s = t.began();
    if (s.ok()) s = userDbService->SaveTable(user);
    if (s.ok()) s = userDbService->SaveTableAll(items);
    if (s.ok()) s = t.Commit();
    if (!s.ok()) {
        // Queued without a due frame: the rows go out with the next scheduled flush or at Exit.
        userDirty_ = true;
        for (const auto& item : items)
            AppendOnce(dirtyItems_, item.id);
    }
    return s;
}

// Fills the gaps from level 1 up to user.chapter. With chapter 3 and only level 1 stored, level 2
// is added with 1 star and level 3, the current one, with 0.
Status DataManager::LoadLevelRecords() {
    std::vector<Script::Data::UserLevelData> created;
    for (int level = 1; level <= user.chapter; ++level) {
        if (userLevelDatas.count(level)) continue;
        Script::Data::UserLevelData rec{level, 0, level < user.chapter ? 1 : 0};
        userLevelDatas[level] = rec;
        created.push_back(rec);
    }
    if (created.empty()) return Status::Ok();
    Status s = userDbService->SaveTableAll(created);
    if (!s.ok())
        for (const auto& rec : created)
            AppendOnce(dirtyLevels_, rec.level);
    return s;
}

// Picks a free name, user.db.unreadable first and then user.db.unreadable.1, so a file kept
// earlier is not overwritten. False means the database itself could not be moved.
bool DataManager::KeepUnreadableAside(const std::string& path, const Status& why) {
    std::error_code ec;
    std::string aside = path + ".unreadable";
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = fmt::format("{}.unreadable.{}", path, n);
    fs::rename(path, aside, ec);
    if (ec) {
        engine::Debug::LogError(
            fmt::format("{} cannot be read and cannot be moved aside: {}", path, ec.message()));
        return false;
    }
    // A journal belongs to its database: it travels with it rather than meeting the new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    loadNotice_ = fmt::format(
        "Your saved progress could not be read, so a new game was started. The old file was kept "
        "as {} ({})",
        aside, why.message());
    engine::Debug::LogError(loadNotice_);
    return true;
}

// With no service, later flushes fail as NotOpen and keep their rows queued, so the profile lives
// only in memory.
void DataManager::StartInMemory(const Status& why) {
    userDbService.reset();
    itemsDict.clear();
    itemOrder_.clear();
    userLevelDatas.clear();
    user = NewUser();
    for (const auto& item : NewItems()) {
        itemsDict[item.id] = item;
        itemOrder_.push_back(item.id);
    }
    userLevelDatas[1] = {1, 0, 0};
    loadNotice_ = "Your progress cannot be saved on this device, so this game will not be kept (" +
                  why.message() + ")";
    engine::Debug::LogError(loadNotice_);
}

// Only marks the row: the values user holds at the flush are what gets stored, including changes
// made after this call.
void DataManager::UpdateUser() { Defer(true, 0); }

void DataManager::updateItemLevel(int idx, int /*level*/) {
    auto it = itemsDict.find(idx);
    if (it == itemsDict.end()) {
        const Config::BasicData* cfg = GetItemConfig(idx);
        if (!cfg) {
            engine::Debug::LogError(fmt::format("updateItemLevel: no item with id {}", idx));
            return;
        }
        // A profile older than this item has no row for it: make it now rather than take the
        // player's price for nothing.
        it = itemsDict.emplace(idx, Script::Data::UserItem{idx, cfg->itemType, 0, 0}).first;
        itemOrder_.push_back(idx);
    }
    Script::Data::UserItem& item = it->second;
    // Unlocking joins the type's shared level: siblings at 3 give this item 3, while a type with
    // nothing unlocked starts at 1.
    if (item.itemLevel <= 0) {
        int level = 1;
        for (const auto& [id, other] : itemsDict)
            if (other.itemType == item.itemType) level = std::max(level, other.itemLevel);
        item.itemLevel = level;
        Defer(false, idx);
        return;
    }
    // Unlocked siblings are set to this item's new level rather than each raised by one, so a type
    // at 3 moves to 4 together. At kMaxItemLevel the level stays put.
    item.itemLevel = std::min(item.itemLevel + 1, ProfileRules::kMaxItemLevel);
    Defer(false, idx);
    for (int id : itemOrder_) {
        Script::Data::UserItem& other = itemsDict[id];
        if (id == idx || other.itemType != item.itemType || other.itemLevel <= 0) continue;
        other.itemLevel = item.itemLevel;
        Defer(false, id);
    }
}

const Script::Data::UserItem* DataManager::GetIUserItem(int id) const {
    auto it = itemsDict.find(id);
    return it == itemsDict.end() ? nullptr : &it->second;
}

// The at() call relies on itemOrder_ and itemsDict holding the same ids, so code that adds to one
// must add to the other.
std::vector<Script::Data::UserItem> DataManager::GetUserItemsByType(int type) const {
    std::vector<Script::Data::UserItem> out;
    for (int id : itemOrder_) {
        const auto& item = itemsDict.at(id);
        if (item.itemType == type) out.push_back(item);
    }
    return out;
}

// Replaces the stored record without comparing, so the caller decides whether the new result is
// better. On failure the row is queued but no flush is scheduled; it waits for the next one.
void DataManager::UpdateUserLevelStar(int level, int minTime, int star) {
    userLevelDatas[level] = {level, minTime, star};
    Status s = userDbService && userDbService->ok()
                   ? userDbService->SaveTable(userLevelDatas[level])
                   : Status::Fail(ErrorKind::NotOpen, "no player database is open");
    if (!s.ok()) {
        AppendOnce(dirtyLevels_, level);
        NoteWriteFault(s);
    }
}

const Script::Data::UserLevelData* DataManager::GetUserLevelData(int level) const {
    auto it = userLevelDatas.find(level);
    return it == userLevelDatas.end() ? nullptr : &it->second;
}

void DataManager::AndBattleBuff(std::shared_ptr<BattleBuff> info) {
    GameBuff.push_back(std::move(info));
}

// Matches by pointer, not by type, and removes one entry; an unknown buff changes nothing.
void DataManager::RemoveBattleBuff(const std::shared_ptr<BattleBuff>& info) {
    auto it = std::find(GameBuff.begin(), GameBuff.end(), info);
    if (it != GameBuff.end()) GameBuff.erase(it);
}

// The flush needs the open database, so it comes before Close. A failed flush does not stop the
// closing.
void DataManager::Exit() {
    FlushPlayerWrites();
    if (userDbService) userDbService->Close();
    userDbService.reset();
}

// Item id 0 means no item row. The earliest due frame wins: a change made inside frame 100 is due
// at 101, and a later change does not push that back.
void DataManager::Defer(bool userRow, int itemId) {
    if (userRow) userDirty_ = true;
    if (itemId > 0) AppendOnce(dirtyItems_, itemId);
    // Inside a frame the write waits for the next one; between frames, the next frame is it.
    const int frame = engine::Time::frameCount() + (engine::Engine::Get().insideFrame() ? 1 : 0);
    if (dueFrame_ < 0 || frame < dueFrame_) dueFrame_ = frame;
}

void DataManager::OnFrame() {
    if (dueFrame_ >= 0 && engine::Time::frameCount() >= dueFrame_) FlushPlayerWrites();
}

Status DataManager::FlushPlayerWrites() {
    // Cleared before the write, so a failure is not retried every frame but waits for the next
    // Defer or Exit.
    dueFrame_ = -1;
    if (!userDirty_ && dirtyItems_.empty() && dirtyLevels_.empty()) return Status::Ok();
    if (!userDbService || !userDbService->ok()) {
        Status s = Status::Fail(ErrorKind::NotOpen, "no player database is open");
        NoteWriteFault(s);
        return s;
    }
    // Whole rows, written over whatever is stored: a row lost to an earlier failure comes back.
    Transaction t(userDbService->_connection);
    Status s = t.began();
    if (s.ok() && userDirty_) s = userDbService->SaveTable(user);
    for (size_t i = 0; s.ok() && i < dirtyItems_.size(); ++i)
        s = userDbService->SaveTable(itemsDict.at(dirtyItems_[i]));
    for (size_t i = 0; s.ok() && i < dirtyLevels_.size(); ++i)
        s = userDbService->SaveTable(userLevelDatas.at(dirtyLevels_[i]));
    if (s.ok()) s = t.Commit();
    if (!s.ok()) {
        NoteWriteFault(s);  // everything stays due and goes with the next write
        return s;
    }
    userDirty_ = false;
    dirtyItems_.clear();
    dirtyLevels_.clear();
    writeFault_.clear();
    failedWrites_ = 0;
    return Status::Ok();
}

// The same text is logged once while it repeats. A successful flush resets the counter, so the box
// needs a second failure in a row: the first returns at 1 < 2, the next shows it.
void DataManager::NoteWriteFault(const Status& s) {
    const std::string text = "Your progress could not be saved (" + s.message() + ")";
    if (text != writeFault_) engine::Debug::LogError(text);
    writeFault_ = text;
    // One failure may pass with the next write; a save that fails again is the player's to know,
    // once a run, not only the log's.
    if (++failedWrites_ < kFailedWritesToTell || playerTold_) return;
    playerTold_ = true;
    engine::MessageBox::Show(Quorl_Framework::LanguageMgr::GetText("tips"), text);
}

}  // namespace Script::Data

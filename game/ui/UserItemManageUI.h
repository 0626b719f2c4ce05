#pragma once
// The weapon panel: the list of every gun (or armed drone, or bombing drone) the player's
// profile holds, where an owned one is equipped, a locked one bought with diamonds or unlocked
// by watching rewarded videos (one counter per type, shared by its locked items).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/User.h"
#include "game/data/UserItem.h"

class UserItemManageUI : public engine::ComponentOf<UserItemManageUI> {
  public:
    Script::Data::User* userData = nullptr;
    std::vector<Script::Data::UserItem> items;
    int itemType = 1;
    engine::Ref<engine::GameObject> upCell;  // the row template

    void Awake() override;

    // `_cellItem` is not used.
    void Init(int _itemType, engine::GameObject* _cellItem = nullptr);
    void UnlockVedioReward();
    void onSelectItem(int id);
    void unLockCanoon(int idx, int cost);
    void OnVedioUnlockClick();

    // Rows are named by their item ("item7"), so each can be found by its path.
    static std::string RowName(int itemId);
    // The list's rows: "upgradePanel/" + kContent + "/" + RowName(id).
    static constexpr const char* kContent = "scroll/Viewport/Content";

    // The type's equipped id and its video counter in the player record.
    static int& EquippedId(Script::Data::User& user, int type);
    static int& VideoCount(Script::Data::User& user, int type);

  private:
    void initUi();
    void FillRow(engine::GameObject& row, const Script::Data::UserItem& item);
    engine::Transform* Content() const;
    // The highest level among the type's owned items, at least 1.
    int TypeLevel() const;
    // The list's scroll view moves its "Viewport/Content".
    void HookScrollView();
};

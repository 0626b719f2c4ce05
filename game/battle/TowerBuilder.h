#pragma once
// One tower slot of the game scene: builds its tower from the configuration, raises it, takes the
// hits, drops the pieces when one breaks and clears the tower when it is won.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/TextMesh.h"
#include "game/battle/GameResConfig.h"
#include "game/battle/OBTYPE.h"
#include "game/data/config/TowerConfig.h"

class BlockObject;
class TowerFloorData;

class TowerBuilder : public engine::ComponentOf<TowerBuilder, ObjectDataBase> {
  public:
    std::shared_ptr<const Script::Data::Config::TowerConfig> data;
    engine::Ref<engine::GameObject> stageModel1;  // prefab: the holder of one floor
    engine::Ref<BlockObject> outBlock;
    engine::Ref<BlockObject> midBlock;
    engine::Ref<BlockObject> innerBlock;
    engine::Ref<engine::TextMesh> hpLable;
    engine::Ref<engine::AudioSource> audio;
    float towerHeight = 1.88f;
    bool towerOk = false;
    engine::Vec3 basePos;
    std::vector<engine::Ref<TowerFloorData>> towerFloors;  // bottom first; the top last
    float curveTime = 0;

    void Awake() override;

    bool CreateTower(int id, bool isLast);
    void clearTower();
    int getCurrentFloorHp() const;
    void onHit(float attackValue, bool shake);
    // The HUD bar after a hit: the bottom piece's remaining share and hit points.
    void ShowHitOnBar();
    void DownTower(TowerFloorData* tower);
    void shakeTower();
    // Parks enough sparks and floor crash effects for hits that come every `hitInterval`
    // seconds, so a battle takes them from the pool.
    static void PrefillHitEffects(float hitInterval);
    void SetTowerHp(int count);
    void startBulletTime();
    bool getTowerOK() const { return towerOk; }
    float getTotalBloodRate() const;
    void PauseGame() {}

    // The live pieces in order (destroyed ones skipped).
    int PieceCount() const;
    TowerFloorData* BottomPiece() const;

    // The kinds of change updateTowerBlood reports.
    static constexpr int kBloodHit = 1;
    static constexpr int kBloodFloorDown = 2;
    static constexpr int kBloodTopOnly = 3;
    static constexpr int kBloodRisen = 4;

  private:
    // What CreateTower drew for the looks of one tower.
    struct Looks {
        int oddModel = 0;
        int evenModel = 0;
        int material = 0;
        int top = 0;
        bool boss = false;
    };
    Looks DrawLooks(int chapter, bool isLast) const;
    int FloorHitPoints() const;
    void BuildFloor(int floor, const Looks& looks, int hp, const GameResConfig& res);
    void BuildTop(const Looks& looks, int hp, bool isLast, const GameResConfig& res);
    void CreateBlocks();
    void EmptyRings();
    bool HasSoldiers() const;
    void StopRise();
    engine::Routine Rise();

    bool rising_ = false;
};

/*
 * Fills the type registry with the battle's components: each is entered under a string name, and
 * the members that data may set are bound to names of their own. RegisterBattleTypes is the way
 * in; it enters the guide and starter types itself, has the helpers add the manager, tower, cannon
 * and chest types, and installs the asset loader last. Much of the state the components work out
 * while running is left off the lists, so a new member stays unreachable by name until it is added
 * here.
 */
#include "game/battle/BattleTypes.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/TypeRegistry.h"
#include "game/battle/AnimationEvent.h"
#include "game/battle/BlockObject.h"
#include "game/battle/Bullets.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/ChestMgr.h"
#include "game/battle/EffectRotate.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GameGuide.h"
#include "game/battle/GameResConfig.h"
#include "game/battle/GameStarter.h"
#include "game/battle/GuideHand.h"
#include "game/battle/LookAtCamera.h"
#include "game/battle/OBTYPE.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"

using engine::TypeBuilder;
using engine::TypeRegistry;

void InstallBattleAssets() { InstallGameResConfigLoader(); }

namespace {

void RegisterManager() {
    TypeRegistry::Register<GameAllManager>("GameAllManager", [](TypeBuilder<GameAllManager>& t) {
        t.Field("bullet", &GameAllManager::bullet)
            .Field("builders", &GameAllManager::builders)
            .Field("uiManager", &GameAllManager::uiManager)
            .Field("res", &GameAllManager::res)
            .Field("gameLevel", &GameAllManager::gameLevel);
    });
}

void RegisterTower() {
    // The base goes in ahead of the types that name it in Inherit. Its objectMode is what Bullets
    // reads to decide the meaning of a strike, so a wrong value can make a guard count as ground
    // or as a floor.
    TypeRegistry::Register<ObjectDataBase>("ObjectDataBase", [](TypeBuilder<ObjectDataBase>& t) {
        t.Field("objectMode", &ObjectDataBase::objectMode);
    });
    TypeRegistry::Register<TowerBuilder>("TowerBuilder", [](TypeBuilder<TowerBuilder>& t) {
        t.Inherit("ObjectDataBase")
            .Property("stageModel1", engine::PrefabField(&TowerBuilder::stageModel1))
            .Field("outBlock", &TowerBuilder::outBlock)
            .Field("midBlock", &TowerBuilder::midBlock)
            .Field("innerBlock", &TowerBuilder::innerBlock)
            .Field("hpLable", &TowerBuilder::hpLable)
            .Field("towerHeight", &TowerBuilder::towerHeight);
    });
    TypeRegistry::Register<TowerFloorData>("TowerFloorData", [](TypeBuilder<TowerFloorData>& t) {
        t.Inherit("ObjectDataBase")
            .Field("count", &TowerFloorData::count)
            .Field("countBase", &TowerFloorData::countBase)
            .Field("healthValue", &TowerFloorData::healthValue)
            .Field("viewId", &TowerFloorData::viewId)
            .Field("towerMesh", &TowerFloorData::towerMesh);
    });
    TypeRegistry::Register<BlockObject>("BlockObject", [](TypeBuilder<BlockObject>& t) {
        // The radius is needed before CreateBlock runs, which places and scales the blocks by it;
        // a later change does not move blocks already built.
        t.Inherit("ObjectDataBase").Field("radius", &BlockObject::radius);
    });
}

void RegisterCannon() {
    // The energy rates are absent because BulletsGun::Awake sets them itself. fireDelta is both
    // the wait between shots and the figure the bullet pools are sized by.
    TypeRegistry::Register<BulletsGun>("BulletsGun", [](TypeBuilder<BulletsGun>& t) {
        t.Property("bulletSample", engine::PrefabField(&BulletsGun::bulletSample))
            .Property("EnegyBall", engine::PrefabField(&BulletsGun::EnegyBall))
            .Field("fireDelta", &BulletsGun::fireDelta)
            .Field("waitTime", &BulletsGun::waitTime)
            .Field("bulletSpeed", &BulletsGun::bulletSpeed);
    });
    TypeRegistry::Register<Bullets>("Bullets", [](TypeBuilder<Bullets>& t) {
        // A starting value: the cannon overwrites it on a bullet before firing it.
        t.Inherit("ObjectDataBase").Field("attackValue", &Bullets::attackValue);
    });
    TypeRegistry::Register<EffectRotate>("EffectRotate", [](TypeBuilder<EffectRotate>& t) {
        t.Field("speed", &EffectRotate::speed);
    });
    TypeRegistry::Register<LookAtCamera>("LookAtCamera");
    TypeRegistry::Register<AnimationEvent>("AnimationEvent");
}

void RegisterHud() {
    TypeRegistry::Register<ChestMgr>("ChestMgr", [](TypeBuilder<ChestMgr>& t) {
        t.Field("timeInterval", &ChestMgr::timeInterval)
            .Field("throughBuffTime", &ChestMgr::throughBuffTime)
            .Field("doubleDamageBuffTime", &ChestMgr::doubleDamageBuffTime);
    });
}

}  // namespace

void RegisterBattleTypes() {
    TypeRegistry::Register<GameStarter>("GameStarter");
    TypeRegistry::Register<GameGuide>("GameGuide");
    TypeRegistry::Register<GuideHand>("GuideHand", [](TypeBuilder<GuideHand>& t) {
        t.Field("target", &GuideHand::target)
            .Field("inside", &GuideHand::inside)
            .Field("hides", &GuideHand::hides);
    });
    RegisterManager();
    RegisterTower();
    RegisterCannon();
    RegisterHud();
    InstallBattleAssets();
}

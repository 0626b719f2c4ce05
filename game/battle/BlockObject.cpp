/*
 * Builds a guard ring from a soldier configuration, grows it in and then turns it through its
 * RotateCtrl. CreateBlock leaves the ring at scale 0 with initing set; Update raises the scale to
 * 1 and turns the ring on later frames, unless the laser tutorial holds it. RestartTurn cuts
 * growth and bullet time short so that a battle starts from a known pose. Blocks are recognised by
 * their name prefix alone, and the tutorial's stop state is shared by the rings through
 * TowerLinks.
 */
#include "game/battle/BlockObject.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/GuideManager.h"
#include "game/battle/TowerLinks.h"
#include "game/data/LevelRules.h"

namespace {

constexpr float kGrowSeconds = 0.2f;
constexpr float kBlockHeight = 0.25f;
// Blocks grow with the ring: a block's scale per unit of ring diameter, times its template's.
constexpr float kBlockScalePerDiameter = 0.15838444f;
constexpr int kBlockTemplate = 14;
constexpr int kBossBlockTemplate = 15;
constexpr const char* kBlockPrefix = "block_";
constexpr float kGuideStopMin = 220.0f;
constexpr float kGuideStopMax = 230.0f;

}  // namespace

void BlockObject::Update() {
    engine::Transform* ring = transform();
    if (initing) {
        const engine::Vec3 s = ring->localScale();
        if (s.x < 1) {
            // At 60 frames a second this adds about 0.083 a frame, so growth takes some twelve
            // frames; a last step past 1 is set back to exactly 1 on the next frame.
            const float grow = engine::Time::deltaTime() / kGrowSeconds;
            ring->setLocalScale(s + engine::Vec3(grow));
        } else {
            ring->setLocalScale(engine::Vec3(1));
            initing = false;
        }
        return;
    }
    if (aiConfig && rotateHandle && !isStopRotate()) {
        rotateHandle->speedExt = speedExt;
        rotateHandle->Rotate(*ring, engine::Time::deltaTime());
    }
}

void BlockObject::OnDisable() {
    // The bullet-time routine stops with the object; the ring must not stay slowed.
    speedExt = 1;
}

// False means no configuration. A missing template still gives true, with a ring that has no
// blocks.
bool BlockObject::CreateBlock(const Script::Data::Config::SoldierConfig* blockConf) {
    if (!blockConf) return false;
    BlockType = 1;
    aiConfig = blockConf->aiConfig;
    rotateHandle = std::make_shared<RotateCtrl>(aiConfig);

    const bool boss = Script::Data::LevelRules::IsBoss(TowerLinks::Get().GetNowGameLevel());
    const int index = boss ? kBossBlockTemplate : kBlockTemplate;
    const auto res = TowerLinks::Get().Res();
    const engine::GameObject* block =
        res ? GameResConfig::Entry(res->HitEffect, index).get() : nullptr;
    if (!block && !blockConf->posSet.empty())
        engine::Debug::LogWarning("guard ring: no block template " + std::to_string(index));

    if (block) {
        for (int a : blockConf->posSet) {
            engine::GameObject* go = engine::Instantiate(block, transform());
            go->setName(kBlockPrefix + std::to_string(a));
            // Position 1 sits at 0 degrees and position 6 at 90; with radius 2 those are (2, 0.25,
            // 0) and (0, 0.25, 2). The yaws of 270 and 180 turn both blocks towards the axis.
            const float theta = kDegreesPerPosition * static_cast<float>(a) - kDegreesPerPosition;
            const float rad = theta * engine::mathf::kDeg2Rad;
            engine::Transform* t = go->transform();
            t->setLocalPosition({radius * std::cos(rad), kBlockHeight, radius * std::sin(rad)});
            t->setLocalEulerAngles({0, 270.0f - theta, 0});
            // A template of scale 1 on a ring of radius 2 comes out at about 0.63; boss blocks
            // keep their own scale.
            if (!boss)
                t->setLocalScale(engine::Vec3(block->transform()->localScale().x * radius * 2 *
                                              kBlockScalePerDiameter));
        }
    }

    transform()->setLocalScale(engine::Vec3(0));
    // A ring starts its turn from the same place however the slot's last ring stood.
    transform()->setLocalEulerAngles(engine::Vec3(0));
    initing = true;
    return true;
}

void BlockObject::Reset() {
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children)
        if (child->gameObject()->name().starts_with(kBlockPrefix))
            engine::Destroy(child->gameObject());
}

// Blocks that Reset has just destroyed can still be listed, so those awaiting destruction do not
// count.
bool BlockObject::HasBlocks() const {
    for (const engine::Transform* child : transform()->children())
        if (child->gameObject()->name().starts_with(kBlockPrefix) &&
            !child->gameObject()->pendingDestroy())
            return true;
    return false;
}

void BlockObject::RestartTurn() {
    // An emptied ring turns on, but it guards nothing and is no part of the battle.
    if (!HasBlocks()) return;
    StopCoroutine("BulletTime");
    speedExt = 1;
    initing = false;
    transform()->setLocalScale(engine::Vec3(1));
    transform()->setLocalEulerAngles(engine::Vec3(0));
    if (aiConfig) rotateHandle = std::make_shared<RotateCtrl>(aiConfig);
}

void BlockObject::StartBulletTime() {
    // A second call three seconds into the first makes the slowdown end at eight seconds, not
    // five.
    StopCoroutine("BulletTime");
    StartCoroutine("BulletTime", BulletTime());
}

engine::Routine BlockObject::BulletTime() {
    speedExt = kBulletTimeFactor;
    co_await engine::WaitForSeconds{kBulletTimeSeconds};
    speedExt = 1;
}

bool BlockObject::isStopRotate() const {
    if (!LaserGuideInProgress()) return false;
    TowerLinks& links = TowerLinks::Get();
    // Works on a copy, since an emptied ring may pass through the window without marking the
    // shared state.
    int stop = links.GetStopRotateBlocks();
    const bool hold = HoldForLaserGuide(stop, transform()->localEulerAngles().y);
    // Only a ring that guards the tower lines the rings up: an emptied one turning on where
    // nobody sees it must not.
    if (stop != links.GetStopRotateBlocks() && HasBlocks()) links.SetStopRotateBlocks(stop);
    return hold;
}

bool BlockObject::HoldForLaserGuide(int& stopRotateBlocks, float yAngle) {
    if (stopRotateBlocks == 1) {
        // At 225 degrees a waiting state of 1 becomes 2, yet this ring still turns in this frame;
        // the hold starts with the next check, for the other rings too. The bounds themselves lie
        // outside the window.
        if (yAngle > kGuideStopMin && yAngle < kGuideStopMax) stopRotateBlocks = 2;
        return false;
    }
    return stopRotateBlocks == 2;
}

bool BlockObject::LaserGuideInProgress() { return GuideManager::Instance().LaserGuideInProgress(); }

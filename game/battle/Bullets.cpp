/*
 * Flies a pooled shot and settles what its strike does by the objectMode of the nearest
 * ObjectDataBase at or above the struck collider. Tower hits go out through CannonLinks, while
 * charge and wrecking go to the BulletsGun above the bullet. The cannon sets the attack value and
 * then calls startFire; a strike on the tower or the ground ends in Reset, which hands the bullet
 * back to the pool.
 */
#include "game/battle/Bullets.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BlockObject.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/CannonLinks.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/data/DataManager.h"

namespace {

// A bullet that meets a guard wrecks the cannon just short of where it struck.
constexpr float kWreckSetBack = 0.1f;

// The laser ball switches a guard block off: for a ring built from a soldier configuration the
// block under the ring that holds the struck collider, otherwise the struck object's parent.
void SwitchOffGuard(engine::GameObject* struck) {
    engine::Transform* t = struck->transform();
    BlockObject* ring = struck->GetComponentInParent<BlockObject>();
    if (ring && ring->BlockType == 1) {
        engine::Transform* ringT = ring->transform();
        // Climbs from the struck collider to the ring's direct child, so a hit deep inside a block
        // takes the whole block away.
        while (t->parent() && t->parent() != ringT)
            t = t->parent();
        if (t != ringT) t->gameObject()->SetActive(false);
        return;
    }
    if (t->parent()) t->parent()->gameObject()->SetActive(false);
}

}  // namespace

void Bullets::Awake() { startPos = transform()->position(); }

void Bullets::startFire(float bulletSpeed) {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->velocity = transform()->forward() * bulletSpeed;
    reset = false;
}

bool Bullets::isSafe() const {
    // Asked at the moment of the strike, so a bullet fired before the buff ended may still wreck
    // the cannon.
    for (const auto& buff : Script::Data::DataManager::Instance().GameBuff)
        if (buff && buff->buffType == BUFF_TYPE::ThrothroughSheild) return true;
    return false;
}

void Bullets::Reset() { engine::ObjectPool::Release(gameObject()); }

void Bullets::OnTriggerEnter(engine::Collider* other) {
    // A bullet already spent this step (back in the pool, or destroyed) strikes nothing more.
    if (!other || gameObject()->pendingDestroy() || !gameObject()->activeInHierarchy()) return;
    engine::GameObject* struck = other->gameObject();
    ObjectDataBase* what = struck->GetComponentInParent<ObjectDataBase>();
    // Scenery with no ObjectDataBase above it counts as ground and uses the bullet up.
    const OBTYPE kind = what ? what->objectMode : OBTYPE::GROUND;
    CannonLinks& links = CannonLinks::Get();
    BulletsGun* gun = GetComponentInParent<BulletsGun>();

    switch (kind) {
        case OBTYPE::TOWERFLOOR:
            if (auto* piece = dynamic_cast<TowerFloorData*>(what))
                links.HitPiece(*piece, attackValue, true);
            // Laser balls neither recharge the laser nor add to the combo.
            if (!isEnergy && gun) gun->EnergyAnd();
            Reset();
            break;
        case OBTYPE::GUARD:
            // The laser ball is not reset here, so it flies on and can switch off further guards;
            // a shielded bullet passes in the same way.
            if (isEnergy) {
                SwitchOffGuard(struck);
            } else if (!isSafe()) {
                const engine::Vec3 at =
                    transform()->position() - kWreckSetBack * transform()->forward();
                if (gun)
                    gun->StartErrorAmin(at);
                else
                    Reset();
            }
            break;
        case OBTYPE::TOWERFINAL:
            if (auto* top = dynamic_cast<TowerFloorData*>(what)) {
                // One strike has to cover the points the top has left: 3 against 2 finishes the
                // game, 2 against 3 is an ordinary hit.
                if (attackValue >= static_cast<float>(top->count))
                    links.finishGame(false);
                else
                    links.HitPiece(*top, attackValue, true);
            }
            Reset();
            break;
        case OBTYPE::FLOOR: {
            auto* tower = dynamic_cast<TowerBuilder*>(what);
            if (!tower) tower = struck->GetComponentInParent<TowerBuilder>();
            if (tower) links.HitTower(*tower, attackValue, true);
            if (!isEnergy && gun) gun->EnergyAnd();
            Reset();
            break;
        }
        case OBTYPE::GROUND:
            Reset();
            break;
        case OBTYPE::BULLET:
            break;
    }
}

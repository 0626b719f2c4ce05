/*
 * Holds the hit points of one piece of the tower and animates it. onHitOn lowers the points, swaps
 * in a damaged mesh through stateChange and, at 0, reports the break through TowerLinks. The
 * movements are routines on the piece: downAnim drops it one floor, Crash throws it down and
 * destroys it, Tilt rocks it. downAnim and Crash both write the local position, so breakTower
 * stops the first before starting the second; Tilt writes only the rotation and can run beside
 * them.
 */
#include "game/battle/TowerFloorData.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/CameraShake.h"
#include "game/battle/TowerLinks.h"
#include "game/data/DataManager.h"

namespace {

constexpr float kDropSeconds = 0.1f;
constexpr float kDropArrival = 0.05f;  // the drop lands early and rests for the remainder
constexpr float kCrashFallSeconds = 0.1f;
constexpr float kCrashLingerSeconds = 1.0f;
constexpr int kCrashEffect = 7;
constexpr float kTiltOutSeconds = 0.04f;
constexpr float kTiltBackSeconds = 0.05f;
constexpr int kTiltMinDegrees = 2;
constexpr int kTiltMaxDegrees = 7;
constexpr float kDamagedRatio = 0.6667f;
constexpr float kBadlyDamagedRatio = 0.333f;

// Blend of two points along the arc between their directions, their lengths blended linearly;
// `t` is clamped to [0, 1].
engine::Vec3 SlerpPoints(const engine::Vec3& a, const engine::Vec3& b, float t) {
    t = engine::mathf::Clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    constexpr float kTiny = 1e-6f;
    // A point at the origin has no direction, so the blend is a straight line; this is the case
    // for a floor landing at local y = 0.
    if (la < kTiny || lb < kTiny) return a + (b - a) * t;
    const engine::Vec3 da = a / la;
    const engine::Vec3 db = b / lb;
    // Rounding can push the dot product just past 1, where acos gives no number, hence the clamp.
    const float theta = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
    if (theta < 1e-5f) return a + (b - a) * t;
    engine::Vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < kTiny) {
        // Opposite directions: any axis across them will do.
        axis = glm::cross(da, std::fabs(da.x) < 0.9f ? engine::kVecRight : engine::kVecUp);
    }
    const engine::Vec3 dir = glm::angleAxis(theta * t, glm::normalize(axis)) * da;
    return dir * (la + (lb - la) * t);
}

template <class T>
const T* At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return GameResConfig::Entry(list, index).get();
}

}  // namespace

void TowerFloorData::Awake() {
    basePos = transform()->position();
    if (!towerMesh) towerMesh = FindModelMesh();
}

engine::MeshFilter* TowerFloorData::FindModelMesh() const {
    if (objectMode == OBTYPE::TOWERFINAL) {
        engine::Transform* top = transform()->Find("top");
        return top ? top->gameObject()->GetComponentInChildren<engine::MeshFilter>(true) : nullptr;
    }
    return gameObject()->GetComponentInChildren<engine::MeshFilter>(true);
}

void TowerFloorData::onHitOn(float hitValue, bool Shake) {
    // A piece that already broke is on its way down; a late hit must not break it twice.
    if (broken_) return;
    TowerLinks& links = TowerLinks::Get();
    // healthValue keeps the fraction while count rounds down: 10 points less 3.5 leave 6.5, shown
    // as 6. With 0.5 left the count is 0 and the piece breaks.
    healthValue -= hitValue;
    count = static_cast<int>(std::floor(healthValue));
    links.SetHpLable(count);
    stateChange();
    if (count <= 0) {
        count = 0;
        // Set before onFloorDown, so a hit that arrives while the break is being handled already
        // finds the piece broken.
        broken_ = true;
        links.SetHpLable(0);
        links.onFloorDown(this);
    }
    if (Shake) links.ShakeTower();
}

// Damage only moves forward, and a heavy hit may jump straight to state 3. Of 30 points, 20 give
// 0.66667, just under 0.6667, so state 2 starts there; 10 give 0.3333, not under 0.333, so state 3
// needs a little less.
void TowerFloorData::stateChange() {
    if (viewId == kChestViewId) return;
    const float x = countBase != 0 ? healthValue / static_cast<float>(countBase) : 0.0f;
    int newState = 0;
    if (x < kBadlyDamagedRatio && floorState <= 2)
        newState = 3;
    else if (x < kDamagedRatio && floorState <= 1)
        newState = 2;
    if (newState == 0) return;
    // Recorded before the mesh lookup, so a model without a damaged mesh is not looked up again
    // for the same state.
    floorState = newState;

    const auto res = TowerLinks::Get().Res();
    const auto* broken = Script::Data::DataManager::Instance().GetModelBroken(viewId);
    if (!res || !broken) return;
    const int meshIndex = newState == 3 ? broken->ModelBroken2 : broken->ModelBroken1;
    if (meshIndex < 0 || meshIndex >= static_cast<int>(res->towerStateMesh.size())) return;
    if (!towerMesh) towerMesh = FindModelMesh();
    if (towerMesh) towerMesh->setMesh(res->towerStateMesh[meshIndex]);
}

void TowerFloorData::InitData(int setcount) {
    count = countBase = setcount;
    healthValue = static_cast<float>(setcount);
}

void TowerFloorData::Reset() {
    gameObject()->SetActive(true);
    count = countBase;
    healthValue = static_cast<float>(countBase);
    broken_ = false;
    transform()->setPosition(basePos);
}

// Two breaks in quick succession: a piece on its way from 3.76 to 1.88 is put at 1.88, and the
// second drop ends at 0.
void TowerFloorData::jumpDown(float height) {
    // A drop that starts while the last one is under way goes on from where that one lands.
    if (dropping_) transform()->setLocalPosition(dropTarget_);
    StopCoroutine("downAnim");
    StartCoroutine("downAnim", downAnim(height));
}

engine::Routine TowerFloorData::downAnim(float height) {
    const engine::Vec3 p = transform()->localPosition();
    const engine::Vec3 end = p - engine::kVecUp * height;
    dropping_ = true;
    dropTarget_ = end;
    float clock = 0;
    while (clock < kDropSeconds) {
        clock += engine::Time::deltaTime();
        transform()->setLocalPosition(SlerpPoints(p, end, clock / kDropArrival));
        co_await engine::NextFrame{};
    }
    transform()->setLocalPosition(end);
    dropping_ = false;
}

void TowerFloorData::breakTower() {
    StopCoroutine("downAnim");
    StartCoroutine("Crash", Crash());
}

engine::Routine TowerFloorData::Crash() {
    // breakTower may have stopped downAnim before it could clear the flag itself.
    dropping_ = false;
    const engine::Vec3 s = transform()->localPosition();
    engine::GameObject* effect = nullptr;
    const auto res = TowerLinks::Get().Res();
    if (res) {
        // Parented to the tower, not to the falling piece, so it does not move with the piece.
        if (const engine::GameObject* fx = At(res->HitEffect, kCrashEffect))
            effect = engine::ObjectPool::Spawn(fx, transform()->parent());
    }
    const engine::Ref<engine::GameObject> effectRef(effect);
    CameraShake::ShakeMain(0.2f, 0.2f, 5, 90.0f, true);

    float clock = 0;
    while (clock < kCrashFallSeconds) {
        clock += engine::Time::deltaTime();
        transform()->setLocalPosition(SlerpPoints(s, kCrashPoint, clock / kCrashFallSeconds));
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{kCrashLingerSeconds};
    if (effectRef) engine::ObjectPool::Release(effectRef.get());
    engine::Destroy(gameObject());
}

// An effect is out for 0.1 + 1.0 = 1.1 seconds, so breaks 0.5 seconds apart can have three in use
// at once.
void TowerFloorData::PrefillCrashEffects(const GameResConfig& res, float breakInterval) {
    engine::ObjectPool::Prefill(
        At(res.HitEffect, kCrashEffect),
        engine::ObjectPool::InUseAtOnce(kCrashFallSeconds + kCrashLingerSeconds, breakInterval));
}

void TowerFloorData::shakeTower() {
    // The upper bound is exclusive, hence the + 1: whole degrees from 2 to 7.
    const auto degrees =
        static_cast<float>(engine::Random::Range(kTiltMinDegrees, kTiltMaxDegrees + 1));
    // Tilt starts from upright each time, so a new shake replaces the old one and their angles do
    // not add up.
    StopCoroutine("Tilt");
    StartCoroutine("Tilt", Tilt(degrees));
}

engine::Routine TowerFloorData::Tilt(float degrees) {
    const engine::Quat none(1, 0, 0, 0);
    const engine::Quat tilted = engine::AngleAxis(degrees, engine::kVecRight);
    float clock = 0;
    while (clock < kTiltOutSeconds) {
        clock += engine::Time::deltaTime();
        transform()->setLocalRotation(
            glm::slerp(none, tilted, engine::mathf::Clamp01(clock / kTiltOutSeconds)));
        co_await engine::NextFrame{};
    }
    clock = 0;
    while (clock < kTiltBackSeconds) {
        clock += engine::Time::deltaTime();
        transform()->setLocalRotation(
            glm::slerp(tilted, none, engine::mathf::Clamp01(clock / kTiltBackSeconds)));
        co_await engine::NextFrame{};
    }
    transform()->setLocalRotation(none);
}

// Not clamped: a hit of 15 on 10 points leaves -5 and a share of -0.5. A base of 0 gives 0, where
// TowerBuilder::getTotalBloodRate gives 1.
float TowerFloorData::getBloodRate() const {
    return countBase != 0 ? healthValue / static_cast<float>(countBase) : 0.0f;
}

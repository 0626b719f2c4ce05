/*
 * Builds a tower below ground as a stack of pieces, raises it and takes it apart from the bottom.
 * CreateTower draws the looks, appends floors and top to towerFloors, sinks the slot and starts
 * Rise, which sets towerOk once the tower stands. onHit passes a hit to the lowest live piece;
 * when a piece breaks, DownTower takes it out of the list, lets the rest drop one floor and
 * updates the bar, or finishes the game when nothing is left. clearTower must empty the list
 * before the next CreateTower, since building only appends.
 */
#include "game/battle/TowerBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BlockObject.h"
#include "game/battle/TowerFloorData.h"
#include "game/battle/TowerLinks.h"
#include "game/data/DataManager.h"
#include "game/data/LevelRules.h"

namespace {

using Script::Data::DataManager;

constexpr int kOrdinaryModels = 20;  // odd floors draw one; even floors use the one 20 on
constexpr int kOrdinaryTops = 6;     // tops 0-5; 6 and 7 crown boss towers
constexpr int kBossModels = 40;      // 40/41 on even chapters, 42/43 on odd ones
constexpr int kBossTop = 6;
constexpr int kChestTop = 8;  // holds the drone that the level's win unlocks
// Tops are numbered after the floor models 0-43, so top 0 has viewId 44 and the chest 8 + 44 = 52.
constexpr int kTopViewBase = 44;
constexpr int kAlternateMaterial = 4;
constexpr int kLevelScaledFrom = 300;  // players this far take floor points from the manager
constexpr float kRiseDelay = 0.2f;
constexpr int kRiseSound = 5;
constexpr int kCrashSound = 4;
constexpr int kGunHitSoundBase = 6;  // + the gun's id
constexpr int kSparkEffect = 0;
constexpr float kSparkSeconds = 3.0f;
constexpr float kFullClock = 50.0f;  // the bar reads full once only the top is left

bool SoundOn() { return DataManager::Instance().IsSoundOn(); }

template <class T>
T* At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return GameResConfig::Entry(list, index).get();
}

// The piece component of a freshly copied holder or top (added when the template has none). Its
// kind follows its place in the stack: the top is what wins the tower.
TowerFloorData* PieceOf(engine::GameObject* go, OBTYPE kind) {
    auto* piece = go->GetComponent<TowerFloorData>();
    if (!piece) piece = go->AddComponent<TowerFloorData>();
    piece->objectMode = kind;
    return piece;
}

void GiveMaterial(engine::GameObject* model, const std::shared_ptr<engine::Material>& mat) {
    if (!model || !mat) return;
    if (auto* r = model->GetComponentInChildren<engine::MeshRenderer>(true))
        r->setSharedMaterial(mat);
}

std::shared_ptr<engine::Material> MaterialAt(const GameResConfig& res, int index) {
    return GameResConfig::Entry(res.towerMats, index);
}

}  // namespace

void TowerBuilder::Awake() {
    audio = GetComponent<engine::AudioSource>();
    if (hpLable) {
        hpLable->text.clear();
        hpLable->gameObject()->SetActive(false);
    }
}

bool TowerBuilder::CreateTower(int id, bool isLast) {
    auto config = DataManager::Instance().GetTowerConfig(id);
    if (!config) return false;
    StopRise();
    data = std::move(config);
    towerOk = false;

    const int hp = FloorHitPoints();
    const Looks looks = DrawLooks(data->Chapter(), isLast);
    if (const auto res = TowerLinks::Get().Res()) {
        for (int i = 1; i <= data->floorCounts(); ++i)
            BuildFloor(i, looks, hp, *res);
        BuildTop(looks, hp, isLast, *res);
    } else {
        engine::Debug::LogWarning("tower " + std::to_string(id) +
                                  ": no resource lists to build from");
    }

    // Sinks the slot by its floors plus the top: at the default height five floors give (5 + 1) *
    // 1.88 = 11.28 units, so the whole stack starts below ground. Rise reads basePos as its start
    // and curveTime as the share still to climb.
    engine::Vec3 pos = transform()->localPosition();
    pos.y -= static_cast<float>(data->floorCounts() + 1) * towerHeight;
    transform()->setLocalPosition(pos);
    basePos = pos;
    curveTime = 1;

    TowerLinks::Get().SetHpLable(getCurrentFloorHp());
    CreateBlocks();
    // Set here and not in Rise, so StopRise works from this moment on, through the opening delay
    // as well.
    rising_ = true;
    StartCoroutine("Rise", Rise());
    return true;
}

// From chapter 300 on the manager's figure takes precedence; if it gives none, the tower's own
// configuration still applies.
int TowerBuilder::FloorHitPoints() const {
    if (DataManager::Instance().User().chapter >= kLevelScaledFrom)
        if (const auto scaled = TowerLinks::Get().GetFloorBlood()) return *scaled;
    return data->floorHp();
}

TowerBuilder::Looks TowerBuilder::DrawLooks(int chapter, bool isLast) const {
    const auto res = TowerLinks::Get().Res();
    const int mats = res ? static_cast<int>(res->towerMats.size()) : 0;
    Looks l;
    // A boss tower overwrites the drawn models and top below. Its drawn material goes unused, as
    // BuildFloor and BuildTop leave boss pieces the materials of their templates.
    l.oddModel = engine::Random::Range(0, kOrdinaryModels);
    l.material = engine::Random::Range(0, mats - 1);
    l.top = engine::Random::Range(0, kOrdinaryTops);
    l.evenModel = l.oddModel + kOrdinaryModels;
    if (Script::Data::LevelRules::IsBoss(chapter)) {
        l.boss = true;
        // An odd chapter gives 40 + 2 * 1 = 42, then 43 and top 7; an even one gives 40, 41 and
        // top 6.
        l.oddModel = kBossModels + 2 * (chapter % 2);
        l.evenModel = kBossModels + 1 + 2 * (chapter % 2);
        l.top = kBossTop + chapter % 2;
    }
    const auto& user = DataManager::Instance().User();
    // Comes after the boss choice because the chest replaces whatever top was picked. Once the
    // matching pet id is above 0, the level keeps its usual top.
    if (isLast && ((chapter == 1 && user.pet1NowId <= 0) || (chapter == 5 && user.pet2NowId <= 0)))
        l.top = kChestTop;
    return l;
}

// Floors count from 1: odd ones take oddModel, even ones evenModel, and floor 3 sits at (3 - 1) *
// 1.88 = 3.76. The holder carries the piece and the model hangs below it, so a floor without a
// model still counts and can be broken.
void TowerBuilder::BuildFloor(int floor, const Looks& looks, int hp, const GameResConfig& res) {
    const bool odd = floor % 2 == 1;
    const int m = odd ? looks.oddModel : looks.evenModel;
    engine::GameObject* holder = stageModel1 ? engine::Instantiate(stageModel1.get(), transform())
                                             : engine::GameObject::Create("floor", transform());
    TowerFloorData* piece = PieceOf(holder, OBTYPE::TOWERFLOOR);

    if (const engine::GameObject* tmpl = At(res.towerSamples, m)) {
        engine::GameObject* model = engine::Instantiate(tmpl, holder->transform());
        // Strikes read the nearest piece above the struck collider: that must be the holder's.
        for (TowerFloorData* extra : model->GetComponentsInChildren<TowerFloorData>(true))
            engine::DestroyImmediate(extra);
        if (!looks.boss)
            GiveMaterial(model, MaterialAt(res, odd ? looks.material : kAlternateMaterial));
        piece->towerMesh = model->GetComponentInChildren<engine::MeshFilter>(true);
    } else {
        engine::Debug::LogWarning("tower: no floor model " + std::to_string(m));
    }

    piece->InitData(hp);
    piece->viewId = m;
    holder->transform()->setLocalPosition({0, static_cast<float>(floor - 1) * towerHeight, 0});
    towerFloors.emplace_back(piece);
}

// Without a top model the stack ends at the last floor; DownTower then finishes the game when that
// floor breaks.
void TowerBuilder::BuildTop(const Looks& looks, int hp, bool isLast, const GameResConfig& res) {
    const engine::GameObject* tmpl = At(res.towerTops, looks.top);
    if (!tmpl) {
        engine::Debug::LogWarning("tower: no top model " + std::to_string(looks.top));
        return;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, transform());
    TowerFloorData* piece = PieceOf(go, OBTYPE::TOWERFINAL);
    // The ceiling of 30 % of a floor's points, in whole numbers so 30 gives exactly 9.
    piece->InitData(hp > 0 ? (hp * 3 + 9) / 10 : 0);
    piece->viewId = looks.top + kTopViewBase;

    engine::Transform* top = go->transform()->Find("top");
    // Only the mesh under the child named "top" is swapped when the piece is damaged; without that
    // child there is none to swap.
    piece->towerMesh =
        top ? top->gameObject()->GetComponentInChildren<engine::MeshFilter>(true) : nullptr;
    if (looks.top < kOrdinaryTops) {
        if (top) {
            // The top continues the alternation of the floors: above five floors it stands in
            // sixth, even place and takes the alternate material.
            const bool oddStack = data->floorCounts() % 2 == 1;
            GiveMaterial(top->gameObject(),
                         MaterialAt(res, oddStack ? kAlternateMaterial : looks.material));
        }
        if (isLast)
            if (engine::Transform* diamond = go->transform()->Find("zuanshi"))
                diamond->setLocalScale(engine::Vec3(2));
    }

    go->transform()->setLocalPosition(
        {0, static_cast<float>(data->floorCounts()) * towerHeight, 0});
    towerFloors.emplace_back(piece);
}

// Climbs from basePos to y = 0 in one second of frame time after the delay. curveTime runs from 1
// to 0: at 0.25 a slot sunk by 11.28 is at -2.82. towerOk turns true last, after the bar has been
// updated.
engine::Routine TowerBuilder::Rise() {
    towerOk = false;
    co_await engine::WaitForSeconds{kRiseDelay};
    if (SoundOn() && audio)
        if (const auto res = TowerLinks::Get().Res(); res && At(res->sounds, kRiseSound)) {
            audio->clip = res->sounds[kRiseSound];
            audio->loop = true;
            audio->Play();
        }
    const engine::Vec3 target(basePos.x, 0, basePos.z);
    while (curveTime > 0) {
        transform()->setLocalPosition(basePos + (target - basePos) * (1 - curveTime));
        curveTime = std::max(0.0f, curveTime - engine::Time::deltaTime());
        co_await engine::NextFrame{};
    }
    transform()->setLocalPosition(target);
    if (audio && audio->loop) {
        audio->Stop();
        audio->loop = false;
    }
    rising_ = false;
    const TowerFloorData* bottom = BottomPiece();
    TowerLinks::Get().updateTowerBlood(1, PieceCount(), kBloodRisen, bottom ? bottom->count : 0);
    towerOk = true;
}

void TowerBuilder::StopRise() {
    if (!rising_) return;
    // A tower cleared while it rises stands at ground level, so the next one sinks from there.
    StopCoroutine("Rise");
    rising_ = false;
    curveTime = 0;
    engine::Vec3 pos = transform()->localPosition();
    pos.y = 0;
    transform()->setLocalPosition(pos);
    if (audio && audio->loop) {
        audio->Stop();
        audio->loop = false;
    }
}

// Broken pieces have already left the list and destroy themselves at the end of their Crash, so
// only standing ones are destroyed here.
void TowerBuilder::clearTower() {
    StopRise();
    for (const auto& piece : towerFloors)
        if (piece) engine::Destroy(piece->gameObject());
    towerFloors.clear();
    EmptyRings();
}

int TowerBuilder::getCurrentFloorHp() const {
    const TowerFloorData* bottom = BottomPiece();
    return bottom ? bottom->count : 0;
}

// The top falls in one of two ways. With 9 points left, a hit of 9 or more finishes the game at
// once, without a break animation. A hit of 8.5 goes to the piece and leaves 0.5, which counts as
// 0 and breaks it; DownTower then finds no bottom piece and finishes the game. With no live piece
// left, a hit finishes it too.
void TowerBuilder::onHit(float attackValue, bool shake) {
    TowerLinks& links = TowerLinks::Get();
    TowerFloorData* bottom = BottomPiece();
    const bool topWonOutright = bottom && bottom->objectMode == OBTYPE::TOWERFINAL &&
                                static_cast<float>(bottom->count) <= attackValue;
    if (bottom && !topWonOutright) {
        bottom->onHitOn(attackValue, shake);
        ShowHitOnBar();
        return;
    }
    if (hpLable) hpLable->text.clear();
    links.finishGame(false);
}

void TowerBuilder::ShowHitOnBar() {
    // The hit may have broken the piece; the bar follows the one that is now at the bottom.
    if (const TowerFloorData* now = BottomPiece())
        TowerLinks::Get().updateTowerBlood(getTotalBloodRate(), PieceCount(), kBloodHit,
                                           now->count);
}

void TowerBuilder::DownTower(TowerFloorData* tower) {
    // Only a piece of this stack breaks it, and only once.
    const auto it = std::find_if(towerFloors.begin(), towerFloors.end(),
                                 [tower](const auto& p) { return tower && p.get() == tower; });
    if (it == towerFloors.end()) return;
    TowerLinks& links = TowerLinks::Get();

    // The piece plays its Crash outside the list, so PieceCount and BottomPiece below already
    // describe the shortened stack.
    tower->breakTower();
    towerFloors.erase(it);
    // Runs after the erase by iterator, which it could invalidate. The drop loop below uses each
    // piece untested, so destroyed entries must go first.
    std::erase_if(towerFloors, [](const auto& p) { return !p; });
    if (SoundOn() && audio)
        if (const auto res = TowerLinks::Get().Res())
            if (At(res->sounds, kCrashSound)) audio->PlayOneShot(res->sounds[kCrashSound]);

    for (const auto& piece : towerFloors)
        if (piece->gameObject()->activeInHierarchy()) piece->jumpDown(towerHeight);

    const int left = PieceCount();
    if (left <= 1) {
        EmptyRings();
        links.changeTowerTimeState(true);
        links.RefreshTowerTime(kFullClock, kFullClock);
    }
    if (!HasSoldiers()) CreateBlocks();

    // onHit reaches only the bottom piece, so the next floor comes down unhurt and its share is
    // reported as 1.
    if (const TowerFloorData* bottom = BottomPiece()) {
        SetTowerHp(bottom->count);
        if (left > 1)
            links.updateTowerBlood(1, left, kBloodFloorDown, bottom->count);
        else
            links.updateTowerBlood(0, 1, kBloodTopOnly, bottom->count);
        return;
    }
    // The top itself broke (a hit just short of its points, with a fraction left over): the
    // tower is won as if the top had been struck down outright.
    if (hpLable) hpLable->text.clear();
    links.finishGame(false);
}

void TowerBuilder::shakeTower() {
    const auto res = TowerLinks::Get().Res();
    if (SoundOn() && audio && res) {
        const int index = DataManager::Instance().User().gunNowId + kGunHitSoundBase;
        if (At(res->sounds, index)) audio->PlayOneShot(res->sounds[index]);
    }

    const float lift = engine::Random::Range(0.5f, 2.0f);
    if (res)
        if (const engine::GameObject* fx = At(res->HitEffect, kSparkEffect)) {
            engine::GameObject* spark = engine::ObjectPool::Spawn(fx, transform());
            spark->transform()->setPosition(transform()->position() + transform()->up() * lift -
                                            transform()->forward() * 2.0f);
            engine::ObjectPool::Release(spark, kSparkSeconds);
        }

    for (const auto& piece : towerFloors)
        if (piece && piece->gameObject()->activeInHierarchy()) piece->shakeTower();
}

// A spark stays out for 3 seconds, so hits 0.5 seconds apart keep six in use. A hit breaks one
// piece at most, so the same interval also covers the crash effects.
void TowerBuilder::PrefillHitEffects(float hitInterval) {
    const auto res = TowerLinks::Get().Res();
    if (!res) return;
    engine::ObjectPool::Prefill(At(res->HitEffect, kSparkEffect),
                                engine::ObjectPool::InUseAtOnce(kSparkSeconds, hitInterval));
    TowerFloorData::PrefillCrashEffects(*res, hitInterval);
}

void TowerBuilder::SetTowerHp(int count) {
    if (hpLable) hpLable->text = std::to_string(count);
}

void TowerBuilder::startBulletTime() {
    for (BlockObject* ring : {outBlock.get(), midBlock.get(), innerBlock.get()})
        if (ring) ring->StartBulletTime();
}

// Share of the bottom piece alone, not of the whole tower: 12 of 30 points give 0.4. With fewer
// than two pieces, or a base of 0, it is 1, which also avoids dividing by zero.
float TowerBuilder::getTotalBloodRate() const {
    const TowerFloorData* bottom = BottomPiece();
    if (PieceCount() < 2 || !bottom || bottom->countBase == 0) return 1;
    return bottom->healthValue / static_cast<float>(bottom->countBase);
}

int TowerBuilder::PieceCount() const {
    return static_cast<int>(
        std::count_if(towerFloors.begin(), towerFloors.end(), [](const auto& p) { return !!p; }));
}

TowerFloorData* TowerBuilder::BottomPiece() const {
    for (const auto& p : towerFloors)
        if (p) return p.get();
    return nullptr;
}

void TowerBuilder::EmptyRings() {
    for (BlockObject* ring : {outBlock.get(), midBlock.get(), innerBlock.get()})
        if (ring) ring->Reset();
}

bool TowerBuilder::HasSoldiers() const {
    return data && (data->FirstSoldierConfig() || data->SecondSoldierConfig() ||
                    data->ThirdSoldierConfig());
}

// Starts from reset rings, also when no soldiers follow. One configured group is enough for each
// assigned ring to be called, so CreateBlock can receive a null configuration.
void TowerBuilder::CreateBlocks() {
    EmptyRings();
    if (!HasSoldiers()) return;
    if (outBlock) outBlock->CreateBlock(data->FirstSoldierConfig());
    if (midBlock) midBlock->CreateBlock(data->SecondSoldierConfig());
    if (innerBlock) innerBlock->CreateBlock(data->ThirdSoldierConfig());
}

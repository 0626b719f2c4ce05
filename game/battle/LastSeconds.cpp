/*
 * Records the battle into one static ring buffer and hands out a copy of it once a shot has
 * failed. Start empties the buffer and opens recording, Take adds a moment at the end of each
 * frame, Impact adds the last one and freezes the rest, and Frozen unrolls the ring into time
 * order. Until the next Start, a frozen buffer ignores both further frames and further impacts.
 */
#include "game/battle/LastSeconds.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/battle/BlockObject.h"
#include "game/battle/Bullets.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/TowerBuilder.h"

namespace {

struct Keep {
    std::array<LastSeconds::Moment, LastSeconds::kFrames> ring{};
    int next = 0;  // where the next frame goes
    int count = 0;
    bool taking = false;
    bool frozen = false;
    engine::Vec3 muzzle{0};
    engine::Vec3 impact{0};
};

Keep& State() {
    static Keep keep;
    return keep;
}

}  // namespace

void LastSeconds::Start() {
    // A static initialiser runs once, so later battles do not add a second hook, which would
    // record every frame twice.
    static const bool installed = [] {
        // At the end of each frame, after everything moved.
        engine::Engine::Get().AddHook(engine::Phase::Interface, Take);
        engine::OnReset([] { State() = Keep{}; });
        return true;
    }();
    (void)installed;
    Keep& k = State();
    // Old moments stay in the ring; with count at 0 nothing reads them.
    k.next = k.count = 0;
    k.frozen = false;
    k.taking = true;
}

void LastSeconds::Take() {
    Keep& k = State();
    if (!k.taking || k.frozen) return;
    const GameAllManager* battle = GameAllManager::Current();
    const TowerBuilder* tower = battle ? battle->CurrentTower() : nullptr;
    const BulletsGun* gun = battle ? battle->bullet.get() : nullptr;
    // A frame without a tower or a gun takes no slot, so the replay closes up over it.
    if (!tower || !gun) return;
    Moment& m = k.ring[k.next];
    const BlockObject* rings[] = {tower->outBlock.get(), tower->midBlock.get(),
                                  tower->innerBlock.get()};
    for (int i = 0; i < 3; ++i)
        m.rings[i] = rings[i] ? rings[i]->transform()->localEulerAngles().y : 0;
    // The slot is reused, so entries at or beyond bulletCount may be left from an older frame and
    // must not be read.
    m.bulletCount = 0;
    const engine::Transform* holder = gun->transform();
    for (int i = 0; i < holder->childCount() && m.bulletCount < kMostBullets; ++i) {
        const engine::GameObject* go = holder->GetChild(i)->gameObject();
        if (!go->activeInHierarchy() || !go->GetComponent<Bullets>()) continue;
        m.bullets[m.bulletCount++] = {go->id().index, go->transform()->position()};
    }
    k.muzzle = holder->position();
    k.next = (k.next + 1) % kFrames;
    if (k.count < kFrames) ++k.count;
}

void LastSeconds::Impact(engine::Vec3 where) {
    Keep& k = State();
    if (!k.taking || k.frozen) return;
    // Must come before frozen is set, since Take returns at once on a frozen buffer.
    Take();  // the frame of the impact itself, the bullet still in flight
    k.frozen = true;
    k.impact = where;
}

bool LastSeconds::HasFrozen() { return State().frozen && State().count > 0; }

LastSeconds::Replay LastSeconds::Frozen() {
    const Keep& k = State();
    Replay r;
    if (!k.frozen || k.count == 0) return r;
    r.muzzle = k.muzzle;
    r.impact = k.impact;
    // Index of the oldest moment. With a full ring and next at 5, (5 - 180 + 180) % 180 gives 5,
    // the slot due to be overwritten; adding kFrames keeps the sum from going negative.
    const int first = (k.next - k.count + kFrames) % kFrames;
    for (int i = 0; i < k.count; ++i)
        r.moments.push_back(k.ring[(first + i) % kFrames]);
    // The bullet that met the guard: the one nearest to the impact in the last frame.
    float best = std::numeric_limits<float>::max();
    const Moment& last = r.moments.back();
    for (int i = 0; i < last.bulletCount; ++i) {
        const float d = glm::length(last.bullets[i].position - r.impact);
        if (d < best) {
            best = d;
            r.fatal = last.bullets[i].id;
        }
    }
    return r;
}

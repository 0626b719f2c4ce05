#pragma once
// Copies of templates kept for reuse, for what play makes and unmakes many times a second
// (bullets, their looks, hit effects): a released copy is switched off and parked, and the next
// Spawn of the same template takes it back instead of copying the template again.
//
// A parked copy is as good as destroyed to everyone else: its objects take new id generations,
// so references made while it was in use read as null (its own references inside its tree are
// pointed at the new ids). A reused copy is moved under its new parent with the template's local
// placement and active flag: OnEnable runs again, Awake and Start do not, and its components
// keep the field values of their last use, so the spawner sets what each use needs (as it does
// on a fresh copy).
// Parked copies sit under an inactive root object, "ObjectPool", made on first use; a copy
// destroyed by other means (a scene load) simply drops out of its pool.
#include <cstddef>

#include "engine/core/GameObject.h"

namespace engine {

class ObjectPool {
  public:
    // A copy of `original` under `parent`: a parked one when there is one, else a new one.
    static GameObject* Spawn(const GameObject* original, Transform* parent);
    // Parks `go` when Spawn made it (first each of its children that Spawn made, each to its own
    // pool); destroys it otherwise. With a delay, after that many seconds of scaled time. A copy
    // already on its way back is left to that first release.
    static void Release(GameObject* go, float delaySeconds = 0.0f);
    // Makes sure `copies` copies of `original` exist, in use or parked: the missing ones are made
    // now (their Awake and OnEnable run as at a first Spawn) and parked, so that using that many
    // at once later allocates nothing for the copies or for the pool's own lists.
    static void Prefill(const GameObject* original, std::size_t copies);
    // How many copies are in use at once of what is spawned every `interval` seconds and released
    // `lifetime` seconds later: those still out when the next is spawned, and that one.
    static std::size_t InUseAtOnce(float lifetime, float interval);
    // Copies of `original` that Spawn or Prefill made and that still exist (in use or parked).
    static std::size_t copiesOf(const GameObject* original);
    // Whether Spawn made `go` and it is in use.
    static bool InUse(const GameObject* go);
    static std::size_t parkedCount();
};

}  // namespace engine

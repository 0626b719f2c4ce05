#include "engine/core/Object.h"

#include "engine/core/SlotPool.h"

namespace engine {
namespace {
// Never destroyed: objects still alive at exit leave the table from the engine's own static
// destructor, which may run after this one would have.
SlotPool<Object*>& T() {
    static auto* t = new SlotPool<Object*>();
    return *t;
}
}  // namespace

ObjectId ObjectTable::Add(Object* o) {
    auto& t = T();
    const uint32_t index = t.Acquire();
    t[index] = o;
    return ObjectId{index, t.generation(index)};
}

void ObjectTable::Remove(ObjectId id) {
    auto& t = T();
    if (!t.Find(id.index, id.generation)) return;
    t[id.index] = nullptr;
    t.Release(id.index);
}

ObjectId ObjectTable::Renew(ObjectId id) {
    auto& t = T();
    if (!t.Find(id.index, id.generation)) return id;
    t.Retire(id.index);
    return ObjectId{id.index, t.generation(id.index)};
}

Object* ObjectTable::Lookup(ObjectId id) noexcept {
    Object* const* o = T().Find(id.index, id.generation);
    return o ? *o : nullptr;
}

size_t ObjectTable::LiveCount() { return T().liveCount(); }

void NullRefAbort(const char* what) {
    std::fprintf(stderr, "fatal: %s\n", what);
    std::abort();
}

}  // namespace engine

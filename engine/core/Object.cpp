#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null id
    std::vector<uint32_t> free;
    size_t live = 0;
};
// Never destroyed: objects still alive at exit leave the table from the engine's own static
// destructor, which may run after this one would have.
Table& T() {
    static Table* t = new Table;
    return *t;
}
}  // namespace

ObjectId ObjectTable::Add(Object* o) {
    auto& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].ptr = o;
    ++t.live;
    return ObjectId{index, t.slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    auto& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.ptr = nullptr;
    ++s.generation;
    t.free.push_back(id.index);
    --t.live;
}

Object* ObjectTable::Lookup(ObjectId id) noexcept {
    auto& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
}

size_t ObjectTable::LiveCount() { return T().live; }

void NullRefAbort(const char* what) {
    std::fprintf(stderr, "fatal: %s\n", what);
    std::abort();
}

}  // namespace engine

#pragma once
// A component's place in the physics world's tables. Copies (Instantiate) start outside.
namespace engine {

struct WorldSlot {
    int index = -1;
    WorldSlot() = default;
    WorldSlot(const WorldSlot&) {}
    WorldSlot& operator=(const WorldSlot&) { return *this; }
};

}  // namespace engine

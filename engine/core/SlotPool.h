#pragma once
// Items in numbered slots, each named from outside by its index and the slot's generation: when
// an item leaves, its slot's generation moves on, so a name kept after that reads as empty even
// once the slot holds a new item. Objects, routines, tweens and voices are all kept this way.
//
// Slot 0 is never handed out: index 0 is everyone's empty name. Freed slots are reused before the
// pool grows; a pool made with a capacity never grows past it (and allocates only up front).
// Acquire and Release take constant time; walks go by index (1 .. slotCount() - 1) and ask live().
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class SlotPool {
  public:
    static constexpr uint32_t kUnlimited = 0;

    // `capacity` items at most (kUnlimited: grows as needed).
    explicit SlotPool(uint32_t capacity = kUnlimited) : capacity_(capacity) {
        if (capacity_ != kUnlimited) {
            slots_.reserve(capacity_ + 1);
            free_.reserve(capacity_);
        }
        slots_.emplace_back();
    }

    // A slot for a new item, its value as the last item left it (or T{} when new); 0 when full.
    uint32_t Acquire() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (capacity_ != kUnlimited && slots_.size() > capacity_) return 0;
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].live = true;
        ++live_;
        return index;
    }

    // Ends the item in `index` (nothing when it is not live): names of it read as empty from
    // now on and the slot is free for the next Acquire. Its value stays until then.
    void Release(uint32_t index) {
        if (!live(index)) return;
        Slot& s = slots_[index];
        s.live = false;
        ++s.generation;
        free_.push_back(index);
        --live_;
    }

    // Names of the item in `index` read as empty from now on, but the slot stays taken (its item
    // is still being wound down) until Release.
    void Retire(uint32_t index) {
        if (live(index)) ++slots_[index].generation;
    }

    // Releases every item; generations move on, so no name kept from before names a later item.
    void ReleaseAll() {
        for (uint32_t i = 1; i < slots_.size(); ++i)
            Release(i);
    }

    bool live(uint32_t index) const {
        return index != 0 && index < slots_.size() && slots_[index].live;
    }
    uint32_t generation(uint32_t index) const { return slots_[index].generation; }
    // The live item named by (index, generation), or null.
    T* Find(uint32_t index, uint32_t generation) {
        return live(index) && slots_[index].generation == generation ? &slots_[index].value
                                                                     : nullptr;
    }
    const T* Find(uint32_t index, uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Find(index, generation);
    }

    T& operator[](uint32_t index) { return slots_[index].value; }
    const T& operator[](uint32_t index) const { return slots_[index].value; }
    // Slots so far, slot 0 included: walks run over 1 .. slotCount() - 1.
    uint32_t slotCount() const { return static_cast<uint32_t>(slots_.size()); }
    size_t liveCount() const { return live_; }

  private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    uint32_t capacity_;
};

}  // namespace engine

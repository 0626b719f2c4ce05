#pragma once
// A timeline of tweens and callbacks played as one tween. Its tweens start (read their start
// values) when the playhead first reaches them; events that fall inside one frame happen in time
// order, ties in the order they were added.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceTween : public TweenCore {
  public:
    SequenceTween() { ease = Ease::Linear; }

    // Places the tween `child` (handle id), which plays for `length` seconds, at `at`.
    void AddTween(double at, uint64_t child, double length);
    void AddCallback(double at, std::function<void()> fn);
    void AddInterval(double seconds);

    double end() const { return duration; }
    double lastInsert() const { return lastInsert_; }
    // Handle ids of the tweens on the timeline.
    std::vector<uint64_t> Children() const;

    void Rewind() override;

  protected:
    void Apply(const TweenProgress& p) override;

  private:
    struct Item {
        double at;
        double length;
        uint64_t child;  // 0 for a callback
        std::function<void()> callback;
        bool fired = false;
    };

    void MoveTo(double head);
    void Place(double head, bool forward);
    double NextBoundary(double from, double to) const;
    void StartLoop();

    std::vector<Item> items_;
    double lastInsert_ = 0;
    double head_ = 0;
    int loop_ = 0;
    bool touched_ = false;
};

}  // namespace engine

#pragma once
// A tween of one value read and written through a getter and a setter (numbers, vectors,
// colours). The start value is read when the tween starts playing, after its delay.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// The arithmetic a tweened value needs.
template <class T>
struct TweenValue {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, int k) { return a * static_cast<float>(k); }
    static T Lerp(const T& a, const T& b, float e) { return a + (b - a) * e; }
};

template <>
struct TweenValue<int> {
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    static int Scale(int a, int k) { return a * k; }
    static int Lerp(int a, int b, float e) {
        return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * e));
    }
};

template <>
struct TweenValue<Color> {
    static Color Add(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
    static Color Sub(const Color& a, const Color& b) {
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    }
    static Color Scale(const Color& a, int k) {
        const float f = static_cast<float>(k);
        return {a.r * f, a.g * f, a.b * f, a.a * f};
    }
    static Color Lerp(const Color& a, const Color& b, float e) {
        return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e,
                a.a + (b.a - a.a) * e};
    }
};

template <class T>
class ValueTween : public TweenCore {
  public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : get_(std::move(getter)), set_(std::move(setter)), end_(end) {}

  protected:
    using Math = TweenValue<T>;

    void Startup() override {
        from_ = get_();
        to_ = relative ? Math::Add(from_, end_) : end_;
    }

    void Apply(const TweenProgress& p) override {
        T base = from_;
        T goal = to_;
        if (p.increments > 0) {
            const T change = Math::Sub(to_, from_);
            base = Math::Add(from_, Math::Scale(change, p.increments));
            goal = Math::Add(base, change);
        }
        // The ends are set as they are, so a finished tween sits exactly on its value.
        if (p.eased == 1.0f)
            set_(goal);
        else if (p.eased == 0.0f)
            set_(base);
        else
            set_(Math::Lerp(base, goal, p.eased));
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_;
    T from_{};
    T to_{};
};

}  // namespace engine

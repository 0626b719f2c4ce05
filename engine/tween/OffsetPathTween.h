#pragma once
// Moves a transform's local position or scale along a path of offsets about where it started,
// ending exactly back there: position shakes and scale punches.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;

class OffsetPathTween : public TweenCore {
  public:
    enum class Channel { LocalPosition, LocalScale };
    // Fills the offsets visited in order, the first and the last being zero; called once, when
    // the tween starts.
    using PathMaker = std::function<void(std::vector<Vec3>& offsets)>;

    OffsetPathTween(Transform* t, Channel channel, PathMaker maker, bool snapping);

    // Offsets of a shake: `changes` direction changes, each turning from the opposite of the last
    // direction by up to `randomness` degrees, scaled per axis by `strength` and fading to zero
    // when `fadeOut`. Draws from engine::Random.
    static void MakeShake(std::vector<Vec3>& out, int changes, const Vec3& strength,
                          float randomness, bool fadeOut);
    // Offsets of a punch: swings towards `punch` and back past the start by `elasticity`, dying
    // down over `swings` swings.
    static void MakePunch(std::vector<Vec3>& out, int swings, const Vec3& punch, float elasticity);

  protected:
    void Startup() override;
    void Apply(const TweenProgress& p) override;

  private:
    Vec3 Read() const;
    void Write(const Vec3& v) const;

    Ref<Transform> transform_;
    Channel channel_;
    PathMaker maker_;
    bool snapping_;
    Vec3 origin_{0, 0, 0};
    std::vector<Vec3> offsets_;
};

}  // namespace engine

/*
 * Turns one drag step into finger input spread over frames. Both ends of the line and the number
 * of moves are worked out first, so a bad value throws before the finger is down. Then the press,
 * each move and the release are each followed by one frame from the caller's callback, which lets
 * the interface react in between.
 */
#include "app/ScenarioDrag.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/ScenarioValues.h"
#include "engine/ui/PlayerInput.h"

namespace gapshot::scenario {
namespace {

using nlohmann::json;
constexpr int kDefaultFrames = 10;
constexpr int kMostFrames = 600;
// Far beyond any screen, small enough to stay exact in a float.
constexpr double kMostCoordinate = 100000;

engine::Vec2 PointOf(const json& where, const char* key) {
    if (where.is_string()) {
        const std::string path = where.get<std::string>();
        const auto p = engine::input::ScreenPoint(path);
        if (!p) throw std::runtime_error(fmt::format("\"{}\" is not on screen", path));
        return *p;
    }
    auto coordinate = [&](const json& v) {
        if (!v.is_number() || !std::isfinite(v.get<double>()) ||
            std::abs(v.get<double>()) > kMostCoordinate)
            throw std::runtime_error(fmt::format("\"{}\" wants numbers of pixels", key));
        return v.get<float>();
    };
    if (!where.is_array() || where.size() != 2)
        throw std::runtime_error(
            fmt::format("\"{}\" wants an interface path or a screen point [x, y]", key));
    return {coordinate(where[0]), coordinate(where[1])};
}

}  // namespace

void Drag(const json& step, const std::function<void(int)>& frames) {
    const engine::Vec2 from = PointOf(step.at("drag"), "drag");
    engine::Vec2 to;
    // "to" wins when both are given. A text is refused for "by", since a path names a place and
    // not an offset.
    if (step.contains("to"))
        to = PointOf(step.at("to"), "to");
    else if (step.contains("by") && !step.at("by").is_string())
        to = from + PointOf(step.at("by"), "by");
    else
        throw std::runtime_error("a drag needs \"to\" or \"by\"");
    const int n =
        step.contains("frames") ? std::max(1, Count(step, "frames", kMostFrames)) : kDefaultFrames;
    engine::input::DragStart(from);
    frames(1);
    // From (540, 900) by (-400, 0) with n = 10, the first move lands on x = 500 and the last on
    // 140, the end itself; with the press and the release that is 12 frames.
    for (int i = 1; i <= n; ++i) {
        engine::input::DragMove(from + (to - from) * (static_cast<float>(i) / n));
        frames(1);
    }
    engine::input::DragEnd(to);
    frames(1);
}

}  // namespace gapshot::scenario

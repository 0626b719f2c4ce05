#pragma once
// The scenario's finger drags: {"drag": FROM, "to": TO} or {"drag": FROM, "by": [dx, dy]}, with
// FROM and TO an interface path (the element's centre) or a screen point [x, y] in pixels from
// the bottom-left corner, and "frames" (default 10) for how many frames the move takes.
#include <functional>
#include <nlohmann/json.hpp>

namespace gapshot::scenario {

// Presses at the start, moves one step a frame along the line, releases at the end: the
// interface sees a drag over frames, as a player's is. `frames` runs that many frames. A point
// that is on no shown element, or a value of the wrong type, is an error naming it.
void Drag(const nlohmann::json& step, const std::function<void(int)>& frames);

}  // namespace gapshot::scenario

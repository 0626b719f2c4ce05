#pragma once
// Scenarios: whole-game runs described as JSON steps, whose dumps are printed as JSON.
//
//   {"steps": [
//     {"frames": 30}                        run frames of 1/60 s
//     {"seconds": 2.5}                      run whole frames until that much time passed
//     {"press": "touch"} / {"release": "touch"}   the finger on the "touchScreen" button
//     {"click": "Canvas/Home/Start"}        a click through the pointer routing
//     {"drag": "Canvas/ShopPanel/panel/slider", "by": [-400, 0]}   a finger drag from an
//                                           element's centre, moved over 10 frames (or
//                                           "frames": n), released at the end
//     {"drag": [540, 900], "to": [140, 900]}  ... from and to screen points (pixels from the
//                                           bottom-left corner)
//     {"bot": 5}                            the bot plays for that many seconds
//     {"bot": 60, "until": "Canvas/FinishPanel"}  ... or until that object shows
//     {"network": false}                    internet reachability off (true: back on)
//     {"setting": {"publisher.isEurope": "true"}}  build-setting overrides
//     {"clock": 3600}                       move the wall clock, in seconds (back when < 0)
//     {"restart": true}                     quit the game as a player would and start it again
//                                           on the same data folder
//     {"dump": "texts", "paths": ["Canvas/Home/Level"]}
//     {"dump": "visible", "paths": [...]}   shown: active and not faded out by a canvas group
//     {"dump": "fill", "paths": [...]}      an image's fill amount
//     {"dump": "rotation", "paths": [...]}  a transform's local rotation, Euler angles [x, y, z]
//     {"dump": "table", "name": "user"}     every row of a table of user.db
//     {"dump": "analytics"}                 the analytics lines this run sent
//     {"dump": "log"}                       log lines written so far
//     {"dump": "text_faults", "under": "Canvas"}   the shown texts under a path that draw a
//                                           missing-glyph box or do not fit their rect:
//                                           {"texts": n, "characters": n, "faults": [...]}
//     {"ads": "videoReady"}                 the scripted ad network: videoReady, videoUnready,
//                                           finishVideo, closeVideoEarly, interstitialReady,
//                                           failInterstitialLoad, closeInterstitial
//   ], "ads": "scripted"}                   (top level) the scripted network instead of the
//                                           local one, from the start
//
// The output: {"ok": bool, "dumps": [{"step": i, "dump": kind, "value": ...}],
// "failures": [{"step": i, "error": text}]}. A step that cannot be done (a click that reaches
// nothing, an unknown step, a value of the wrong type or out of range) is a failure; the run goes
// on, unless the game could not start.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace gapshot {

// Before the start scene: installs what the scenario asks for at the top level (the scripted ad
// network).
void PrepareScenario(const nlohmann::json& scenario);

struct ScenarioHooks {
    // Why the game could not start, checked after every step (none: never).
    std::function<std::optional<std::string>()> startFailure;
    // Quits the game and starts it again; returns the fault, or "" (none: no restart step).
    std::function<std::string()> restart;
};

// Runs the steps on the engine as it stands (the start scene already loaded).
nlohmann::json RunScenario(const nlohmann::json& scenario, const ScenarioHooks& hooks = {});

// Reads a scenario file; on a fault (unreadable, not JSON, too deeply nested, a top-level value of
// the wrong type) returns false with a message naming the file.
bool ReadScenarioFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace gapshot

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
//     {"clock": 3600}                       move the wall clock forward, in seconds
//     {"dump": "texts", "paths": ["Canvas/Home/Level"]}
//     {"dump": "table", "name": "user"}     every row of a table of user.db
//     {"dump": "analytics"}                 the analytics lines sent so far
//     {"dump": "log"}                       log lines written so far
//     {"ads": "videoReady"}                 the scripted ad network: videoReady, videoUnready,
//                                           finishVideo, closeVideoEarly, interstitialReady,
//                                           failInterstitialLoad, closeInterstitial
//   ], "ads": "scripted"}                   (top level) the scripted network instead of the
//                                           local one, from the start
//
// The output: {"ok": bool, "dumps": [{"step": i, "dump": kind, "value": ...}],
// "failures": [{"step": i, "error": text}]}. A step that cannot be done (a click that reaches
// nothing, an unknown step) is a failure; the run goes on.
#include <nlohmann/json.hpp>
#include <string>

namespace gapshot {

// Before the start scene: installs what the scenario asks for at the top level (the scripted ad
// network).
void PrepareScenario(const nlohmann::json& scenario);

// Runs the steps on the engine as it stands (the start scene already loaded).
nlohmann::json RunScenario(const nlohmann::json& scenario);

// Reads a scenario file; on a fault returns false with a message naming the file.
bool ReadScenarioFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace gapshot

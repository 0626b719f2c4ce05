#pragma once
// The recommendation service's answer: the games it recommends, in display order.
#include <string>
#include <vector>

namespace GameCenter {

struct _game {
    std::string name, package, link, appid, _id, icon, desc, image;
    int state = 0;
};

struct _data {
    std::string _id, type, link, channel;
    _game game;
    int module = 0, order = 0, state = 0;
};

struct JsonGameData {
    std::string traceId;
    int error_code = 0;
    std::string error_message;
    std::vector<_data> data;

    // False when the body is not such an answer (not JSON, not an object, "error_code" not a
    // whole number, "data" not an array). An entry's field of the wrong type reads as empty.
    static bool FromJson(const std::string& body, JsonGameData& out);
};

}  // namespace GameCenter

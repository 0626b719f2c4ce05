#pragma once
// Where the desktop SDK keeps the player's personalised-advertising consent: one small file in
// the data folder ("true" or "false"), replaced whole so a crash never leaves it half written.
#include <string>

namespace plugins::publisher {

class ConsentStore {
  public:
    static constexpr const char* kFileName = "tarnwick_consent";

    static std::string Path();
    // False when nothing was stored or the file cannot be read.
    static bool Load();
    // Returns false (and logs a warning) when the file cannot be written.
    static bool Save(bool consent);
};

}  // namespace plugins::publisher

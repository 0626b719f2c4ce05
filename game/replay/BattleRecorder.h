#pragma once
// Every battle is recorded, as it is played, into the data folder's "replays" folder: one file
// per battle named by its number ("17.json"), the newest kKept kept. What a battle starts from
// comes from the battle and the profile; its commands come from the battle's input seam.
#include <filesystem>
#include <optional>

#include "game/replay/ReplayFile.h"

namespace replay {

inline constexpr int kKept = 20;
inline constexpr const char* kFolderName = "replays";

class BattleRecorder {
  public:
    // Listens to the battle and the input seam (the game's set-up calls it once).
    static void Install();
    // A playback records its battle again, to compare, but stores nothing.
    static void SetStoring(bool storing);
    // The battle being recorded; null between battles.
    static const Recording* Current();
    // The last battle of this run that ended, and the file it was stored in.
    static const std::optional<Recording>& LastFinished();
    static std::optional<std::filesystem::path> LastFile();
};

// "<data folder>/replays".
std::filesystem::path RecordingsFolder();
// The numbered recordings in `folder` ("12.json"), oldest first; other files are not ours.
std::vector<std::filesystem::path> NumberedRecordings(const std::filesystem::path& folder);
// Writes `recording` as the next number in `folder` and removes the oldest beyond `keep`.
// Returns the file, or nothing with the reason.
std::optional<std::filesystem::path> StoreRecording(const std::filesystem::path& folder,
                                                    const Recording& recording, int keep,
                                                    std::string* error);

}  // namespace replay

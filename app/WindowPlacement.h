#pragma once
// Where the game window was and how large, kept in the data folder ("window.json") so the next
// start opens it the same way.
#include <optional>
#include <string>

namespace gapshot {

struct WindowPlacement {
    int x = 0, y = 0;
    int width = 540, height = 960;
    bool fullscreen = false;
};

// Nothing when there is no file, or it is unreadable or holds values no screen has.
std::optional<WindowPlacement> LoadWindowPlacement(const std::string& dataFolder);
// False (after a logged warning) when it cannot be written.
bool SaveWindowPlacement(const std::string& dataFolder, const WindowPlacement& placement);

}  // namespace gapshot

#pragma once
// Replacing a file so that a crash or power loss at any moment leaves either the old contents or
// the new ones, never a mix: the data goes to a temporary file in the same folder, is flushed to
// the disk, renamed over the target, and the folder itself is flushed so the rename sticks.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Returns false with a reason in `error` when any step fails; the target is then untouched.
// The temporary file is the target's name followed by ".tmp".
bool WriteFileDurably(const std::filesystem::path& target, std::string_view contents,
                      std::string* error = nullptr);

}  // namespace engine

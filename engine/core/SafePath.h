#pragma once
// Names and folders that come from settings or from outside, kept to the folder they belong in.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::SafePath {

// One file or folder name: not empty, not "." or "..", no leading dot, no separator or NUL.
bool IsPlainFileName(const std::string& name);

// The regular file `name` in `folder`, when it is one and, with any symbolic links followed,
// still lies inside the folder; nothing otherwise.
std::optional<std::filesystem::path> FileInside(const std::filesystem::path& folder,
                                                const std::string& name);

// Reads a whole file of at most `maxBytes`; nothing when it cannot be read or is larger
// (`tooLarge` then says so).
std::optional<std::string> ReadCapped(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                      bool* tooLarge = nullptr);

// Creates `folder` (and its missing parents); the folder itself, when this creates it, is
// readable by its owner only. Empty on success, else the reason.
std::string CreatePrivateFolder(const std::filesystem::path& folder);

}  // namespace engine::SafePath

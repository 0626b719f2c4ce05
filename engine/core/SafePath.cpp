/*
 * Checks file names and paths against the file system, and reads files or creates folders under
 * set limits. Failures come back as an empty optional or a reason text.
 */
#include "engine/core/SafePath.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::SafePath {

namespace fs = std::filesystem;

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    // The length 4 keeps the NUL in the set; without it the string would end there.
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

std::optional<fs::path> FileInside(const fs::path& folder, const std::string& name) {
    if (!IsPlainFileName(name)) return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return std::nullopt;
    // Both sides are canonical, so comparing parents sees through symbolic links: with root /data,
    // a link to /tmp/x resolves to parent /tmp and is refused.
    const fs::path target = fs::canonical(root / name, ec);
    if (ec || target.parent_path() != root || !fs::is_regular_file(target, ec)) return std::nullopt;
    return target;
}

std::optional<std::string> ReadCapped(const fs::path& path, std::uintmax_t maxBytes,
                                      bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read one byte past the cap rather than trust the size asked beforehand.
    std::string text;
    text.resize(static_cast<std::size_t>(maxBytes) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail but not bad, so it is no error here.
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    }
    return text;
}

std::string CreatePrivateFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return "";
    if (folder.has_parent_path() && !folder.parent_path().empty()) {
        fs::create_directories(folder.parent_path(), ec);
        if (ec) return ec.message();
    }
    // EEXIST is let through because something else may have made the folder since the check above;
    // the next check turns away a non-folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    if (!fs::is_directory(folder, ec)) return "it exists and is not a folder";
    return "";
}

}  // namespace engine::SafePath

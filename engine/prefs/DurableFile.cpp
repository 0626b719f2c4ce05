/*
 * Runs the replacement as a chain in which each step starts only once the one before it succeeded;
 * a failed write, close or rename removes the temporary file. The helpers report through errno,
 * which Fail turns into text, so errno must still hold the failing call's code when Fail runs.
 */
#include "engine/prefs/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool Fail(std::string* error, const std::string& step, const std::filesystem::path& path) {
    if (error) *error = step + " " + path.string() + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data: if it takes 4 of 10 bytes, the next pass offers
        // the remaining 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "open folder", folder);
    const bool ok = ::fsync(fd) == 0;
    // close can overwrite errno, which Fail still has to read for the fsync result.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok || Fail(error, "fsync folder", folder);
}

}  // namespace

bool WriteFileDurably(const std::filesystem::path& target, std::string_view contents,
                      std::string* error) {
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "create", tmp);
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        Fail(error, "write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Fail(error, "close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        Fail(error, "rename to", target);
        ::unlink(tmp.c_str());
        return false;
    }
    std::filesystem::path folder = target.parent_path();
    // A bare file name has no parent path; its folder is the working directory.
    if (folder.empty()) folder = ".";
    return SyncFolder(folder, error);
}

}  // namespace engine

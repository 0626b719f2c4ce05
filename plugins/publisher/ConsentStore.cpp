/*
 * Reads and writes a one-word file under a process-wide mutex, so a load never overlaps a save
 * made through this class. Save writes a temporary sibling file and renames it over the real one.
 */
#include "plugins/publisher/ConsentStore.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace plugins::publisher {

namespace fs = std::filesystem;

namespace {
std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

std::string ConsentStore::Path() {
    return (fs::path(engine::Application::persistentDataPath()) / kFileName).string();
}

bool ConsentStore::Load() {
    std::lock_guard lock(FileMutex());
    std::ifstream in(Path(), std::ios::binary);
    std::string text;
    // A missing or empty file fails the extraction, and a word other than exactly "true" also
    // counts as no consent.
    if (!(in >> text)) return false;
    return text == "true";
}

bool ConsentStore::Save(bool consent) {
    std::lock_guard lock(FileMutex());
    const fs::path path = Path();
    const fs::path temp = path.string() + ".tmp";
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << (consent ? "true" : "false") << '\n';
        // Flushing before the test brings out write errors still hidden in the buffer. The block
        // then closes the stream before the rename.
        out.flush();
        if (!out) {
            engine::Debug::LogWarning("publisher SDK: cannot store the consent in " +
                                      temp.string());
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        engine::Debug::LogWarning("publisher SDK: cannot store the consent in " + path.string() +
                                  ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace plugins::publisher

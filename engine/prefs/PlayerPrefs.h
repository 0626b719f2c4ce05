#pragma once
// Key-value preferences of the player, kept as readable JSON in "prefs.json" in the persistent
// data folder (Application::persistentDataPath(), created when first written).
//
// Each key holds one int, float or string; a getter of another type answers its default, as
// does a missing key. The file is read on first use and replaced durably (see DurableFile.h):
// on Save, and by the engine at the end of every frame in which something changed. The run loop
// calls Save once more after the application-quit notices, for changes made inside them.
//
// A file that cannot be understood is never overwritten: it is logged as an error and moved aside
// as "prefs.json.corrupt-<UTC time>", and the preferences start empty. A file that cannot be read
// or moved aside leaves the preferences in memory only for this run.
//
// Meant for the main thread; calls from other threads are serialised but unsynchronised with the
// frame's automatic write.
#include <string>

namespace engine {

class PlayerPrefs {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes now. Returns whether the file holds every change.
    static bool Save();
    // Where the preferences live under the current data folder.
    static std::string FilePath();
};

}  // namespace engine

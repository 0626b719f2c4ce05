/*
 * Keeps the time of the app's first start in a small JSON file and installs the running app on the
 * device with it. A good record is returned as it is, a bad one is moved aside, and a new one is
 * written only when the place is free. Failures are logged and the caller still gets a usable
 * time.
 */
#include "plugins/android/InstallRecord.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/SafePath.h"
#include "engine/prefs/DurableFile.h"
#include "plugins/android/AndroidDevice.h"

namespace plugins::android {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Used for both reading and writing; with another key, records already on players' disks would no
// longer be accepted.
constexpr const char* kKey = "firstInstallTime";
constexpr std::uintmax_t kMostBytes = 4096;  // the record is one short line

// The time a record holds, or why it holds none.
std::optional<int64_t> Read(const fs::path& file, std::string& why) {
    // Tells an oversized file from an unreadable one, as both come back without text; it only
    // chooses the reason for the log.
    bool tooLarge = false;
    const auto text = engine::SafePath::ReadCapped(file, kMostBytes, &tooLarge);
    if (!text) {
        why = tooLarge ? "larger than an install record" : "it cannot be read";
        return std::nullopt;
    }
    json j;
    if (!engine::JsonText::Parse(*text, j, why)) return std::nullopt;
    // JSON that is not an object, such as a bare 5, takes the same way out as an object without
    // the key.
    const auto it = j.is_object() ? j.find(kKey) : j.end();
    // The type is tested before the number is read. 0, -3, 1.5 and "12" are all refused, and so is
    // a number beyond the int64 range, which wraps to a negative one.
    if (it == j.end() || !it->is_number_integer() || it->get<int64_t>() <= 0) {
        why = fmt::format("no positive whole number \"{}\"", kKey);
        return std::nullopt;
    }
    return it->get<int64_t>();
}

// Moves a record that cannot be read out of the way, under a name no other one has.
bool KeepAside(const fs::path& file, const std::string& why) {
    std::error_code ec;
    fs::path aside = file.string() + ".unreadable";
    // The first bad record becomes install.json.unreadable, the next install.json.unreadable.2,
    // then .3, so an earlier one is not overwritten.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = fmt::format("{}.unreadable.{}", file.string(), n);
    fs::rename(file, aside, ec);
    if (ec) {
        engine::Debug::LogWarning(fmt::format(
            "{}: not an install record ({}) and it cannot be moved aside ({}); this start counts "
            "as the first",
            file.string(), why, ec.message()));
        return false;
    }
    engine::Debug::LogWarning(
        fmt::format("{}: not an install record ({}); kept aside as {}; this start counts as the "
                    "first",
                    file.string(), why, aside.string()));
    return true;
}

}  // namespace

int64_t KeepFirstInstallTime(const std::string& folder, int64_t nowMs) {
    const fs::path file = fs::path(folder) / kInstallRecordFile;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::string why;
        // An existing good record wins over nowMs, which is what holds the first install time
        // still across starts.
        if (const auto kept = Read(file, why)) return *kept;
        // When the bad record cannot be moved it is still in place, so nothing is written over it
        // and this start just uses its own time.
        if (!KeepAside(file, why)) return nowMs;
    }
    std::string error;
    // A failed write costs only the memory of this time: the start goes on with nowMs.
    if (!engine::WriteFileDurably(file, json{{kKey, nowMs}}.dump() + "\n", &error))
        engine::Debug::LogWarning(fmt::format(
            "cannot keep the first install time in {} ({}); the next start counts as the first "
            "again",
            file.string(), error));
    return nowMs;
}

void InstallOwnApp(const std::string& folder, const std::string& packageName,
                   const std::string& versionName) {
    auto& device = AndroidDevice::Get();
    InstalledApp own;
    own.packageName = packageName;
    own.versionName = versionName;
    own.firstInstallTime = KeepFirstInstallTime(folder, engine::Clock::NowMs());
    // Install replaces an app of the same package, so filters set up earlier are carried over or
    // the app would stop handling their intents. They are copied before Install, which changes the
    // list old points into.
    if (const InstalledApp* old = device.Find(packageName)) own.filters = old->filters;
    device.Install(std::move(own));
    device.SetOwnPackage(packageName, versionName);
}

}  // namespace plugins::android

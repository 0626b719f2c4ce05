#pragma once
// When the running app was first installed. A phone remembers it in its package manager; on the
// desktop the data folder does, in "install.json", written once on the first start and read on
// every later one, so a player's first day ends as it would on a phone.
#include <cstdint>
#include <string>

namespace plugins::android {

inline constexpr const char* kInstallRecordFile = "install.json";

// The first install time (milliseconds since 1970-01-01 UTC) kept in `folder`. Without a record,
// `nowMs` is the first install time and is written down. A record this stand-in cannot read is
// moved aside ("install.json.unreadable", numbered when one is there already) with a warning,
// and the start counts as a first one; so does a record that cannot be written (with a warning).
int64_t KeepFirstInstallTime(const std::string& folder, int64_t nowMs);

// Installs the running app on the device with the first install time kept in `folder`, by the
// engine clock, and makes it the current activity's package.
void InstallOwnApp(const std::string& folder, const std::string& packageName,
                   const std::string& versionName);

}  // namespace plugins::android

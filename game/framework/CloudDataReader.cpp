/*
 * Produces the settings from the cloud text when an installed source delivers a usable one, and
 * from the packaged resource otherwise. The source and the last error sit in one shared state
 * behind State(), so a source has to be set before Read for it to be asked.
 */
#include "game/framework/CloudDataReader.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Script::Data {

namespace {

struct ReaderState {
    CloudDataReader::ContentSource source;
    std::string lastError;
};

ReaderState& State() {
    static ReaderState state;
    // Registered once, on first use. An engine reset drops the installed source along with the
    // error, so the source must be set again afterwards.
    static const bool resetRegistered = (engine::OnReset([] { state = ReaderState{}; }), true);
    (void)resetRegistered;
    return state;
}

// Logs before the move, since the message is handed over to lastError.
std::optional<GameCloudData> Fail(std::string message) {
    engine::Debug::LogError(message);
    State().lastError = std::move(message);
    return std::nullopt;
}

}  // namespace

void CloudDataReader::SetContentSource(ContentSource source) { State().source = std::move(source); }

const std::string& CloudDataReader::LastError() { return State().lastError; }

std::optional<GameCloudData> CloudDataReader::Read() {
    State().lastError.clear();
    std::string error;
    if (State().source) {
        std::optional<std::string> cloud = State().source(kCloudFile);
        if (cloud && !cloud->empty()) {
            // Local to this attempt, so whatever a failed parse left in it cannot mix into the
            // packaged settings.
            GameCloudData data;
            if (data.Parse(*cloud, error)) return data;
            engine::Debug::LogWarning(
                fmt::format("The cloud file \"{}\" is malformed ({}); using the packaged \"{}\"",
                            kCloudFile, error, kPackagedResource));
        }
    }
    std::optional<std::string> packaged = engine::Resources::LoadText(kPackagedResource);
    if (!packaged)
        return Fail(fmt::format("The JSON resource \"{}\" is missing", kPackagedResource));
    GameCloudData data;
    if (!data.Parse(*packaged, error))
        return Fail(
            fmt::format("The JSON resource \"{}\" is malformed: {}", kPackagedResource, error));
    return data;
}

}  // namespace Script::Data

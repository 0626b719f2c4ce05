/*
 * Logs one error for an unsupported lookup; it returns nothing, so the calling lookup supplies its
 * own null.
 */
#include "game/framework/IJsonData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Quorl_Framework {

void LogLookupNotImplemented(const char* holder, const char* kind) {
    engine::Debug::LogError(fmt::format("{}.GetDataFromId({}) is not implemented", holder, kind));
}

}  // namespace Quorl_Framework

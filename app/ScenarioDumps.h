#pragma once
// What a scenario's "dump" steps read: interface texts, visibility, fill amounts and rotations by
// path, the rows of a table of user.db, the analytics lines of this run, the log lines written,
// the texts that do not draw whole or do not fit.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace gapshot::scenario {

struct DumpSources {
    const std::vector<engine::LogLine>* log = nullptr;  // written during the run
    long long analyticsFrom = 0;  // where this run's lines begin in analytics.jsonl
};

// Where analytics.jsonl ends now (0 when there is none): this run's lines start there.
long long AnalyticsEnd();

// The value of one dump step; throws with a message when the step cannot be done.
nlohmann::json Dump(const nlohmann::json& step, const DumpSources& sources);

}  // namespace gapshot::scenario

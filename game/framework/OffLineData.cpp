/*
 * Reads the offline-reward entries from JSON and finds one by its numeric id with a linear scan;
 * lookup by text is only logged and yields null.
 */
#include "game/framework/OffLineData.h"

namespace Quorl_Framework {

bool OffLineDataSeria::Read(const nlohmann::json& j, std::string& error) {
    return JsonFields::Read(j, "id", id, error) && JsonFields::Read(j, "time", time, error) &&
           JsonFields::Read(j, "timeDiamond", timeDiamond, error) &&
           JsonFields::Read(j, "timeLimit", timeLimit, error);
}

bool OffLinesDataSeria::Read(const nlohmann::json& j, std::string& error) {
    return JsonFields::Read(j, "datas", datas, error);
}

const OffLineDataSeria* OffLineData::GetDataFromId(int id) const {
    for (const auto& entry : jsonData.datas)
        if (entry.id == id) return &entry;
    // An id that is not in the table gives null without a log line, so the caller has to test the
    // result.
    return nullptr;
}

const OffLineDataSeria* OffLineData::GetDataFromId(const std::string&) const {
    LogLookupNotImplemented("OffLineData", "string");
    return nullptr;
}

}  // namespace Quorl_Framework

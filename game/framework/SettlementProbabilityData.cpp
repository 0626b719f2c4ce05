/*
 * Reads the reward wheel's sectors from JSON and finds a sector by its one-based position instead
 * of searching the ids; lookup by text is only logged.
 */
#include "game/framework/SettlementProbabilityData.h"

namespace Quorl_Framework {

bool SettlementProbabilityDataSeria::Read(const nlohmann::json& j, std::string& error) {
    return JsonFields::Read(j, "id", id, error) &&
           JsonFields::Read(j, "multipleRate", multipleRate, error) &&
           JsonFields::Read(j, "probability", probability, error);
}

bool SettlementProbabilitysDataSeria::Read(const nlohmann::json& j, std::string& error) {
    return JsonFields::Read(j, "datas", datas, error);
}

const SettlementProbabilityDataSeria* SettlementProbabilityData::GetDataFromId(int id) const {
    // Id 1 is position 0 and id 3 is position 2. Zero and negative ids are turned away before the
    // subtraction, so no negative index is passed on.
    return id > 0 ? GetDataFromIndex(id - 1) : nullptr;
}

const SettlementProbabilityDataSeria* SettlementProbabilityData::GetDataFromId(
    const std::string&) const {
    LogLookupNotImplemented("SettlementProbabilityData", "string");
    return nullptr;
}

}  // namespace Quorl_Framework

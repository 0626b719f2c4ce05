#pragma once
// The reward wheel, "JsonData/SettlementProbability": one entry per sector, in sector order,
// with its multiplier and its chance in percent.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/JsonDataOf.h"

namespace Quorl_Framework {

struct SettlementProbabilityDataSeria {
    std::int32_t id = 0;
    std::int32_t multipleRate = 0;
    std::int32_t probability = 0;  // percent
    bool Read(const nlohmann::json& j, std::string& error);
};

struct SettlementProbabilitysDataSeria {
    std::vector<SettlementProbabilityDataSeria> datas;
    bool Read(const nlohmann::json& j, std::string& error);
};

class SettlementProbabilityData
    : public JsonDataOf<SettlementProbabilityData, SettlementProbabilitysDataSeria,
                        SettlementProbabilityDataSeria> {
  public:
    // Sector `id` is the entry at position id - 1, whatever its own id key says: the wheel
    // numbers its sectors by position.
    const SettlementProbabilityDataSeria* GetDataFromId(int id) const override;
    const SettlementProbabilityDataSeria* GetDataFromId(const std::string& id) const override;
};

}  // namespace Quorl_Framework

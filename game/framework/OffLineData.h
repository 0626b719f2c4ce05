#pragma once
// The offline-reward rule, "JsonData/offline": diamonds per step of absence and their cap.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/JsonDataOf.h"

namespace Quorl_Framework {

struct OffLineDataSeria {
    std::int32_t id = 0;
    std::int32_t time = 0;         // minutes of absence per reward step
    std::int32_t timeDiamond = 0;  // diamonds per step
    std::int32_t timeLimit = 0;    // most diamonds one absence can earn
    bool Read(const nlohmann::json& j, std::string& error);
};

struct OffLinesDataSeria {
    std::vector<OffLineDataSeria> datas;
    bool Read(const nlohmann::json& j, std::string& error);
};

class OffLineData : public JsonDataOf<OffLineData, OffLinesDataSeria, OffLineDataSeria> {
  public:
    // The first entry whose id is `id`.
    const OffLineDataSeria* GetDataFromId(int id) const override;
    const OffLineDataSeria* GetDataFromId(const std::string& id) const override;
};

}  // namespace Quorl_Framework

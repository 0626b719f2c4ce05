#pragma once
// The translation table, "JsonData/LanguageData": one entry per text key with its text in each
// shipped language.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "game/framework/JsonDataOf.h"

namespace Quorl_Framework {

struct LanguageDataSeria {
    std::string id;
    std::string zh_cn;
    std::string en;
    bool Read(const nlohmann::json& j, std::string& error);
};

struct LanguagesDataSeria {
    std::vector<LanguageDataSeria> datas;
    bool Read(const nlohmann::json& j, std::string& error);
};

class LanguageData : public JsonDataOf<LanguageData, LanguagesDataSeria, LanguageDataSeria> {
  public:
    // Entries are keyed by text; there is no numeric key.
    const LanguageDataSeria* GetDataFromId(int id) const override;
    // The first entry whose id is exactly `id`.
    const LanguageDataSeria* GetDataFromId(const std::string& id) const override;
};

}  // namespace Quorl_Framework

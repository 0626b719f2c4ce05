/*
 * Reads the translation entries from JSON and finds one by its text key, with a linear scan over
 * the loaded list.
 */
#include "game/framework/LanguageData.h"

namespace Quorl_Framework {

bool LanguageDataSeria::Read(const nlohmann::json& j, std::string& error) {
    // The chain stops at the first field that fails, so the fields after it keep their old values.
    return JsonFields::Read(j, "id", id, error) && JsonFields::Read(j, "zh_cn", zh_cn, error) &&
           JsonFields::Read(j, "en", en, error);
}

bool LanguagesDataSeria::Read(const nlohmann::json& j, std::string& error) {
    return JsonFields::Read(j, "datas", datas, error);
}

const LanguageDataSeria* LanguageData::GetDataFromId(int) const {
    LogLookupNotImplemented("LanguageData", "int");
    return nullptr;
}

const LanguageDataSeria* LanguageData::GetDataFromId(const std::string& id) const {
    for (const auto& entry : jsonData.datas)
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace Quorl_Framework

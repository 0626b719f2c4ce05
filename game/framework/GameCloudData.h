#pragma once
// The remote settings as one record. Keys absent from a text keep these defaults.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Script::Data {

struct GameCloudData {
    std::int32_t C_MidInterSwitch = 1;
    std::int32_t C_WinInterSwitch = 1;
    std::int32_t C_InterStartLevel = 1;
    std::int32_t C_InterTimeCd = 40;
    std::int32_t C_RatePanelLevel = 10;
    std::int32_t C_VersionB = 0;

    bool Read(const nlohmann::json& j, std::string& error);
    // The whole text as one settings object; false with the reason when it is not one.
    bool Parse(const std::string& text, std::string& error);

    // Copies all six values onto anything that carries settings of the same names.
    template <class Target>
    void CopyTo(Target& t) const {
        t.C_InterStartLevel = C_InterStartLevel;
        t.C_InterTimeCd = C_InterTimeCd;
        t.C_MidInterSwitch = C_MidInterSwitch;
        t.C_RatePanelLevel = C_RatePanelLevel;
        t.C_VersionB = C_VersionB;
        t.C_WinInterSwitch = C_WinInterSwitch;
    }
};

}  // namespace Script::Data

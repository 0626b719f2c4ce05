/*
 * Fills the settings record from JSON text; Parse reads into a separate record first and replaces
 * this one only on full success.
 */
#include "game/framework/GameCloudData.h"

#include "game/framework/JsonFields.h"

namespace Script::Data {

namespace F = Quorl_Framework::JsonFields;

bool GameCloudData::Read(const nlohmann::json& j, std::string& error) {
    // The chain stops at the first bad key, so the fields before it may already have changed when
    // this returns false.
    return F::Read(j, "C_MidInterSwitch", C_MidInterSwitch, error) &&
           F::Read(j, "C_WinInterSwitch", C_WinInterSwitch, error) &&
           F::Read(j, "C_InterStartLevel", C_InterStartLevel, error) &&
           F::Read(j, "C_InterTimeCd", C_InterTimeCd, error) &&
           F::Read(j, "C_RatePanelLevel", C_RatePanelLevel, error) &&
           F::Read(j, "C_VersionB", C_VersionB, error);
}

bool GameCloudData::Parse(const std::string& text, std::string& error) {
    nlohmann::json root;
    // Starts from the defaults, so a text without C_InterTimeCd puts that setting back to 40
    // whatever this record held.
    GameCloudData parsed;
    if (!F::ParseObject(text, root, error) || !parsed.Read(root, error)) return false;
    *this = parsed;
    return true;
}

}  // namespace Script::Data

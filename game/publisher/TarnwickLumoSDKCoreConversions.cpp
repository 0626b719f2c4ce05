// The SDK's wire values and display names of the game's quest, advertising, operation and
// gender kinds.
#include "game/publisher/TarnwickLumoSDKCore.h"

// The switch has no default, so compilers that check enum switches can warn when a new member
// lacks a case.
std::string TarnwickLumoSDKCore::ConvertQuestType(QuestType type) {
    switch (type) {
        case QuestType::NEW:
            return QUEST_TYPE_NEW;
        case QuestType::MAIN:
            return QUEST_TYPE_MAIN;
        case QuestType::SUB:
            return QUEST_TYPE_SUB;
    }
    // Reached only by a number cast to the enum that matches no member.
    return "";
}

std::string TarnwickLumoSDKCore::ConvertADVType(ADVType type) {
    switch (type) {
        case ADVType::REWARD:
            return ADV_TYPE_REWARD;
        case ADVType::INTERSTITIAL:
            return ADV_TYPE_INTERSTITIAL;
        case ADVType::BANNER:
            return ADV_TYPE_BANNER;
        case ADVType::NATIVE:
            return ADV_TYPE_NATIVE;
    }
    // Callers do not test for this "", so it travels on to Java as the type.
    return "";
}

std::string TarnwickLumoSDKCore::ConvertCoreOpeStatus(CoreOpeStatus status) {
    switch (status) {
        case CoreOpeStatus::BEGIN:
            return CORE_OPE_STATUS_BEGIN;
        case CoreOpeStatus::COMPLETED:
            return CORE_OPE_STATUS_COMPLETED;
        case CoreOpeStatus::FAILED:
            return CORE_OPE_STATUS_FAILED;
    }
    return "";
}

// The numbers do not follow the order of the cases: MALE is 1, FEMALE is 2 and OTHER is 0.
int32_t TarnwickLumoSDKCore::ConvertGender(Gender gender) {
    switch (gender) {
        case Gender::MALE:
            return GENDER_MALE;
        case Gender::FEMALE:
            return GENDER_FEMALE;
        case Gender::OTHER:
            return GENDER_OTHER;
    }
    // Java cannot tell an unknown value from OTHER, as both arrive as 0.
    return GENDER_OTHER;
}

// For debug text only; Java expects the lower-case form from ConvertADVType.
std::string TarnwickLumoSDKCore::NameOf(ADVType type) {
    switch (type) {
        case ADVType::REWARD:
            return "REWARD";
        case ADVType::INTERSTITIAL:
            return "INTERSTITIAL";
        case ADVType::BANNER:
            return "BANNER";
        case ADVType::NATIVE:
            return "NATIVE";
    }
    return "";
}

// Unlike ConvertGender, an unknown value gives "" here and not "OTHER", so the debug line of
// LogRegister still shows the difference.
std::string TarnwickLumoSDKCore::NameOf(Gender gender) {
    switch (gender) {
        case Gender::MALE:
            return "MALE";
        case Gender::FEMALE:
            return "FEMALE";
        case Gender::OTHER:
            return "OTHER";
    }
    return "";
}

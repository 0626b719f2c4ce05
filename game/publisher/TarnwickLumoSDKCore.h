#pragma once
// Turns each operation of the publisher SDK facade into one static Java call on
// "com.tarnwick.library.TarnWickSDK", with the arguments in the order and Java types the SDK
// declares. In development builds each operation first writes a debug line tagged LOG_TAG.
// Nothing is caught here: errors of the Java bridge (AndroidJavaException) and of a table that
// cannot become a Bundle (TableValueError) reach the caller. Main thread.
#include <memory>
#include <string>

#include "engine/android/AndroidJavaClass.h"
#include "game/publisher/Hashtable.h"
#include "game/publisher/StatusCollectorImpl.h"
#include "game/publisher/TarnwickTypes.h"

class TarnwickLumoSDKCore {
  public:
    static constexpr const char* LOG_TAG = "TarnwickSDK";
    static constexpr const char* PackageBundle = "android.os.Bundle";
    static constexpr const char* SdkClass = "com.tarnwick.library.TarnWickSDK";

    static constexpr const char* QUEST_TYPE_NEW = "new";
    static constexpr const char* QUEST_TYPE_MAIN = "main";
    static constexpr const char* QUEST_TYPE_SUB = "sub";
    static constexpr const char* ADV_TYPE_REWARD = "reward";
    static constexpr const char* ADV_TYPE_INTERSTITIAL = "interstitial";
    static constexpr const char* ADV_TYPE_BANNER = "banner";
    static constexpr const char* ADV_TYPE_NATIVE = "native";
    static constexpr const char* CORE_OPE_STATUS_BEGIN = "a";
    static constexpr const char* CORE_OPE_STATUS_COMPLETED = "c";
    static constexpr const char* CORE_OPE_STATUS_FAILED = "f";
    static constexpr int32_t GENDER_MALE = 1;
    static constexpr int32_t GENDER_FEMALE = 2;
    static constexpr int32_t GENDER_OTHER = 0;

    // The forms Java expects; a value outside the enumeration converts to "" (GENDER_OTHER for
    // a gender).
    static std::string ConvertQuestType(QuestType type);
    static std::string ConvertADVType(ADVType type);
    static std::string ConvertCoreOpeStatus(CoreOpeStatus status);
    static int32_t ConvertGender(Gender gender);
    // The member's own name ("REWARD", "MALE"), as some debug lines show it; "" outside.
    static std::string NameOf(ADVType type);
    static std::string NameOf(Gender gender);

    // Binds the Java class (a java.lang.ClassNotFoundException when it is missing) and creates
    // the status collector, which it hands to the SDK.
    TarnwickLumoSDKCore();

    bool IsEurope();
    bool IsPersonalizedAdAgree();
    void SetPersonalizedAdAgree(bool consent);
    // Null, or "", when there is no such file.
    JavaString GetCloudFileContent(const JavaString& fileName);

    void LogGdprPageShow();
    void LogGdprAgree();
    void LogGdprDisagree();
    void LogMainPageShow();
    void LogCustomEvent(const JavaString& name, const JavaString& customParamsJson);
    void LogByFlurry(const JavaString& eventName);
    void LogByFlurry(const JavaString& eventName, const StringMap& dic);

    void LogAdvReady(const JavaString& trigger, ADVType advType, bool isReady);
    void LogAdvOpen(const JavaString& trigger, ADVType advType);
    void LogAdvClose(const JavaString& trigger, ADVType advType);
    void LogAdvContentShow(const JavaString& trigger, ADVType advType);
    void LogAdvContentClick(const JavaString& trigger, ADVType advType);
    void LogAdvRewarded(const JavaString& trigger);

    void LogQuestBegin(int32_t questIndex);
    void LogQuestBegin(int32_t questIndex, QuestType questType, const JavaString& questId,
                       const JavaString& questName, int32_t progress, int32_t times);
    void LogQuestCompleted(int32_t questIndex);
    void LogQuestCompleted(int32_t questIndex, QuestType questType, const JavaString& questId,
                           const JavaString& questName, int32_t progress, int32_t times);
    void LogQuestFailed(int32_t questIndex);
    void LogQuestFailed(int32_t questIndex, QuestType questType, const JavaString& questId,
                        const JavaString& questName, int32_t progress, int32_t times);

    void LogEvent(int32_t eventName, const Hashtable& hashTableObj);
    void LogClick(const JavaString& name);
    void LogClick(const JavaString& name, const Hashtable& eventParams);
    void LogByBranch(const JavaString& eventName);
    void LogByBranch(const JavaString& eventName, const StringMap& dic);
    void LogCoreClick(const JavaString& name);
    void LogCoreShow(const JavaString& name);
    void LogCoreOperation(const JavaString& name, CoreOpeStatus coreOpeStatus);

    void LogRegister(const JavaString& accountId, const JavaString& accountType, int32_t age,
                     Gender gender);
    void LogLogin();
    void LogLogin(const JavaString& accountId, const JavaString& accountLevel);
    void LogPaySuccess(const JavaString& transactionId, const JavaString& paymentType,
                       const JavaString& currencyType, double realCoinNum, int64_t virtualCoinNum,
                       const JavaString& iapName, int64_t iapNum);
    void LogSubscribe(const JavaString& subscriptionId, const JavaString& paymentType,
                      const JavaString& currencyType, double realCoinNum);
    void LogBuy(const JavaString& itemName);
    void LogBuy(const JavaString& itemName, int64_t itemNum, double itemTotalPrice);
    void LogSell(const JavaString& itemName, int64_t itemNum, double itemTotalPrice);
    void ShareText(const JavaString& dialogTitle, const JavaString& title,
                   const JavaString& content);

    void SetStatusCollector(StatusCollectorImpl::statusCollectFunc statusCollectFunc);

    engine::AndroidJavaClass mSdkClz;
    std::shared_ptr<StatusCollectorImpl> statusCollectorImpl;

  private:
    void LogQuest(const char* operation, const char* method, int32_t questIndex,
                  QuestType questType, const JavaString& questId, const JavaString& questName,
                  int32_t progress, int32_t times);
};

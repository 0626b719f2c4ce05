/*
 * Gives game code static calls for consent, analytics, advertising reports and text sharing, so a
 * caller needs no object of its own. Arguments go in as plain C++ values: optional strings, scoped
 * enumerations, numbers, and a StringMap or Hashtable for extra parameters. Init does not touch
 * Java; the first operation that needs the core pays for binding the class, and a binding error
 * comes out of that operation, whichever it is. Almost all calls return nothing, so a caller
 * learns of trouble through an exception and not through a result.
 */
#pragma once
// The game's door to the publisher's Android SDK: every operation forwards one-to-one to the
// single TarnwickLumoSDKCore, created on first use (which binds the Java class). The hooks whose
// names begin with On are the advertising reports for one advertisement type. Nothing is caught:
// errors of the Java bridge reach the caller. Main thread; each call blocks until Java returns.
#include <cstdint>
#include <memory>

#include "game/publisher/Hashtable.h"
#include "game/publisher/StatusCollectorImpl.h"
#include "game/publisher/TarnwickLumoSDKCore.h"
#include "game/publisher/TarnwickTypes.h"

// The class holds constants, type aliases and static functions, with no data member for an
// instance to carry. The aliases name the global enumerations, so TarnwickSDK::ADVType and
// ::ADVType are one type and values pass between them without a cast.
class TarnwickSDK {
  public:
    using QuestType = ::QuestType;
    using ADVType = ::ADVType;
    using CoreOpeStatus = ::CoreOpeStatus;
    using Gender = ::Gender;

    // These take their values from the core at compile time, so a change there carries over here
    // on rebuild. They are plain integers, while LogRegister takes the scoped Gender enumeration,
    // so passing GENDER_MALE to it does not compile; pass Gender::MALE.
    static constexpr int32_t GENDER_MALE = TarnwickLumoSDKCore::GENDER_MALE;
    static constexpr int32_t GENDER_FEMALE = TarnwickLumoSDKCore::GENDER_FEMALE;
    static constexpr int32_t GENDER_OTHER = TarnwickLumoSDKCore::GENDER_OTHER;

    // Event identifiers and parameter keys for LogEvent.
    static constexpr int32_t ZUNEX_CLICK = 67262581;
    // LogEvent takes the identifier as a bare int32_t, so the compiler accepts any number in its
    // place, a mistyped one included. Use these constants and not literals.
    static constexpr int32_t ZUNEX_MOVE = 67241077;
    static constexpr int32_t ZUNEX_SHOW = 67240565;
    static constexpr int32_t ZUNEX_HIDE = 67247733;
    static constexpr int32_t ZUNEX_OPERATION = 67244405;
    // Each key ends in a mark of its value's kind, which the constant's own name repeats: _s with
    // STRING, _l with INT. A new key should keep both in step, as "position_s" and "position_x_l"
    // do, because the compiler checks neither.
    static constexpr const char* ZUNEX_CLICK_NAME_STRING = "name_s";
    static constexpr const char* ZUNEX_CLICK_CATEGORY_STRING = "category_s";
    static constexpr const char* ZUNEX_CLICK_TYPE_STRING = "type_s";
    static constexpr const char* ZUNEX_CLICK_STYLE_STRING = "style_s";
    static constexpr const char* ZUNEX_CLICK_ANIMATION_STRING = "animation_s";
    static constexpr const char* ZUNEX_CLICK_PACKAGE_STRING = "package_s";
    static constexpr const char* ZUNEX_CLICK_POSITION_STRING = "position_s";
    static constexpr const char* ZUNEX_CLICK_POSITION_X_INT = "position_x_l";
    static constexpr const char* ZUNEX_CLICK_POSITION_Y_INT = "position_y_l";
    static constexpr const char* ZUNEX_CLICK_TEXT_STRING = "text_s";
    static constexpr const char* ZUNEX_CLICK_URL_STRING = "url_s";
    static constexpr const char* ZUNEX_CLICK_CONTAINER_STRING = "container_s";
    static constexpr const char* ZUNEX_CLICK_FROM_SOURCE_STRING = "from_source_s";
    static constexpr const char* ZUNEX_CLICK_TO_DESTINATION_STRING = "to_destination_s";
    static constexpr const char* ZUNEX_CLICK_RESULT_CODE_STRING = "result_code_s";
    static constexpr const char* ZUNEX_CLICK_FLAG_STRING = "flag_s";
    static constexpr const char* ZUNEX_CLICK_ID_STRING = "id_s";
    static constexpr const char* ZUNEX_CLICK_INPUT_LANGUAGE_STRING = "input_language_s";
    static constexpr const char* ZUNEX_CLICK_SELECTION_POSITION_INT = "selection_position_l";
    static constexpr const char* ZUNEX_CLICK_FROM_PAGE_STRING = "from_page_s";
    // Several events share the same key text; "name_s" occurs in all five groups. The key
    // therefore does not say which event it belongs to, and mixing a MOVE constant into a CLICK
    // event goes unnoticed wherever the texts agree.
    static constexpr const char* ZUNEX_MOVE_NAME_STRING = "name_s";
    static constexpr const char* ZUNEX_MOVE_CATEGORY_STRING = "category_s";
    static constexpr const char* ZUNEX_MOVE_TYPE_STRING = "type_s";
    static constexpr const char* ZUNEX_MOVE_CONTAINER_STRING = "container_s";
    static constexpr const char* ZUNEX_MOVE_PACKAGE_STRING = "package_s";
    static constexpr const char* ZUNEX_MOVE_FROM_POSITION_STRING = "from_position_s";
    static constexpr const char* ZUNEX_MOVE_TO_POSITION_STRING = "to_position_s";
    static constexpr const char* ZUNEX_MOVE_FROM_POSITION_X_INT = "from_position_x_l";
    static constexpr const char* ZUNEX_MOVE_FROM_POSITION_Y_INT = "from_position_y_l";
    static constexpr const char* ZUNEX_MOVE_FROM_SOURCE_STRING = "from_source_s";
    static constexpr const char* ZUNEX_MOVE_TO_DESTINATION_STRING = "to_destination_s";
    static constexpr const char* ZUNEX_MOVE_TO_POSITION_X_INT = "to_position_x_l";
    static constexpr const char* ZUNEX_MOVE_TO_POSITION_Y_INT = "to_position_y_l";
    static constexpr const char* ZUNEX_MOVE_RESULT_CODE_STRING = "result_code_s";
    static constexpr const char* ZUNEX_SHOW_NAME_STRING = "name_s";
    static constexpr const char* ZUNEX_SHOW_STYLE_STRING = "style_s";
    static constexpr const char* ZUNEX_SHOW_ANIMATION_STRING = "animation_s";
    static constexpr const char* ZUNEX_SHOW_CONTAINER_STRING = "container_s";
    static constexpr const char* ZUNEX_SHOW_FROM_SOURCE_STRING = "from_source_s";
    // The two numbers of this group; the rest of its keys are marked as strings.
    static constexpr const char* ZUNEX_SHOW_DURATION_INT = "duration_l";
    static constexpr const char* ZUNEX_SHOW_INTERVAL_INT = "interval_l";
    static constexpr const char* ZUNEX_SHOW_FLAG_STRING = "flag_s";
    static constexpr const char* ZUNEX_SHOW_TEXT_STRING = "text_s";
    static constexpr const char* ZUNEX_SHOW_TYPE_STRING = "type_s";
    static constexpr const char* ZUNEX_HIDE_NAME_STRING = "name_s";
    static constexpr const char* ZUNEX_HIDE_TRIGGER_STRING = "trigger_s";
    static constexpr const char* ZUNEX_HIDE_REASON_STRING = "reason_s";
    static constexpr const char* ZUNEX_HIDE_FLAG_STRING = "flag_s";
    // The one key of this group marked as a number.
    static constexpr const char* ZUNEX_HIDE_PATH_COUNT_INT = "path_count_l";
    static constexpr const char* ZUNEX_OPERATION_NAME_STRING = "name_s";
    static constexpr const char* ZUNEX_OPERATION_CATEGORY_STRING = "category_s";
    static constexpr const char* ZUNEX_OPERATION_TYPE_STRING = "type_s";
    static constexpr const char* ZUNEX_OPERATION_CONTAINER_STRING = "container_s";
    static constexpr const char* ZUNEX_OPERATION_ACTION_STRING = "action_s";
    static constexpr const char* ZUNEX_OPERATION_PACKAGE_STRING = "package_s";
    static constexpr const char* ZUNEX_OPERATION_FROM_SOURCE_STRING = "from_source_s";
    static constexpr const char* ZUNEX_OPERATION_TO_DESTINATION_STRING = "to_destination_s";
    static constexpr const char* ZUNEX_OPERATION_FROM_POSITION_STRING = "from_position_s";
    static constexpr const char* ZUNEX_OPERATION_TO_POSITION_STRING = "to_position_s";
    static constexpr const char* ZUNEX_OPERATION_FROM_POSITION_X_INT = "from_position_x_l";
    static constexpr const char* ZUNEX_OPERATION_FROM_POSITION_Y_INT = "from_position_y_l";
    static constexpr const char* ZUNEX_OPERATION_TO_POSITION_X_INT = "to_position_x_l";
    static constexpr const char* ZUNEX_OPERATION_TO_POSITION_Y_INT = "to_position_y_l";
    static constexpr const char* ZUNEX_OPERATION_TRIGGER_STRING = "trigger_s";
    static constexpr const char* ZUNEX_OPERATION_URL_STRING = "url_s";
    static constexpr const char* ZUNEX_OPERATION_RESULT_CODE_STRING = "result_code_s";

    // Marks the facade initialised; only the first call writes its debug line. No Java call.
    static void Init();
    // Tells whether Init has run. Since Init makes no Java call, true is no proof that the Java
    // class could be bound.
    static bool inited();
    // The core, created on first use.
    static TarnwickLumoSDKCore& Core();

    // The functions from here to GetCloudFileContent, apart from the setter, bring an answer back
    // from Java, and the caller waits for it.
    static bool IsEurope();
    static bool IsPersonalizedAdAgree();
    static void SetPersonalizedAdAgree(bool consent);
    // The result is optional: test it before reading it. std::nullopt stands for a Java null,
    // which is not the same as a present but empty text.
    static JavaString GetCloudFileContent(const JavaString& fileName);
    static void LogGdprPageShow();
    static void LogGdprAgree();
    static void LogGdprDisagree();
    static void LogMainPageShow();
    // The parameters are one ready-made JSON text here, unlike the overloads below that take a
    // map. The type does not check that the text is valid JSON.
    static void LogCustomEvent(const JavaString& name, const JavaString& customParamsJson);
    static void LogByFlurry(const JavaString& eventName);
    // StringMap is a std::map, so a key occurs once and the pairs are enumerated in sorted key
    // order, not in the order they were added. Its values are plain strings and cannot be null,
    // unlike the event name.
    static void LogByFlurry(const JavaString& eventName, const StringMap& dic);
    // In this family the kind of advertisement is an argument, where the On hooks carry it in
    // their names. ADVType is a scoped enumeration, so it cannot be swapped by mistake with the
    // bool beside it.
    static void LogAdvReady(const JavaString& trigger, ADVType advType, bool isReady);
    static void LogAdvOpen(const JavaString& trigger, ADVType advType);
    static void LogAdvClose(const JavaString& trigger, ADVType advType);
    static void LogAdvContentShow(const JavaString& trigger, ADVType advType);
    static void LogAdvContentClick(const JavaString& trigger, ADVType advType);
    // Takes no ADVType, unlike its neighbours.
    static void LogAdvRewarded(const JavaString& trigger);
    static void LogQuestBegin(int32_t questIndex);
    // The id and name are both strings and progress and times are both int32_t, so swapping either
    // pair compiles without a warning. The same holds for the long forms of LogQuestCompleted and
    // LogQuestFailed.
    static void LogQuestBegin(int32_t questIndex, QuestType questType, const JavaString& questId,
                              const JavaString& questName, int32_t progress, int32_t times);
    static void LogQuestCompleted(int32_t questIndex);
    static void LogQuestCompleted(int32_t questIndex, QuestType questType,
                                  const JavaString& questId, const JavaString& questName,
                                  int32_t progress, int32_t times);
    static void LogQuestFailed(int32_t questIndex);
    static void LogQuestFailed(int32_t questIndex, QuestType questType, const JavaString& questId,
                               const JavaString& questName, int32_t progress, int32_t times);
    // Despite its name, eventName is a number, one of the ZUNEX identifiers, and the table's keys
    // come from the group of the same event.
    static void LogEvent(int32_t eventName, const Hashtable& hashTableObj);
    static void LogClick(const JavaString& name);
    static void LogClick(const JavaString& name, const Hashtable& eventParams);
    static void LogByBranch(const JavaString& eventName);
    static void LogByBranch(const JavaString& eventName, const StringMap& dic);
    static void LogCoreClick(const JavaString& name);
    static void LogCoreShow(const JavaString& name);
    static void LogCoreOperation(const JavaString& name, CoreOpeStatus coreOpeStatus);
    static void LogRegister(const JavaString& accountId, const JavaString& accountType, int32_t age,
                            Gender gender);
    static void LogLogin();
    static void LogLogin(const JavaString& accountId, const JavaString& accountLevel);
    // Mind the order of the amounts: realCoinNum is a double and virtualCoinNum an int64_t, and
    // C++ converts between them silently. Swapped arguments 4.99 and 500 would arrive as 500.0 and
    // 4, with the fraction lost.
    static void LogPaySuccess(const JavaString& transactionId, const JavaString& paymentType,
                              const JavaString& currencyType, double realCoinNum,
                              int64_t virtualCoinNum, const JavaString& iapName, int64_t iapNum);
    static void LogSubscribe(const JavaString& subscriptionId, const JavaString& paymentType,
                             const JavaString& currencyType, double realCoinNum);
    static void LogBuy(const JavaString& itemName);
    // The count comes before the price. LogBuy(name, 2.5, 3) compiles too, but passes a count of 2
    // and a price of 3.0. LogSell takes the same order.
    static void LogBuy(const JavaString& itemName, int64_t itemNum, double itemTotalPrice);
    static void LogSell(const JavaString& itemName, int64_t itemNum, double itemTotalPrice);
    static void ShareText(const JavaString& dialogTitle, const JavaString& title,
                          const JavaString& content);

    // A request report carries isReady, so a request that found nothing ready can be reported as
    // well. Reward advertisements have a separate open report; the other three kinds have just
    // request and show.
    static void OnRewardRequest(const JavaString& trigger, bool isReady);
    static void OnRewardOpen(const JavaString& trigger);
    static void OnRewardShow(const JavaString& trigger);
    static void OnInterstitialRequest(const JavaString& trigger, bool isReady);
    static void OnInterstitialShow(const JavaString& trigger);
    static void OnBannerRequest(const JavaString& trigger, bool isReady);
    static void OnBannerShow(const JavaString& trigger);
    static void OnNativeRequest(const JavaString& trigger, bool isReady);
    static void OnNativeShow(const JavaString& trigger);

    // Appends a status function to the status collector's list.
    static void SetStatusCollector(StatusCollectorImpl::statusCollectFunc statusCollectFunc);
};

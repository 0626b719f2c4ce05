/*
 * Operations that reach Java build a debug text with the Text overloads, write it through
 * DebugLine or Called, turn enums and maps into the forms Java takes, and make a static call on
 * mSdkClz. Java method names are plain strings, so a misspelt one compiles and shows up only when
 * the call is made. The status collector is the one object shared with the SDK: the constructor
 * registers it, and SetStatusCollector later passes functions to that same object without another
 * Java call.
 */
#include "game/publisher/TarnwickLumoSDKCore.h"

#include <fmt/format.h>

#include <initializer_list>
#include <utility>

#include "engine/android/AndroidJavaException.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/publisher/Loom.h"
#include "game/publisher/TarnwickBundleBuilder.h"

namespace {

// The debug lines show values as the game's own text forms: a missing string as nothing, a
// boolean as True or False, a double in its shortest form.
std::string Text(const JavaString& s) { return s.value_or(""); }
// A string literal passed to Text would land here, since pointer to bool is a built-in conversion
// and beats the one to JavaString; wrap literals in std::string or use them directly.
std::string Text(bool b) { return b ? "True" : "False"; }
std::string Text(int32_t i) { return std::to_string(i); }
std::string Text(int64_t l) { return std::to_string(l); }
// The shortest form that reads back as the same double, so 0.1 shows as 0.1 and not as a long row
// of digits.
std::string Text(double d) { return fmt::format("{}", d); }
// Entries appear in the map's own iteration order: a=1 and b=2 give "{a=1, b=2}", and an empty map
// gives "{}".
std::string Text(const StringMap& map) {
    std::string s = "{";
    for (const auto& [key, value] : map) {
        // The size is 1 while only the brace is there. An entry adds at least its "=", so the
        // separator is right even after an empty key with an empty value.
        if (s.size() > 1) s += ", ";
        s += key + "=" + value;
    }
    return s + "}";
}

// Adds the tag in front, so callers pass only the text after it. The text is already built when
// the build type is tested here.
void DebugLine(const std::string& text) {
    if (engine::Application::isDebugBuild())
        engine::Debug::Log(std::string("[") + TarnwickLumoSDKCore::LOG_TAG + "] " + text);
}

// "Name() called with: a=1, b=2"
void Called(const char* operation,
            std::initializer_list<std::pair<const char*, std::string>> params) {
    // Spares the joining outside debug builds. The values in params were still computed by the
    // caller, so expressions placed in the list, such as a table's ToString(), run in every build.
    if (!engine::Application::isDebugBuild()) return;
    std::string text = std::string(operation) + "() called with: ";
    bool first = true;
    for (const auto& [name, value] : params) {
        if (!first) text += ", ";
        first = false;
        text += std::string(name) + "=" + value;
    }
    // For "LogClick" with name "shop" the finished line is "[TarnwickSDK] LogClick() called with:
    // name=shop".
    DebugLine(text);
}

}  // namespace

// ---------------------------------------------------------------- life

TarnwickLumoSDKCore::TarnwickLumoSDKCore()
    : mSdkClz(SdkClass), statusCollectorImpl(std::make_shared<StatusCollectorImpl>()) {
    // The collector's debug line is handed to the main thread; the queue needs its runner.
    Halden::Library::Loom::Init();
    // The SDK learns of the collector here. An SDK without status collection still serves
    // everything else, so its absence is not an error.
    try {
        // Only this call is inside the try: binding the class happens in the initializer list, so
        // a missing SDK class still reaches the caller. The collector stays in its member even
        // when the SDK refuses it, which lets SetStatusCollector use it without a null test.
        mSdkClz.CallStatic("setLumoStatusCollector", statusCollectorImpl);
    } catch (const engine::AndroidJavaException&) {
    }
}

// ---------------------------------------------------------------- queries

bool TarnwickLumoSDKCore::IsEurope() {
    // The answer is asked of Java on each call and not kept here, so a change on the SDK's side is
    // seen at once.
    DebugLine("IsEurope() called");
    return mSdkClz.CallStatic<bool>("isEurope");
}

// The Java getter is named isPersonalizedAdEnable while the setter is setPersonalizedAdAgree. The
// names differ in the strings on purpose of the call, so do not align them.
bool TarnwickLumoSDKCore::IsPersonalizedAdAgree() {
    DebugLine("IsPersonalizedAdAgree() called with:");
    return mSdkClz.CallStatic<bool>("isPersonalizedAdEnable");
}

void TarnwickLumoSDKCore::SetPersonalizedAdAgree(bool consent) {
    Called("SetPersonalizedAdAgree", {{"consent", Text(consent)}});
    mSdkClz.CallStatic("setPersonalizedAdAgree", consent);
}

// Writes two debug lines, one before the call and one with the result, so a call that throws
// leaves only the first.
JavaString TarnwickLumoSDKCore::GetCloudFileContent(const JavaString& fileName) {
    Called("GetCloudFileContent", {{"fileName", Text(fileName)}});
    JavaString result = mSdkClz.CallStatic<JavaString>("getCloudFileContent", fileName);
    // Text shows null and "" alike, so this line cannot tell them apart; the returned value keeps
    // the difference.
    DebugLine("GetCloudFileContent() fileName=" + Text(fileName) + ", result=" + Text(result));
    return result;
}

// ---------------------------------------------------------------- consent and pages

void TarnwickLumoSDKCore::LogGdprPageShow() {
    DebugLine("LogGdprPageShow() called with: ");
    mSdkClz.CallStatic("logGdprPageShow");
}

void TarnwickLumoSDKCore::LogGdprAgree() {
    DebugLine("LogGdprAgree() called with: ");
    mSdkClz.CallStatic("logGdprAgree");
}

void TarnwickLumoSDKCore::LogGdprDisagree() {
    DebugLine("LogGdprDisagree() called with: ");
    mSdkClz.CallStatic("logGdprDisagree");
}

void TarnwickLumoSDKCore::LogMainPageShow() {
    DebugLine("LogMainPageShow() called");
    mSdkClz.CallStatic("logMainPageShow");
}

// The JSON goes on as the text it is; nothing here parses it or checks its form.
void TarnwickLumoSDKCore::LogCustomEvent(const JavaString& name,
                                         const JavaString& customParamsJson) {
    Called("LogCustomEvent", {{"name", Text(name)}, {"customParamsJson", Text(customParamsJson)}});
    mSdkClz.CallStatic("logCustomEvent", name, customParamsJson);
}

void TarnwickLumoSDKCore::LogByFlurry(const JavaString& eventName) {
    Called("LogByFlurry", {{"eventName", Text(eventName)}});
    mSdkClz.CallStatic("logByFlurry", eventName);
}

// The parameters travel as a java.util.HashMap here, whereas LogByBranch sends its map as a
// Bundle. The two builders are not interchangeable, because the container's class is part of the
// Java method's signature.
void TarnwickLumoSDKCore::LogByFlurry(const JavaString& eventName, const StringMap& dic) {
    Called("LogByFlurry", {{"eventName", Text(eventName)}, {"dic", Text(dic)}});
    engine::AndroidJavaObject map = TarnwickBundleBuilder::HashMapFromStrings(dic);
    mSdkClz.CallStatic("logByFlurry", eventName, map);
}

// ---------------------------------------------------------------- advertising

void TarnwickLumoSDKCore::LogAdvReady(const JavaString& trigger, ADVType advType, bool isReady) {
    // Converted once, for both the debug line and the call. A value outside the enumeration
    // becomes "" and the call is still made.
    const std::string type = ConvertADVType(advType);
    Called("LogAdvReady",
           {{"trigger", Text(trigger)}, {"advType", type}, {"isReady", Text(isReady)}});
    // The flag goes to Java as an int, although the debug line shows True or False: trigger
    // "shop", REWARD and true arrive as "shop", "reward", 1.
    mSdkClz.CallStatic("logAdvReady", trigger, type, isReady ? 1 : 0);
}

void TarnwickLumoSDKCore::LogAdvOpen(const JavaString& trigger, ADVType advType) {
    const std::string type = ConvertADVType(advType);
    DebugLine("LogAdvOpen() called with: trigger=" + Text(trigger) + ", advType" + type);
    mSdkClz.CallStatic("logAdvOpen", trigger, type);
}

void TarnwickLumoSDKCore::LogAdvClose(const JavaString& trigger, ADVType advType) {
    const std::string type = ConvertADVType(advType);
    Called("LogAdvClose", {{"trigger", Text(trigger)}, {"advType", type}});
    mSdkClz.CallStatic("logAdvClose", trigger, type);
}

void TarnwickLumoSDKCore::LogAdvContentShow(const JavaString& trigger, ADVType advType) {
    const std::string type = ConvertADVType(advType);
    Called("LogAdvContentShow", {{"trigger", Text(trigger)}, {"advType", type}});
    mSdkClz.CallStatic("logAdvContentShow", trigger, type);
}

void TarnwickLumoSDKCore::LogAdvContentClick(const JavaString& trigger, ADVType advType) {
    const std::string type = ConvertADVType(advType);
    // The debug line shows the member's name, such as REWARD, while Java receives the converted
    // "reward".
    Called("LogAdvContentClick", {{"trigger", Text(trigger)}, {"advType", NameOf(advType)}});
    mSdkClz.CallStatic("logAdvContentClick", trigger, type);
}

// Sends the trigger alone; unlike the other advertising operations it takes no advertisement type.
void TarnwickLumoSDKCore::LogAdvRewarded(const JavaString& trigger) {
    Called("LogAdvRewarded", {{"trigger", Text(trigger)}});
    mSdkClz.CallStatic("logAdvRewarded", trigger);
}

// ---------------------------------------------------------------- quests

void TarnwickLumoSDKCore::LogQuestBegin(int32_t questIndex) {
    // The short form shares its Java method name with the long form below; the number of arguments
    // tells them apart.
    Called("LogQuestBegin", {{"questIndex", Text(questIndex)}});
    mSdkClz.CallStatic("logQuestBegin", questIndex);
}

void TarnwickLumoSDKCore::LogQuestBegin(int32_t questIndex, QuestType questType,
                                        const JavaString& questId, const JavaString& questName,
                                        int32_t progress, int32_t times) {
    // The first name is for the debug line, the second is the Java method. They must stay a
    // matching pair, or the log would report a different operation from the one sent.
    LogQuest("LogQuestBegin", "logQuestBegin", questIndex, questType, questId, questName, progress,
             times);
}

void TarnwickLumoSDKCore::LogQuestCompleted(int32_t questIndex) {
    Called("LogQuestCompleted", {{"questIndex", Text(questIndex)}});
    mSdkClz.CallStatic("logQuestCompleted", questIndex);
}

void TarnwickLumoSDKCore::LogQuestCompleted(int32_t questIndex, QuestType questType,
                                            const JavaString& questId, const JavaString& questName,
                                            int32_t progress, int32_t times) {
    LogQuest("LogQuestCompleted", "logQuestCompleted", questIndex, questType, questId, questName,
             progress, times);
}

void TarnwickLumoSDKCore::LogQuestFailed(int32_t questIndex) {
    Called("LogQuestFailed", {{"questIndex", Text(questIndex)}});
    mSdkClz.CallStatic("logQuestFailed", questIndex);
}

void TarnwickLumoSDKCore::LogQuestFailed(int32_t questIndex, QuestType questType,
                                         const JavaString& questId, const JavaString& questName,
                                         int32_t progress, int32_t times) {
    LogQuest("LogQuestFailed", "logQuestFailed", questIndex, questType, questId, questName,
             progress, times);
}

// Common body of the three long quest operations, which differ only in the two names they pass.
// LogQuestFailed(3, MAIN, "q3", "Gate", 2, 5) ends as logQuestFailed(3, "main", "q3", "Gate", 2,
// 5).
void TarnwickLumoSDKCore::LogQuest(const char* operation, const char* method, int32_t questIndex,
                                   QuestType questType, const JavaString& questId,
                                   const JavaString& questName, int32_t progress, int32_t times) {
    const std::string type = ConvertQuestType(questType);
    // The quest type is written twice: the line reads as the SDK's own logs do.
    DebugLine(std::string(operation) + "() called with: questIndex=" + Text(questIndex) +
              " ,questType=" + type + ", questType=" + type + ", questId=" + Text(questId) +
              ", questName=" + Text(questName) + ", progress=" + Text(progress) +
              ", times=" + Text(times));
    // Progress and times go on unchecked, both as int32_t, so swapping them would still compile
    // and find the same Java method.
    mSdkClz.CallStatic(method, questIndex, type, questId, questName, progress, times);
}

// ---------------------------------------------------------------- events and clicks

void TarnwickLumoSDKCore::LogEvent(int32_t eventName, const Hashtable& hashTableObj) {
    Called("LogEvent", {{"eventName", Text(eventName)}, {"hashTableObj", hashTableObj.ToString()}});
    // The table is converted before the SDK is called. If a value cannot go into a Bundle, the
    // exception leaves from here: the debug line has been written, but no event is sent, not even
    // one with part of the entries.
    engine::AndroidJavaObject bundle = TarnwickBundleBuilder::FromTable(hashTableObj);
    mSdkClz.CallStatic("logEvent", eventName, bundle);
}

void TarnwickLumoSDKCore::LogClick(const JavaString& name) {
    Called("LogClick", {{"name", Text(name)}});
    mSdkClz.CallStatic("logClick", name);
}

void TarnwickLumoSDKCore::LogClick(const JavaString& name, const Hashtable& eventParams) {
    Called("LogClick", {{"name", Text(name)}, {"eventParams", eventParams.ToString()}});
    // As in LogEvent, a value of an unsupported type stops the click from being reported at all.
    engine::AndroidJavaObject bundle = TarnwickBundleBuilder::FromTable(eventParams);
    mSdkClz.CallStatic("logClick", name, bundle);
}

void TarnwickLumoSDKCore::LogByBranch(const JavaString& eventName) {
    Called("LogByBranch", {{"eventName", Text(eventName)}});
    mSdkClz.CallStatic("logByBranch", eventName);
}

void TarnwickLumoSDKCore::LogByBranch(const JavaString& eventName, const StringMap& dic) {
    Called("LogByBranch", {{"eventName", Text(eventName)}, {"dic", Text(dic)}});
    // An empty map still gives a Bundle, so this calls the two-argument Java method and not the
    // one used by the overload without a map.
    engine::AndroidJavaObject bundle = TarnwickBundleBuilder::FromStrings(dic);
    mSdkClz.CallStatic("logByBranch", eventName, bundle);
}

void TarnwickLumoSDKCore::LogCoreClick(const JavaString& name) {
    DebugLine("LogCoreClick() called with: name =" + Text(name));
    mSdkClz.CallStatic("logCoreClick", name);
}

void TarnwickLumoSDKCore::LogCoreShow(const JavaString& name) {
    DebugLine("LogCoreShow() called with: name =" + Text(name));
    mSdkClz.CallStatic("logCoreShow", name);
}

void TarnwickLumoSDKCore::LogCoreOperation(const JavaString& name, CoreOpeStatus coreOpeStatus) {
    // Java gets the short code, so COMPLETED is sent as "c"; the debug line shows that code too,
    // not the member's name.
    const std::string status = ConvertCoreOpeStatus(coreOpeStatus);
    DebugLine("LogCoreOperation() called with: name =" + Text(name) + "coreOpeStatus=" + status);
    mSdkClz.CallStatic("logCoreOperation", name, status);
}

// ---------------------------------------------------------------- accounts and purchases

void TarnwickLumoSDKCore::LogRegister(const JavaString& accountId, const JavaString& accountType,
                                      int32_t age, Gender gender) {
    Called("LogRegister", {{"accountId", Text(accountId)},
                           {"accountType", Text(accountType)},
                           {"age", Text(age)},
                           {"gender", NameOf(gender)}});
    // The gender is converted only for Java: MALE is logged as "MALE" but sent as 1. An unknown
    // value shows as an empty text in the log and is sent as 0.
    mSdkClz.CallStatic("logRegister", accountId, accountType, age, ConvertGender(gender));
}

void TarnwickLumoSDKCore::LogLogin() {
    DebugLine("LogLogin() called");
    mSdkClz.CallStatic("logLogin");
}

void TarnwickLumoSDKCore::LogLogin(const JavaString& accountId, const JavaString& accountLevel) {
    Called("LogLogin", {{"accountId", Text(accountId)}, {"accountLevel", Text(accountLevel)}});
    mSdkClz.CallStatic("logLogin", accountId, accountLevel);
}

// The parameter types fix what Java sees: realCoinNum is a double, virtualCoinNum and iapNum are
// 64-bit integers. A caller's plain 100 for virtualCoinNum is widened on entry, so it still
// matches the Java method. The strings share one type, so only their order tells them apart.
void TarnwickLumoSDKCore::LogPaySuccess(const JavaString& transactionId,
                                        const JavaString& paymentType,
                                        const JavaString& currencyType, double realCoinNum,
                                        int64_t virtualCoinNum, const JavaString& iapName,
                                        int64_t iapNum) {
    Called("LogPaySuccess", {{"transactionId", Text(transactionId)},
                             {"paymentType", Text(paymentType)},
                             {"currencyType", Text(currencyType)},
                             {"realCoinNum", Text(realCoinNum)},
                             {"virtualCoinNum", Text(virtualCoinNum)},
                             {"iapName", Text(iapName)},
                             {"iapNum", Text(iapNum)}});
    mSdkClz.CallStatic("logPaySuccess", transactionId, paymentType, currencyType, realCoinNum,
                       virtualCoinNum, iapName, iapNum);
}

// Takes the same leading payment arguments as LogPaySuccess, with the subscription's id in first
// place and without the virtual coins and the item.
void TarnwickLumoSDKCore::LogSubscribe(const JavaString& subscriptionId,
                                       const JavaString& paymentType,
                                       const JavaString& currencyType, double realCoinNum) {
    Called("LogSubscribe", {{"subscriptionId", Text(subscriptionId)},
                            {"paymentType", Text(paymentType)},
                            {"currencyType", Text(currencyType)},
                            {"realCoinNum", Text(realCoinNum)}});
    mSdkClz.CallStatic("logSubscribe", subscriptionId, paymentType, currencyType, realCoinNum);
}

void TarnwickLumoSDKCore::LogBuy(const JavaString& itemName) {
    Called("LogBuy", {{"itemName", Text(itemName)}});
    mSdkClz.CallStatic("logBuy", itemName);
}

// The price is passed on as given and never multiplied by itemNum, so callers supply the total: 3
// items at 2.5 each are reported with 7.5.
void TarnwickLumoSDKCore::LogBuy(const JavaString& itemName, int64_t itemNum,
                                 double itemTotalPrice) {
    Called("LogBuy", {{"itemName", Text(itemName)},
                      {"itemNum", Text(itemNum)},
                      {"itemTotalPrice", Text(itemTotalPrice)}});
    mSdkClz.CallStatic("logBuy", itemName, itemNum, itemTotalPrice);
}

// The same argument order as the long LogBuy, with the total price again worked out by the caller.
void TarnwickLumoSDKCore::LogSell(const JavaString& itemName, int64_t itemNum,
                                  double itemTotalPrice) {
    Called("LogSell", {{"itemName", Text(itemName)},
                       {"itemNum", Text(itemNum)},
                       {"itemTotalPrice", Text(itemTotalPrice)}});
    mSdkClz.CallStatic("logSell", itemName, itemNum, itemTotalPrice);
}

void TarnwickLumoSDKCore::ShareText(const JavaString& dialogTitle, const JavaString& title,
                                    const JavaString& content) {
    Called(
        "ShareText",
        {{"dialogTitle", Text(dialogTitle)}, {"title", Text(title)}, {"content", Text(content)}});
    mSdkClz.CallStatic("shareText", dialogTitle, title, content);
}

void TarnwickLumoSDKCore::SetStatusCollector(
    StatusCollectorImpl::statusCollectFunc statusCollectFunc) {
    // The function is tested here, before the move below, because a moved-from std::function has
    // an unspecified state and the log could then be wrong.
    Called("SetStatusCollector", {{"statusCollectFunc", statusCollectFunc ? "function" : "null"}});
    // Works on the collector made in the constructor, the same object the SDK was offered, so a
    // function may be set long after that registration.
    statusCollectorImpl->Add(std::move(statusCollectFunc));
}

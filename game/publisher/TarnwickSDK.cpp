/*
 * Static front of the SDK: calls go to a single TarnwickLumoSDKCore that Core() creates on first
 * use and keeps in a function-local state. Any operation can therefore come first, even before
 * Init, which adds only the inited flag and a debug line. An engine reset empties the state, and
 * the next call builds a new core with a new status collector. The On... helpers fix the
 * advertisement type and pass through the Log... methods here, so they take the same path.
 */
#include "game/publisher/TarnwickSDK.h"

#include <mutex>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// The core and the flag live in one struct so that a reset clears them together; a flag left true
// without a core would misreport the state.
struct FacadeState {
    std::unique_ptr<TarnwickLumoSDKCore> mCore;
    bool inited = false;
};

// Built on first use, which avoids depending on the start-up order of globals in other source
// files.
FacadeState& State() {
    static FacadeState s;
    static std::once_flag once;
    // Registered once, however often State() is called. The lambda needs no capture because s is
    // static, and it assigns to s instead of replacing it, so references to the state itself stay
    // valid.
    std::call_once(once, [] { engine::OnReset([] { s = FacadeState{}; }); });
    return s;
}

}  // namespace

// If the core's constructor throws, for instance because the Java class is missing, mCore stays
// empty and the next call tries again. The creation has no lock and relies on the main-thread
// rule. Do not keep the returned reference across a reset, which destroys the core.
TarnwickLumoSDKCore& TarnwickSDK::Core() {
    auto& s = State();
    if (!s.mCore) s.mCore = std::make_unique<TarnwickLumoSDKCore>();
    return *s.mCore;
}

void TarnwickSDK::Init() {
    // Comes before the flag is set, so when building the core fails the exception leaves with
    // inited still false and Init can be repeated.
    Core();
    auto& s = State();
    // Repeated calls end here, so the debug line appears once until a reset clears the flag.
    if (s.inited) return;
    s.inited = true;
    if (engine::Application::isDebugBuild())
        engine::Debug::Log(std::string("[") + TarnwickLumoSDKCore::LOG_TAG + "] init() called");
}

// Tells whether Init has completed, not whether a core exists: after LogLogin() without Init this
// is still false. Asking does not create the core.
bool TarnwickSDK::inited() { return State().inited; }

// Creates the core if needed, so the function can be set before Init. After a reset it has to be
// set again, because nothing here carries it over to the new core's collector.
void TarnwickSDK::SetStatusCollector(StatusCollectorImpl::statusCollectFunc statusCollectFunc) {
    Core().SetStatusCollector(std::move(statusCollectFunc));
}

// Even a plain query may be the call that builds the core, and can then throw the constructor's
// exceptions as well as its own.
bool TarnwickSDK::IsEurope() { return Core().IsEurope(); }

bool TarnwickSDK::IsPersonalizedAdAgree() { return Core().IsPersonalizedAdAgree(); }

void TarnwickSDK::SetPersonalizedAdAgree(bool consent) { Core().SetPersonalizedAdAgree(consent); }

JavaString TarnwickSDK::GetCloudFileContent(const JavaString& fileName) {
    return Core().GetCloudFileContent(fileName);
}

void TarnwickSDK::LogGdprPageShow() { Core().LogGdprPageShow(); }

void TarnwickSDK::LogGdprAgree() { Core().LogGdprAgree(); }

void TarnwickSDK::LogGdprDisagree() { Core().LogGdprDisagree(); }

void TarnwickSDK::LogMainPageShow() { Core().LogMainPageShow(); }

void TarnwickSDK::LogCustomEvent(const JavaString& name, const JavaString& customParamsJson) {
    Core().LogCustomEvent(name, customParamsJson);
}

void TarnwickSDK::LogByFlurry(const JavaString& eventName) { Core().LogByFlurry(eventName); }

void TarnwickSDK::LogByFlurry(const JavaString& eventName, const StringMap& dic) {
    Core().LogByFlurry(eventName, dic);
}

void TarnwickSDK::LogAdvReady(const JavaString& trigger, ADVType advType, bool isReady) {
    Core().LogAdvReady(trigger, advType, isReady);
}

void TarnwickSDK::LogAdvOpen(const JavaString& trigger, ADVType advType) {
    Core().LogAdvOpen(trigger, advType);
}

void TarnwickSDK::LogAdvClose(const JavaString& trigger, ADVType advType) {
    Core().LogAdvClose(trigger, advType);
}

void TarnwickSDK::LogAdvContentShow(const JavaString& trigger, ADVType advType) {
    Core().LogAdvContentShow(trigger, advType);
}

void TarnwickSDK::LogAdvContentClick(const JavaString& trigger, ADVType advType) {
    Core().LogAdvContentClick(trigger, advType);
}

void TarnwickSDK::LogAdvRewarded(const JavaString& trigger) { Core().LogAdvRewarded(trigger); }

void TarnwickSDK::LogQuestBegin(int32_t questIndex) { Core().LogQuestBegin(questIndex); }

void TarnwickSDK::LogQuestBegin(int32_t questIndex, QuestType questType, const JavaString& questId,
                                const JavaString& questName, int32_t progress, int32_t times) {
    Core().LogQuestBegin(questIndex, questType, questId, questName, progress, times);
}

void TarnwickSDK::LogQuestCompleted(int32_t questIndex) { Core().LogQuestCompleted(questIndex); }

void TarnwickSDK::LogQuestCompleted(int32_t questIndex, QuestType questType,
                                    const JavaString& questId, const JavaString& questName,
                                    int32_t progress, int32_t times) {
    Core().LogQuestCompleted(questIndex, questType, questId, questName, progress, times);
}

void TarnwickSDK::LogQuestFailed(int32_t questIndex) { Core().LogQuestFailed(questIndex); }

void TarnwickSDK::LogQuestFailed(int32_t questIndex, QuestType questType, const JavaString& questId,
                                 const JavaString& questName, int32_t progress, int32_t times) {
    Core().LogQuestFailed(questIndex, questType, questId, questName, progress, times);
}

// A TableValueError from the core passes through to the caller, as nothing is caught in these
// forwarding methods.
void TarnwickSDK::LogEvent(int32_t eventName, const Hashtable& hashTableObj) {
    Core().LogEvent(eventName, hashTableObj);
}

void TarnwickSDK::LogClick(const JavaString& name) { Core().LogClick(name); }

void TarnwickSDK::LogClick(const JavaString& name, const Hashtable& eventParams) {
    Core().LogClick(name, eventParams);
}

void TarnwickSDK::LogByBranch(const JavaString& eventName) { Core().LogByBranch(eventName); }

void TarnwickSDK::LogByBranch(const JavaString& eventName, const StringMap& dic) {
    Core().LogByBranch(eventName, dic);
}

void TarnwickSDK::LogCoreClick(const JavaString& name) { Core().LogCoreClick(name); }

void TarnwickSDK::LogCoreShow(const JavaString& name) { Core().LogCoreShow(name); }

void TarnwickSDK::LogCoreOperation(const JavaString& name, CoreOpeStatus coreOpeStatus) {
    Core().LogCoreOperation(name, coreOpeStatus);
}

void TarnwickSDK::LogRegister(const JavaString& accountId, const JavaString& accountType,
                              int32_t age, Gender gender) {
    Core().LogRegister(accountId, accountType, age, gender);
}

void TarnwickSDK::LogLogin() { Core().LogLogin(); }

void TarnwickSDK::LogLogin(const JavaString& accountId, const JavaString& accountLevel) {
    Core().LogLogin(accountId, accountLevel);
}

void TarnwickSDK::LogPaySuccess(const JavaString& transactionId, const JavaString& paymentType,
                                const JavaString& currencyType, double realCoinNum,
                                int64_t virtualCoinNum, const JavaString& iapName, int64_t iapNum) {
    Core().LogPaySuccess(transactionId, paymentType, currencyType, realCoinNum, virtualCoinNum,
                         iapName, iapNum);
}

void TarnwickSDK::LogSubscribe(const JavaString& subscriptionId, const JavaString& paymentType,
                               const JavaString& currencyType, double realCoinNum) {
    Core().LogSubscribe(subscriptionId, paymentType, currencyType, realCoinNum);
}

void TarnwickSDK::LogBuy(const JavaString& itemName) { Core().LogBuy(itemName); }

void TarnwickSDK::LogBuy(const JavaString& itemName, int64_t itemNum, double itemTotalPrice) {
    Core().LogBuy(itemName, itemNum, itemTotalPrice);
}

void TarnwickSDK::LogSell(const JavaString& itemName, int64_t itemNum, double itemTotalPrice) {
    Core().LogSell(itemName, itemNum, itemTotalPrice);
}

void TarnwickSDK::ShareText(const JavaString& dialogTitle, const JavaString& title,
                            const JavaString& content) {
    Core().ShareText(dialogTitle, title, content);
}

// A request is reported whether or not an advertisement was ready: OnRewardRequest("shop", false)
// sends "shop", "reward", 0.
void TarnwickSDK::OnRewardRequest(const JavaString& trigger, bool isReady) {
    LogAdvReady(trigger, ADVType::REWARD, isReady);
}

// Reward is the only type with a helper for opening; for the others LogAdvOpen has to be called
// with the type.
void TarnwickSDK::OnRewardOpen(const JavaString& trigger) { LogAdvOpen(trigger, ADVType::REWARD); }

// Showing is reported as content shown, not as an opening, so this does not stand in for
// OnRewardOpen.
void TarnwickSDK::OnRewardShow(const JavaString& trigger) {
    LogAdvContentShow(trigger, ADVType::REWARD);
}

void TarnwickSDK::OnInterstitialRequest(const JavaString& trigger, bool isReady) {
    LogAdvReady(trigger, ADVType::INTERSTITIAL, isReady);
}

// Sends "interstitial" through logAdvContentShow, the same Java method as the other show helpers;
// the type string alone separates them.
void TarnwickSDK::OnInterstitialShow(const JavaString& trigger) {
    LogAdvContentShow(trigger, ADVType::INTERSTITIAL);
}

void TarnwickSDK::OnBannerRequest(const JavaString& trigger, bool isReady) {
    LogAdvReady(trigger, ADVType::BANNER, isReady);
}

void TarnwickSDK::OnBannerShow(const JavaString& trigger) {
    LogAdvContentShow(trigger, ADVType::BANNER);
}

void TarnwickSDK::OnNativeRequest(const JavaString& trigger, bool isReady) {
    LogAdvReady(trigger, ADVType::NATIVE, isReady);
}

// No helper reports a close, click or reward; those go through LogAdvClose, LogAdvContentClick and
// LogAdvRewarded.
void TarnwickSDK::OnNativeShow(const JavaString& trigger) {
    LogAdvContentShow(trigger, ADVType::NATIVE);
}

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/core/Settings.h"
#include "game/publisher/TarnwickBundleBuilder.h"
#include "plugins/android/Bundle.h"
#include "plugins/android/HashMap.h"
#include "tests/game/publisher/PublisherFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct CallCase {
    const char* what;
    // Held as a function so that the call runs inside the loop, after the recorder was cleared,
    // and not while the table is built.
    std::function<void()> call;
    std::string expected;  // method, signature and arguments as recorded
};

TEST_F(PublisherTest, EachOperationMakesItsJavaCallWithTheJavaTypesInOrder) {
    const CallCase cases[] = {
        {"reward request", [] { TarnwickSDK::OnRewardRequest("ITEMUNLOCK", true); },
         R"(logAdvReady(Ljava/lang/String;Ljava/lang/String;I)V "ITEMUNLOCK" "reward" 1)"},
        {"interstitial request", [] { TarnwickSDK::OnInterstitialRequest("CHAPTEREND", false); },
         R"(logAdvReady(Ljava/lang/String;Ljava/lang/String;I)V "CHAPTEREND" "interstitial" 0)"},
        {"reward open", [] { TarnwickSDK::OnRewardOpen("CHESTBOX"); },
         R"(logAdvOpen(Ljava/lang/String;Ljava/lang/String;)V "CHESTBOX" "reward")"},
        {"banner show", [] { TarnwickSDK::OnBannerShow("HOME"); },
         R"(logAdvContentShow(Ljava/lang/String;Ljava/lang/String;)V "HOME" "banner")"},
        {"native request", [] { TarnwickSDK::OnNativeRequest("HOME", true); },
         R"(logAdvReady(Ljava/lang/String;Ljava/lang/String;I)V "HOME" "native" 1)"},
        {"content click",
         [] { TarnwickSDK::LogAdvContentClick("ITEMUPGRADE", ADVType::INTERSTITIAL); },
         R"(logAdvContentClick(Ljava/lang/String;Ljava/lang/String;)V "ITEMUPGRADE" "interstitial")"},
        {"male", [] { TarnwickSDK::LogRegister("p1", "guest", 30, Gender::MALE); },
         R"(logRegister(Ljava/lang/String;Ljava/lang/String;II)V "p1" "guest" 30 1)"},
        {"female", [] { TarnwickSDK::LogRegister("p1", "guest", 30, Gender::FEMALE); },
         R"(logRegister(Ljava/lang/String;Ljava/lang/String;II)V "p1" "guest" 30 2)"},
        {"other", [] { TarnwickSDK::LogRegister("p1", "guest", 30, Gender::OTHER); },
         R"(logRegister(Ljava/lang/String;Ljava/lang/String;II)V "p1" "guest" 30 0)"},
        {"core operation", [] { TarnwickSDK::LogCoreOperation("fire", CoreOpeStatus::COMPLETED); },
         R"(logCoreOperation(Ljava/lang/String;Ljava/lang/String;)V "fire" "c")"},
        {"quest failed",
         [] { TarnwickSDK::LogQuestFailed(7, QuestType::MAIN, std::nullopt, "chapter", 2, -1); },
         "logQuestFailed(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V 7 \"main\" "
         "null \"chapter\" 2 -1"},
        {"quest begin", [] { TarnwickSDK::LogQuestBegin(3); }, "logQuestBegin(I)V 3"},
        {"pay", [] { TarnwickSDK::LogPaySuccess("t1", "card", "USD", 0.99, 100, "gems", 2); },
         "logPaySuccess(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DJLjava/lang/"
         "String;J)V \"t1\" \"card\" \"USD\" 0.99 100L \"gems\" 2L"},
        {"buy", [] { TarnwickSDK::LogBuy("gun", 3, 1.5); },
         R"(logBuy(Ljava/lang/String;JD)V "gun" 3L 1.5)"},
        {"sell", [] { TarnwickSDK::LogSell("gun", 1, 2.0); },
         R"(logSell(Ljava/lang/String;JD)V "gun" 1L 2.0)"},
        {"subscribe", [] { TarnwickSDK::LogSubscribe("vip", "card", "EUR", 4.5); },
         "logSubscribe(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;D)V \"vip\" "
         "\"card\" \"EUR\" 4.5"},
        {"consent", [] { TarnwickSDK::SetPersonalizedAdAgree(true); },
         "setPersonalizedAdAgree(Z)V true"},
        {"custom event", [] { TarnwickSDK::LogCustomEvent("Use skill", ""); },
         R"(logCustomEvent(Ljava/lang/String;Ljava/lang/String;)V "Use skill" "")"},
        {"share", [] { TarnwickSDK::ShareText("Share", "Gapshot", "Play with me"); },
         "shareText(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V \"Share\" "
         "\"Gapshot\" \"Play with me\""},
        {"login", [] { TarnwickSDK::LogLogin(); }, "logLogin()V"},
    };
    for (const CallCase& c : cases) {
        CallRecorder::Clear();
        c.call();
        // Compares the whole list, so an additional call on the SDK class fails the case just as a
        // missing one does.
        EXPECT_EQ(SdkCalls(), std::vector<std::string>{c.expected}) << c.what;
    }
}

// The casts make values that no enumerator stands for. The call must still go out, with an empty
// string for the status, ad type and quest type and with 0 for the gender, the same number as
// OTHER.
TEST_F(PublisherTest, ValuesOutsideTheEnumerationsAreSentAsTheirDefaults) {
    TarnwickSDK::LogCoreOperation("fire", static_cast<CoreOpeStatus>(9));
    TarnwickSDK::LogRegister("p1", "guest", 30, static_cast<Gender>(-1));
    TarnwickSDK::LogAdvClose("CHESTBOX", static_cast<ADVType>(4));
    TarnwickSDK::LogQuestBegin(1, static_cast<QuestType>(3), "q", "n", 0, 0);
    EXPECT_EQ(SdkCalls(),
              (std::vector<std::string>{
                  R"(logCoreOperation(Ljava/lang/String;Ljava/lang/String;)V "fire" "")",
                  R"(logRegister(Ljava/lang/String;Ljava/lang/String;II)V "p1" "guest" 30 0)",
                  R"(logAdvClose(Ljava/lang/String;Ljava/lang/String;)V "CHESTBOX" "")",
                  "logQuestBegin(ILjava/lang/String;Ljava/lang/String;Ljava/lang/"
                  "String;II)V 1 \"\" \"q\" \"n\" 0 0"}));
}

TEST_F(PublisherTest, ATableBecomesABundleWithOnePutOfTheValuesOwnType) {
    // The C++ type of each value picks the put method, so the literals matter: 3 is an int and
    // goes to putInt, int64_t{5} to putLong, 0.5f to putFloat and 1.25 to putDouble.
    TarnwickSDK::LogEvent(TarnwickSDK::ZUNEX_CLICK, {{TarnwickSDK::ZUNEX_CLICK_NAME_STRING, "Play"},
                                                     {TarnwickSDK::ZUNEX_CLICK_POSITION_X_INT, 3},
                                                     {"count", int64_t{5}},
                                                     {"ratio", 0.5f},
                                                     {"price", 1.25},
                                                     {"first", true}});
    std::vector<std::string> puts;
    for (const JavaCall& c : CallRecorder::Calls()) {
        // Keeps only instance calls, which are the puts; creating the Bundle is a call of another
        // kind and would otherwise be in the list.
        if (c.className == "android.os.Bundle" && c.kind == JavaCallKind::Instance)
            puts.push_back(Describe(c));
    }
    // The puts are expected in the order in which the table was written.
    EXPECT_EQ(puts, (std::vector<std::string>{
                        R"(putString(Ljava/lang/String;Ljava/lang/String;)V "name_s" "Play")",
                        R"(putInt(Ljava/lang/String;I)V "position_x_l" 3)",
                        R"(putLong(Ljava/lang/String;J)V "count" 5L)",
                        R"(putFloat(Ljava/lang/String;F)V "ratio" 0.5f)",
                        R"(putDouble(Ljava/lang/String;D)V "price" 1.25)",
                        R"(putBoolean(Ljava/lang/String;Z)V "first" true)"}));
    const auto sent = CallRecorder::Calls("logEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].signature, "(ILandroid/os/Bundle;)V");
    EXPECT_EQ(sent[0].args[0].asInt(), 67262581);
    // The recorded argument is the Bundle itself, so this shows that the object that was filled is
    // also the one that was sent.
    EXPECT_EQ(sent[0].args[1].asObject<plugins::android::Bundle>()->entries().size(), 6u);
}

TEST_F(PublisherTest, ATableValueNoBundleCanHoldFailsTheCallAndNothingIsSent) {
    // Both tables hold a good entry beside the bad one, so a single unsuitable value has to be
    // enough to stop the whole call. The second bad value is an empty std::any, which has no type
    // to choose a put method by.
    const Hashtable tables[] = {
        {{"name_s", "Play"}, {"items", std::vector<int>{1, 2}}},
        {{"name_s", "Play"}, {"items", std::any()}},
    };
    for (const Hashtable& table : tables) {
        // LogClick and LogEvent both accept a table, so each one is tried with both tables.
        for (const bool click : {false, true}) {
            CallRecorder::Clear();
            try {
                if (click)
                    TarnwickSDK::LogClick("Play", table);
                else
                    TarnwickSDK::LogEvent(TarnwickSDK::ZUNEX_CLICK, table);
                // Reached only if no exception was thrown. ADD_FAILURE records this and lets the
                // remaining combinations run.
                ADD_FAILURE() << "the table was accepted";
            } catch (const TableValueError& e) {
                // The message ends with the key of the bad entry, "items", so the caller can find
                // it in a large table.
                EXPECT_STREQ(e.what(), "Hashtable里只能放值类型, key=items");
            }
            EXPECT_TRUE(SdkCalls().empty());
        }
    }
}

TEST_F(PublisherTest, StringMapsBecomeAHashMapForFlurryAndABundleForBranch) {
    TarnwickSDK::LogByFlurry("Use skill", StringMap{});
    TarnwickSDK::LogByFlurry("Diamond_cost", {{"cost", "60"}});
    TarnwickSDK::LogByBranch("level", {{"a", "1"}, {"b", "2"}});

    const auto flurry = CallRecorder::Calls("logByFlurry");
    ASSERT_EQ(flurry.size(), 2u);
    EXPECT_EQ(flurry[0].signature, "(Ljava/lang/String;Ljava/util/HashMap;)V");
    // An empty map still has to arrive as a HashMap object without entries, not as null.
    EXPECT_TRUE(flurry[0].args[1].asObject<plugins::android::HashMap>()->entries().empty());
    EXPECT_EQ(flurry[1].args[1].ToJavaString(), "{cost=60}");
    const auto branch = CallRecorder::Calls("logByBranch");
    ASSERT_EQ(branch.size(), 1u);
    EXPECT_EQ(branch[0].signature, "(Ljava/lang/String;Landroid/os/Bundle;)V");
    EXPECT_EQ(branch[0].args[1].ToJavaString(), "Bundle[{a=1, b=2}]");
    // The two puts belong to the two entries of the Branch map. A larger number would mean that
    // the Flurry calls had filled a Bundle as well.
    EXPECT_EQ(CallRecorder::Calls("putString", "android.os.Bundle").size(), 2u);
}

TEST_F(PublisherTest, ConsentReadsBackAtOnceAndAfterARestart) {
    EXPECT_FALSE(TarnwickSDK::IsPersonalizedAdAgree());
    TarnwickSDK::SetPersonalizedAdAgree(true);
    EXPECT_TRUE(TarnwickSDK::IsPersonalizedAdAgree());

    // The folder is copied before the reset and set again after it. That is what makes this a
    // restart and not a first start: the new engine looks where the old one stored the consent.
    const std::string folder = h.dataFolder();
    ResetAll();
    Application::setPersistentDataPath(folder);
    // The reset also drops the registered Java classes, so they have to come back before the SDK
    // can be asked.
    plugins::RegisterAndroidFrameworkStandIns();
    plugins::RegisterPublisherStandIns();
    EXPECT_TRUE(TarnwickSDK::IsPersonalizedAdAgree());
    // Flips the value that was read from storage, which shows that a restored consent can still be
    // withdrawn.
    TarnwickSDK::SetPersonalizedAdAgree(!TarnwickSDK::IsPersonalizedAdAgree());
    EXPECT_FALSE(TarnwickSDK::IsPersonalizedAdAgree());
}

TEST_F(PublisherTest, RegionAndCloudFilesComeFromTheSettings) {
    EXPECT_FALSE(TarnwickSDK::IsEurope());
    Settings::Override("publisher.isEurope", "true");
    EXPECT_TRUE(TarnwickSDK::IsEurope());

    // No cloud folder is set yet, so there is no content. The debug line is still written and ends
    // with nothing after "result=".
    EXPECT_EQ(TarnwickSDK::GetCloudFileContent("td_CloudData"), std::nullopt);
    EXPECT_TRUE(
        h.log().Contains("[TarnwickSDK] GetCloudFileContent() fileName=td_CloudData, result="));
    const fs::path folder = fs::path(h.dataFolder()) / "cloud";
    fs::create_directories(folder);
    // The file is named after the key with ".json" added. The temporary stream closes at the end
    // of this statement, so the text is on disk before it is read.
    std::ofstream(folder / "td_CloudData.json") << "{}";
    Settings::Override("publisher.cloudFolder", folder.string());
    EXPECT_EQ(TarnwickSDK::GetCloudFileContent("td_CloudData"), "{}");
}

TEST_F(PublisherTest, JavaErrorsReachTheCaller) {
    // Two different failures are meant. After the reset the SDK class is not registered, so
    // looking up the class fails. Later the class is there but defined without methods, so looking
    // up the method fails.
    ResetAll();
    EXPECT_THROW(TarnwickSDK::IsEurope(), AndroidJavaException) << "no SDK class";
    plugins::RegisterAndroidFrameworkStandIns();
    JavaClassRegistry::Register(JavaClassDef(TarnwickLumoSDKCore::SdkClass));
    EXPECT_THROW(TarnwickSDK::LogLogin(), AndroidJavaException) << "no such method";
}

// Pairs an operation with the one debug line it has to write, again as a function so that it runs
// only after the log was cleared.
struct LineCase {
    std::function<void()> call;
    const char* line;
};

TEST_F(PublisherTest, DevelopmentBuildsWriteOneDebugLinePerOperation) {
    // The texts are compared character for character, spacing and punctuation included, so
    // changing a log format means changing its entry here. OnRewardRequest writes the line of
    // LogAdvReady, the operation it forwards to. Booleans appear as True and False, and a missing
    // quest id as nothing after "questId=".
    const LineCase cases[] = {
        {[] { TarnwickSDK::OnRewardRequest("ITEMUNLOCK", true); },
         "[TarnwickSDK] LogAdvReady() called with: trigger=ITEMUNLOCK, advType=reward, "
         "isReady=True"},
        {[] { TarnwickSDK::LogAdvRewarded("ITEMUNLOCK"); },
         "[TarnwickSDK] LogAdvRewarded() called with: trigger=ITEMUNLOCK"},
        {[] { TarnwickSDK::OnRewardOpen("CHESTBOX"); },
         "[TarnwickSDK] LogAdvOpen() called with: trigger=CHESTBOX, advTypereward"},
        {[] { TarnwickSDK::LogAdvContentClick("CHESTBOX", ADVType::REWARD); },
         "[TarnwickSDK] LogAdvContentClick() called with: trigger=CHESTBOX, advType=REWARD"},
        {[] { TarnwickSDK::IsEurope(); }, "[TarnwickSDK] IsEurope() called"},
        {[] { TarnwickSDK::IsPersonalizedAdAgree(); },
         "[TarnwickSDK] IsPersonalizedAdAgree() called with:"},
        {[] { TarnwickSDK::SetPersonalizedAdAgree(false); },
         "[TarnwickSDK] SetPersonalizedAdAgree() called with: consent=False"},
        {[] { TarnwickSDK::LogGdprAgree(); }, "[TarnwickSDK] LogGdprAgree() called with: "},
        {[] { TarnwickSDK::LogMainPageShow(); }, "[TarnwickSDK] LogMainPageShow() called"},
        {[] { TarnwickSDK::LogLogin(); }, "[TarnwickSDK] LogLogin() called"},
        {[] { TarnwickSDK::LogCoreClick("fire"); },
         "[TarnwickSDK] LogCoreClick() called with: name =fire"},
        {[] { TarnwickSDK::LogCoreOperation("fire", CoreOpeStatus::BEGIN); },
         "[TarnwickSDK] LogCoreOperation() called with: name =firecoreOpeStatus=a"},
        {[] { TarnwickSDK::LogQuestFailed(7, QuestType::MAIN, std::nullopt, "chapter", 2, -1); },
         "[TarnwickSDK] LogQuestFailed() called with: questIndex=7 ,questType=main, "
         "questType=main, questId=, questName=chapter, progress=2, times=-1"},
        {[] { TarnwickSDK::LogRegister("p1", "guest", 30, Gender::FEMALE); },
         "[TarnwickSDK] LogRegister() called with: accountId=p1, accountType=guest, age=30, "
         "gender=FEMALE"},
        {[] {
             TarnwickSDK::LogByFlurry("Diamond_cost", {{"cost", "60"}});
         },
         "[TarnwickSDK] LogByFlurry() called with: eventName=Diamond_cost, dic={cost=60}"},
        {[] { TarnwickSDK::LogBuy("gun", 3, 1.5); },
         "[TarnwickSDK] LogBuy() called with: itemName=gun, itemNum=3, itemTotalPrice=1.5"},
    };
    for (const LineCase& c : cases) {
        h.log().Clear();
        c.call();
        // A list with exactly one element: an operation that writes no line or a second one fails
        // here.
        EXPECT_EQ(DebugLines(), std::vector<std::string>{c.line});
    }
}

TEST_F(PublisherTest, ReleaseBuildsWriteNoDebugLines) {
    // SetUp has switched the debug build on, so it is switched off here before the first
    // operation.
    Application::setDebugBuild(false);
    TarnwickSDK::Init();
    TarnwickSDK::OnRewardRequest("ITEMUNLOCK", true);
    TarnwickSDK::GetCloudFileContent("td_CloudData");
    EXPECT_TRUE(DebugLines().empty());
    // The Java calls must not depend on the build: one comes from the reward request and one from
    // the cloud file, while Init makes none.
    EXPECT_EQ(SdkCalls().size(), 2u);
}

TEST_F(PublisherTest, InitMarksTheFacadeOnceAndCallsNoJava) {
    // SetUp has already bound the SDK class through Core(), which must not count as initialising
    // the facade.
    EXPECT_FALSE(TarnwickSDK::inited());
    TarnwickSDK::Init();
    TarnwickSDK::Init();
    EXPECT_TRUE(TarnwickSDK::inited());
    // Two calls but one line, so the second Init has to return before it logs.
    EXPECT_EQ(DebugLines(), std::vector<std::string>{"[TarnwickSDK] init() called"});
    // Looks at every recorded call, not just those on the SDK class, so Init may not touch the
    // Android framework either.
    EXPECT_TRUE(CallRecorder::Calls().empty());
}

}  // namespace

#pragma once
// The publisher SDK as the game meets it in tests: the Android framework and the desktop SDK
// registered, a development build (so debug lines are written), and helpers over the calls that
// reached the SDK class.
#include <string>
#include <vector>

#include "engine/android/CallRecorder.h"
#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
#include "game/publisher/TarnwickSDK.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/PublisherStandIns.h"

class PublisherTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        plugins::RegisterAndroidFrameworkStandIns();
        plugins::RegisterPublisherStandIns();
        engine::Application::setDebugBuild(true);
        TarnwickSDK::Core();  // binds the class before recording, so only the game's calls show
        engine::CallRecorder::Start();
    }

    // The static calls on the SDK class, as "method(signature) args".
    static std::vector<std::string> SdkCalls() {
        std::vector<std::string> out;
        for (const engine::JavaCall& c : engine::CallRecorder::Calls()) {
            if (c.kind != engine::JavaCallKind::Static ||
                c.className != TarnwickLumoSDKCore::SdkClass)
                continue;
            out.push_back(Describe(c));
        }
        return out;
    }

    static std::string Describe(const engine::JavaCall& c) {
        std::string s = c.member + c.signature;
        for (const engine::JavaValue& a : c.args)
            s += " " + a.Describe();
        return s;
    }

    std::vector<std::string> DebugLines() const {
        return const_cast<PublisherTest*>(this)->h.log().Texts(engine::LogLevel::Debug);
    }
};

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/CallRecorder.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/android/JavaThread.h"
#include "engine/testing/Harness.h"
#include "tests/engine/android/TestClasses.h"

using namespace engine;

namespace {

// A proxy written the way the game must write one: on a Java thread the handlers only queue
// work, under a lock; the main thread runs the queue.
class Listener : public AndroidJavaProxy {
  public:
    // Two handlers share the name onValue and differ in parameter type, so the argument's type
    // decides which one runs. onCounter and name skip the queue and do their work on whichever
    // thread calls them.
    Listener() : AndroidJavaProxy("test.Listener") {
        On("onValue", [this](int32_t v) { Queue("int " + std::to_string(v)); });
        On("onValue", [this](std::string s) { Queue("String " + s); });
        On("onCounter", [](AndroidJavaObject counter) { counter.Call("increment"); });
        On("name", [] { return std::string("a listener"); });
    }

    // Main thread: runs what the handlers queued, in order.
    void Drain() {
        // The queue is swapped out under the lock and run after it is released. A Java thread can
        // go on queueing meanwhile, and a work item that queued more would not deadlock on the
        // mutex.
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            work.swap(queue_);
        }
        for (auto& w : work)
            w();
    }

    std::vector<std::string> seen;  // main thread only
    std::vector<std::thread::id> threads;

  private:
    void Queue(std::string text) {
        // Taken here, on the calling thread. Inside the lambda it would give the thread that
        // drains the queue.
        const auto id = std::this_thread::get_id();
        std::lock_guard lock(mutex_);
        queue_.push_back([this, text = std::move(text), id] {
            seen.push_back(text);
            threads.push_back(id);
        });
    }
    // Guards queue_ alone; seen and threads are touched only by work that Drain runs.
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

// Answers every method itself.
class Echo : public AndroidJavaProxy {
  public:
    // Registers no handlers: overriding Invoke takes every call before any lookup by name and
    // argument types.
    Echo() : AndroidJavaProxy("test.Echo") {}
    JavaValue Invoke(const std::string& method, const JavaArgs& args) override {
        return method + "/" + std::to_string(args.size());
    }
};

class AndroidJavaProxyTest : public test::EngineTest {
  protected:
    void SetUp() override {
        bridge_test::RegisterTestClasses();
        JavaThread* w = worker.get();
        const auto listener = JavaType::Object("test.Listener");
        JavaClassRegistry::Register(
            JavaClassDef("test.Notifier")
                .Static("notify", JavaType::Void(), {listener, JavaType::Int()},
                        [](const JavaArgs& a) {
                            return JavaBridge::CallProxy(a[0].asProxy(), "onValue", {a[1]});
                        })
                .Static("ask", JavaType::String(), {listener},
                        [](const JavaArgs& a) {
                            return JavaBridge::CallProxy(a[0].asProxy(), "name", {});
                        })
                .Static("run", JavaType::Void(), {JavaType::Object("java.lang.Runnable")},
                        [](const JavaArgs& a) {
                            return JavaBridge::CallProxy(a[0].asProxy(), "run", {});
                        })
                .Static("notifyLater", JavaType::Void(), {listener, JavaType::Int()},
                        [w](const JavaArgs& a) {
                            // The proxy and the count are copied out of the argument list, since
                            // the job may run after this call has returned and its arguments are
                            // gone.
                            const JavaProxyPtr p = a[0].asProxy();
                            const int32_t count = a[1].asInt();
                            w->Post([p, count] {
                                // Each round makes an int call and then a String call, so a count
                                // of 200 gives 400 callbacks in a fixed order.
                                for (int32_t i = 0; i < count; ++i) {
                                    JavaBridge::CallProxy(p, "onValue", {i});
                                    JavaBridge::CallProxy(p, "onValue", {"#" + std::to_string(i)});
                                }
                            });
                            return JavaValue();
                        })
                .Static("callMissingLater", JavaType::Void(), {listener}, [w](const JavaArgs& a) {
                    const JavaProxyPtr p = a[0].asProxy();
                    // The throw happens inside the posted job, where the code that called
                    // callMissingLater can no longer catch it.
                    w->Post([p] { JavaBridge::CallProxy(p, "nope", {}); });
                    return JavaValue();
                }));
    }

    std::unique_ptr<JavaThread> worker = std::make_unique<JavaThread>("worker");
};

TEST_F(AndroidJavaProxyTest, JavaCallsTheProxyByMethodNameAndArgumentTypes) {
    auto listener = std::make_shared<Listener>();
    AndroidJavaClass notifier("test.Notifier");
    // notify calls the proxy on this same thread, so the work is already queued when it returns
    // and one Drain is enough.
    notifier.CallStatic("notify", listener, 3);
    EXPECT_EQ(notifier.CallStatic<std::string>("ask", listener), "a listener");
    listener->Drain();
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"int 3"}));

    // A Java object handed to the proxy arrives as an AndroidJavaObject it can call.
    AndroidJavaObject counter("test.Counter", 1);
    // The handler increments the counter directly, taking it from 1 to 2 with no Drain in between.
    JavaBridge::CallProxy(listener, "onCounter", {counter.handle()});
    EXPECT_EQ(counter.Call<int>("get"), 2);

    // Object's own methods need no handler.
    EXPECT_EQ(JavaBridge::CallProxy(listener, "toString", {})
                  .asString()
                  .rfind("Proxy[test.Listener]@", 0),
              0u);
    EXPECT_TRUE(JavaBridge::CallProxy(listener, "equals", {listener}).asBool());

    // A proxy goes only where its interface (or Object) is asked for.
    AndroidJavaClass calc("test.Calc");
    calc.SetStatic("listener", listener);
    EXPECT_EQ(calc.GetStatic<JavaValue>("listener").asProxy(), listener);
    // Echo implements test.Echo while notify declares a test.Listener parameter, so no overload
    // fits and the call throws.
    EXPECT_THROW(notifier.CallStatic("notify", std::make_shared<Echo>(), 1), AndroidJavaException);

    auto echo = std::make_shared<Echo>();
    EXPECT_EQ(JavaBridge::CallProxy(echo, "anything", {1, "b"}).asString(), "anything/2");

    int runs = 0;
    notifier.CallStatic("run", std::make_shared<AndroidJavaRunnable>([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(AndroidJavaProxyTest, AMethodTheProxyLacksRaisesNoSuchMethodErrorToJava) {
    auto listener = std::make_shared<Listener>();
    try {
        // A double fits neither the int nor the String handler, and it is not narrowed to int. The
        // D in the expected signature is that double.
        JavaBridge::CallProxy(listener, "onValue", {2.5});
        FAIL() << "no exception";
    } catch (const AndroidJavaException& e) {
        EXPECT_STREQ(e.what(),
                     "java.lang.NoSuchMethodError: no method with name='onValue' "
                     "signature='(D)Ljava/lang/Object;' in proxy of interface Ltest/Listener;");
    }
}

TEST_F(AndroidJavaProxyTest, CallbacksFromAJavaThreadReachTheMainThreadThroughTheQueue) {
    auto listener = std::make_shared<Listener>();
    AndroidJavaClass notifier("test.Notifier");
    AndroidJavaClass calc("test.Calc");
    // Started before the worker gets its job, so that the very first callback is recorded too.
    CallRecorder::Start();
    constexpr int kCount = 200;
    notifier.CallStatic("notifyLater", listener, kCount);
    // The main thread keeps using the bridge while the Java thread calls back.
    int64_t total = 0;
    // Draining inside the loop makes Drain and Queue compete for the lock while callbacks are
    // still arriving.
    for (int i = 0; i < kCount; ++i) {
        total += calc.CallStatic<int>("add", i, 1);
        listener->Drain();
    }
    // Wait first, then drain: callbacks may still arrive after the loop, and a Drain before the
    // wait could miss the last of them.
    worker->WaitIdle();
    listener->Drain();
    CallRecorder::Stop();

    // The sum of i + 1 for i from 0 to 199: 19900 + 200 = 20100.
    EXPECT_EQ(total, kCount * (kCount - 1) / 2 + kCount);
    ASSERT_EQ(listener->seen.size(), 2u * kCount);
    // Callback i of the worker lands at 2i as an int and at 2i + 1 as a String, so this also
    // proves that the queue kept their order.
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(listener->seen[2 * i], "int " + std::to_string(i));
        EXPECT_EQ(listener->seen[2 * i + 1], "String #" + std::to_string(i));
    }
    for (const auto& id : listener->threads)
        EXPECT_NE(id, std::this_thread::get_id());

    const auto proxyCalls = CallRecorder::Calls("onValue", "test.Listener");
    ASSERT_EQ(proxyCalls.size(), 2u * kCount);
    EXPECT_EQ(proxyCalls[0].kind, JavaCallKind::Proxy);
    EXPECT_EQ(proxyCalls[1].args[0], JavaValue("#0"));
    // Calls from both threads went into one recording; the 200 calls of add made here are all
    // present beside the worker's.
    EXPECT_EQ(CallRecorder::Calls("add").size(), static_cast<size_t>(kCount));
}

TEST_F(AndroidJavaProxyTest, AnExceptionOnAJavaThreadIsLoggedOnTheMainThread) {
    auto listener = std::make_shared<Listener>();
    AndroidJavaClass("test.Notifier").CallStatic("callMissingLater", listener);
    worker->WaitIdle();
    const std::string expected =
        "Uncaught exception in Java thread 'worker': java.lang.NoSuchMethodError: no method with "
        "name='nope' signature='()Ljava/lang/Object;' in proxy of interface Ltest/Listener;";
    EXPECT_EQ(JavaThread::UncaughtExceptions(), (std::vector<std::string>{expected}));
    // The exception is already listed once the worker is idle, but it reaches the log only when
    // the main thread takes its next step.
    EXPECT_FALSE(h.log().Contains(LogLevel::Error, expected));
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, expected));
}

}  // namespace

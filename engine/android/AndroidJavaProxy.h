#pragma once
// A Java interface implemented by the game: Java code holding the proxy calls its methods by name.
// Either override Invoke, or register handlers with On in the constructor:
//
//   class StatusCollector : public engine::AndroidJavaProxy {
//     public:
//       StatusCollector() : AndroidJavaProxy("com.example.StatusCollector") {
//           On("onCollectStatus", [this](engine::AndroidJavaObject map) { Fill(map); });
//       }
//   };
//
// Pass proxies to Java as std::shared_ptr (make_shared); Java keeps them alive while it holds them.
//
// Threads: Java may call a proxy on a thread of its own (a UI thread, a library's worker), and
// the handler then runs on that thread. Game objects, the engine and the log belong to the main
// thread: a handler must only hand the work over, through the game's lock-protected main-thread
// queue, and touch nothing else. Handlers are read without a lock, so they are registered in the
// constructor and never changed afterwards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidJavaObject.h"
#include "engine/android/JavaConvert.h"
#include "engine/android/JavaValue.h"

namespace engine {

class AndroidJavaProxy : public std::enable_shared_from_this<AndroidJavaProxy> {
  public:
    explicit AndroidJavaProxy(std::string javaInterface);
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    // The Java interface, "java.lang.Runnable".
    const std::string& javaInterface() const { return interface_; }

    // Java calls `methodName`. The default answers the handlers registered with On (chosen by
    // argument types like any Java overload) and Object's toString, hashCode and equals; any
    // other method raises java.lang.NoSuchMethodError.
    virtual JavaValue Invoke(const std::string& methodName, const JavaArgs& args);
    virtual std::string ToJavaString() const;

  protected:
    void On(std::string methodName, std::vector<JavaType> params,
            std::function<JavaValue(const JavaArgs&)> handler);
    // Typed: the parameter types are read from the handler (see JavaConvert.h).
    template <class F>
    void On(std::string methodName, F handler);

  private:
    struct Handler {
        std::string name;
        std::vector<JavaType> params;
        std::function<JavaValue(const JavaArgs&)> fn;
    };
    std::string interface_;
    std::vector<Handler> handlers_;
};

template <class F>
void AndroidJavaProxy::On(std::string methodName, F handler) {
    using T = detail::Typed<F>;
    On(std::move(methodName), T::Params(), [fn = std::move(handler)](const JavaArgs& args) mutable {
        return T::Invoke(fn, args, static_cast<typename T::Args*>(nullptr));
    });
}

}  // namespace engine

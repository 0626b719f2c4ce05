#pragma once
// A java.lang.Runnable whose run() is a C++ action, for Java calls that take a runnable (an
// activity's runOnUiThread). The action runs on the thread Java runs it on.
#include <functional>

#include "engine/android/AndroidJavaProxy.h"

namespace engine {

class AndroidJavaRunnable : public AndroidJavaProxy {
  public:
    explicit AndroidJavaRunnable(std::function<void()> action)
        : AndroidJavaProxy("java.lang.Runnable") {
        On("run", [action = std::move(action)] {
            if (action) action();
        });
    }
};

}  // namespace engine

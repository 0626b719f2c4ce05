#pragma once
// One pending timer of the timer service. The service owns the list; callers keep the shared
// pointer that Register returned to destroy or reset that very timer later.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorl_Framework {

// The values handed to a timer's callback on every fire; any copyable values, read back with
// std::any_cast.
using TimerObjs = std::vector<std::any>;
using TimerCallBack = std::function<void(const TimerObjs& objs)>;

class TimerEvent {
  public:
    std::string m_key;
    // 0 fires once, N > 0 fires N times, a negative count fires until the timer is removed.
    int32_t m_repeatCount = 0;
    int32_t m_currentRepeat = 0;  // counted only for a positive m_repeatCount
    bool m_isIgnoreTimeScale = false;
    TimerCallBack m_callBack;
    TimerObjs m_objs;
    float m_interval = 0.0f;
    float m_currentTimer = 0.0f;
    bool m_isDone = false;

    // Adds this frame's time (real or scaled, as asked) and marks the timer due.
    void Update();
    // Fires, then re-arms the timer when fires are left (the overshoot is dropped).
    void CompleteTimer();
    // Runs the callback; an exception it throws is logged and swallowed.
    void CallBackTimer();
    // Starts again from zero: no time gathered, no fire counted.
    void ResetTimer();

    // The text form in the service's messages.
    std::string ToString() const;
};

using TimerEventPtr = std::shared_ptr<TimerEvent>;

}  // namespace Quorl_Framework

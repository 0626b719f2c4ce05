#pragma once
// The timer service: callbacks after a delay, once, N times or until removed, advanced on every
// bus Update (so it runs once Init has subscribed it and the tick relay is on the scene).
//
// Timers are kept in registration order. Each per-frame walk re-reads the length of the list, so
// a timer registered by a callback is advanced in the same walk; every timer is advanced at most
// once per walk, and removing one (finished, destroyed or unregistered by a callback) never
// makes the walk pass over the next. A callback that throws is logged and the service goes on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/TimerEvent.h"

namespace Quorl_Framework {

class Timer {
  public:
    // Subscribes the per-frame step to the bus Update. Meant to be called once (GameEntry does);
    // a second call is ignored with a warning so timers never advance twice a frame.
    static void Init();

    // Omitted settings: a generated key, repeatCount 0 (once), scaled time.
    static TimerEventPtr Register(float interval, TimerCallBack callBack, TimerObjs objs = {});
    static TimerEventPtr Register(float interval, int32_t repeatCount, TimerCallBack callBack,
                                  TimerObjs objs = {});
    static TimerEventPtr Register(float interval, bool isIgnoreTimeScale, TimerCallBack callBack,
                                  TimerObjs objs = {});
    static TimerEventPtr Register(const std::string& key, float interval, TimerCallBack callBack,
                                  TimerObjs objs = {});
    static TimerEventPtr Register(const std::string& key, float interval, int32_t repeatCount,
                                  TimerCallBack callBack, TimerObjs objs = {});
    static TimerEventPtr Register(const std::string& key, float interval, bool isIgnoreTimeScale,
                                  TimerCallBack callBack, TimerObjs objs = {});
    static TimerEventPtr Register(const std::string& key, float interval, int32_t repeatCount,
                                  bool isIgnoreTimeScale, TimerCallBack callBack,
                                  TimerObjs objs = {});
    // The worker behind every Register; no key (nullopt) generates one, unique among live timers.
    // An empty string is a valid key. Keys need not be unique.
    static TimerEventPtr AddTimer(std::optional<std::string> key, float interval,
                                  int32_t repeatCount, bool isIgnoreTimeScale,
                                  TimerCallBack callBack, TimerObjs objs);

    // Removes one listed timer, first firing its callback once when isCallBack; a timer that is
    // no longer listed logs "Dont exist timer:" and changes nothing.
    static void DestroyTimer(const TimerEventPtr& timer, bool isCallBack);
    // Removes every timer with exactly this key, in list order; none listed: nothing happens.
    static void UnRegister(const std::string& key, bool isCallBack);
    // Removes every timer listed when called, first firing each callback once when isCallBack.
    // Timers those callbacks register stay.
    static void UnRegister(bool isCallBack);
    // A string literal would otherwise bind to UnRegister(bool) and remove every timer.
    static void UnRegister(const char* key) = delete;

    static void ResetTimer(const TimerEventPtr& timer);
    static void ResetTimer(const std::string& key);

    static bool GetIsExistTimer(const std::string& key);
    // The oldest listed timer with the key, or null.
    static TimerEventPtr GetTimer(const std::string& key);

    // The pending timers in order (m_timers), for inspection.
    static const std::vector<TimerEventPtr>& Timers();

  private:
    static void Step();
    static void RemoveAt(size_t index);
    static std::optional<size_t> IndexOf(const TimerEvent* timer);
    static void LogMissing(const TimerEvent* timer);
};

}  // namespace Quorl_Framework

#include "game/framework/TimerEvent.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Quorl_Framework {

void TimerEvent::Update() {
    m_currentTimer +=
        m_isIgnoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (m_currentTimer >= m_interval) m_isDone = true;
}

void TimerEvent::CompleteTimer() {
    CallBackTimer();
    if (m_repeatCount > 0) ++m_currentRepeat;
    if (m_repeatCount != m_currentRepeat) {
        m_isDone = false;
        m_currentTimer = 0.0f;
    }
}

void TimerEvent::CallBackTimer() {
    if (!m_callBack) return;
    try {
        m_callBack(m_objs);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    } catch (...) {
        engine::Debug::LogError(
            fmt::format("Timer {} callback threw a non-standard exception", m_key));
    }
}

void TimerEvent::ResetTimer() {
    m_currentTimer = 0.0f;
    m_currentRepeat = 0;
    // No time is gathered any more, so the timer is not due: a callback that resets its own
    // timer keeps it for another round instead of seeing it removed.
    m_isDone = false;
}

std::string TimerEvent::ToString() const {
    return fmt::format("TimerEvent(key=\"{}\", interval={}, repeatCount={}, currentRepeat={})",
                       m_key, m_interval, m_repeatCount, m_currentRepeat);
}

}  // namespace Quorl_Framework

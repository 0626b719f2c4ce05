/*
 * Switches the vignette on and off while keeping kMinOnsetGap of real time between onsets. Show
 * lights it at once, hides it, or leaves a named routine to light it later; both ways on go
 * through Onset, which stamps the time the next gap is measured from.
 */
#include "game/ui/WarningVignette.h"

#include "engine/core/Time.h"
#include "engine/routine/Waits.h"

namespace {

constexpr const char* kOnsetRoutine = "WarningVignetteOnset";

}  // namespace

void WarningVignette::Show(engine::Component& host, engine::GameObject* vignette, bool shown) {
    if (!vignette) return;
    if (!shown) {
        host.StopCoroutine(kOnsetRoutine);
        vignette->SetActive(false);
        return;
    }
    if (vignette->activeSelf()) return;
    const float since = engine::Time::unscaledTime() - lastOnset_;
    if (since >= kMinOnsetGap) {
        Onset(*vignette);
        return;
    }
    // A repeated Show replaces the waiting onset. If the last onset was 0.1 s ago, the new wait is
    // 0.25 s.
    host.StopCoroutine(kOnsetRoutine);
    host.StartCoroutine(
        kOnsetRoutine, OnsetLater(engine::Ref<engine::GameObject>(vignette), kMinOnsetGap - since));
}

engine::Routine WarningVignette::OnsetLater(engine::Ref<engine::GameObject> vignette, float wait) {
    co_await engine::WaitForSecondsRealtime{wait};
    // The object may be gone by the time the wait ends.
    if (engine::GameObject* v = vignette.get()) Onset(*v);
}

void WarningVignette::Onset(engine::GameObject& vignette) {
    lastOnset_ = engine::Time::unscaledTime();
    vignette.SetActive(true);
}

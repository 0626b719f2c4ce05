// The routine entry points declared on Component live with the scheduler they drive.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

// Routine is move-only, so the frame passes to the scheduler; if the start is refused, the
// by-value parameter destroys it there.
RoutineHandle Component::StartCoroutine(Routine routine) {
    return RoutineScheduler::Get().Start(this, std::string(), std::move(routine));
}

RoutineHandle Component::StartCoroutine(const std::string& name, Routine routine) {
    return RoutineScheduler::Get().Start(this, name, std::move(routine));
}

// The scheduler compares the owner too, so a handle to another component's routine stops nothing
// here.
void Component::StopCoroutine(const RoutineHandle& handle) {
    RoutineScheduler::Get().Stop(this, handle);
}

void Component::StopCoroutine(const std::string& name) {
    RoutineScheduler::Get().StopNamed(this, name);
}

void Component::StopAllCoroutines() { RoutineScheduler::Get().StopAll(this); }

}  // namespace engine

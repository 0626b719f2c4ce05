#pragma once
// One call that makes the engine ready to load scenes: every module's component types and
// asset loaders registered, the scene builder installed. Idempotent.
namespace engine {

void SetupEngine();

}  // namespace engine

#pragma once
namespace engine {

// Registers Rigidbody, SphereCollider and BoxCollider and their settable fields, so scene and
// prefab files can create them.
void RegisterPhysicsTypes();

}  // namespace engine

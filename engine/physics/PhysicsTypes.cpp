/*
 * Binds a registry name to each physics component and, inside its lambda, ties field names to
 * member pointers through a chained builder. Nothing is registered until RegisterPhysicsTypes is
 * called.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Rigidbody>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
        // The strings are the names the fields are registered under. Renaming a C++ member leaves
        // them alone, but changing a string changes the name that scene data has to use.
        t.Field("velocity", &Rigidbody::velocity)
            .Field("angularVelocity", &Rigidbody::angularVelocity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag);
    });
    TypeRegistry::Register<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
        t.Field("isTrigger", &SphereCollider::isTrigger)
            .Field("center", &SphereCollider::center)
            .Field("radius", &SphereCollider::radius);
    });
    TypeRegistry::Register<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        t.Field("isTrigger", &BoxCollider::isTrigger)
            .Field("center", &BoxCollider::center)
            .Field("size", &BoxCollider::size);
    });
}

}  // namespace engine

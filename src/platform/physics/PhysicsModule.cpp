/*
 * Connects physics to the rest of the program: it registers the component types with the names and
 * fields they are known by, and installs the physics world as an engine system. Installing reads
 * the settings first, because the world takes its gravity from them as it is built.
 */
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "log/Log.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "scene/Assets.h"
#include "scene/TypeRegistry.h"

void registerPhysicsTypes() {
    auto& reg = TypeRegistry::instance();
    reg.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("freezeRotation", &Rigidbody::freezeRotation);
    // Fields point straight at the members, so a value written through them passes by the setters
    // and isn't counted as a change.
    reg.add<Collider>("Collider").field("center", &Collider::center_).field("isTrigger", &Collider::isTrigger_);
    reg.add<BoxCollider>("BoxCollider").inherits<Collider>().field("size", &BoxCollider::size_);
    reg.add<SphereCollider>("SphereCollider").inherits<Collider>().field("radius", &SphereCollider::radius_);
    reg.add<CapsuleCollider>("CapsuleCollider")
        .inherits<Collider>()
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

void installPhysics(Engine& engine, const AppOptions& options) {
    // A second call leaves the existing world and the settings alone.
    if (engine.system<PhysicsWorld>()) return;
    const auto dir = options.contentDir.empty() ? Assets::contentDir() : options.contentDir;
    std::string error;
    if (!Physics::loadSettings(dir / "physics.json", error)) {
        Log::line(error);
        Log::line("Physics runs with every layer colliding and the default gravity");
        // A failed load changes nothing, so values set earlier in the process would otherwise stay
        // in force.
        Physics::reset();
    }
    // The constructor also takes in colliders and bodies already active in the scene, so this may
    // run after a scene has loaded.
    engine.addSystem(std::make_unique<PhysicsWorld>(engine));
}

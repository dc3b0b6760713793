/*
 * Gives physics tests a fresh engine with physics installed, helpers to fill it with objects, and
 * a log of contact hooks. SetUp registers the types, loads the layers and empties the log before
 * it builds the engine; a test then adds objects, runs frames and reads poses or log lines. The
 * log is static, so it is shared by all ContactLog components and outlives the engine.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collision.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/TypeRegistry.h"

// Writes every contact report its object hears, as "object hook other".
class ContactLog : public Component {
public:
    static inline std::vector<std::string> lines;
    static inline std::vector<Collision> collisions;

    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void onCollisionEnter(Collision& c) override {
        note("collide", *c.collider);
        // Stored as a copy, so a test can still read it after the hook has returned.
        collisions.push_back(c);
    }

private:
    // The listener's name comes first, so when both sides of a contact listen they leave two
    // different lines: "Hero enter Coin" and "Coin enter Hero".
    void note(const char* what, Collider& other) { lines.push_back(object().name() + " " + what + " " + other.object().name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
        registerPhysicsTypes();
        TypeRegistry::instance().add<ContactLog>("ContactLog");
        std::string error;
        ASSERT_TRUE(Layers::load(Assets::contentDir(), error)) << error;
        ContactLog::lines.clear();
        ContactLog::collisions.clear();
        // Destroys the old engine before the next one is built; assignment alone would have both
        // alive for a moment.
        engine.reset();  // a case table may start afresh
        engine = std::make_unique<Engine>();
        engine->setFixedFrameTime(0.02f);  // one physics step per frame
        installPhysics(*engine, AppOptions{});
    }
    void TearDown() override {
        // The engine goes first, so its objects are torn down before the global physics state is
        // reset.
        engine.reset();
        Physics::reset();
    }

    SceneObject& object(const std::string& name, const Vec3& pos) {
        SceneObject& o = engine->createObject(name);
        o.transform().setPosition(pos);
        return o;
    }
    BoxCollider& box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
        auto& c = object(name, pos).addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return c;
    }
    // A dynamic body with one collider whose bottom sits at the object's pivot.
    template <class C>
    Rigidbody& body(const std::string& name, const Vec3& pos, C*& collider) {
        SceneObject& o = object(name, pos);
        auto& rb = o.addComponent<Rigidbody>();
        collider = &o.addComponent<C>();
        return rb;
    }
    // The reports one object heard, in order.
    static std::vector<std::string> heardBy(const std::string& name) {
        std::vector<std::string> out;
        // The added space makes the prefix a whole name: "Hero" does not match "HeroOverGuard
        // collide Floor".
        for (const auto& l : ContactLog::lines)
            if (l.rfind(name + " ", 0) == 0) out.push_back(l);
        return out;
    }
    size_t count(const std::string& line) const {
        return static_cast<size_t>(std::count(ContactLog::lines.begin(), ContactLog::lines.end(), line));
    }

    std::unique_ptr<Engine> engine;
};

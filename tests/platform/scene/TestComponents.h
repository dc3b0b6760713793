#pragma once
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"

// Each coordinate of a within eps of b.
inline void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Components made for the engine tests. Probe writes each hook it receives to a journal as
// "<object name>.<hook>", so tests can check which hooks ran and in what order.
class Probe : public Component {
public:
    // Settings (every kind the scene files know).
    int value = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label;
    Vec3 offset{0.0f};
    Ref<SceneObject> other;
    Ref<Probe> peer;
    Ref<SceneObject> prefab;
    std::vector<Ref<SceneObject>> list;
    // Names of hooks that throw (",awake,update," style containment tests).
    std::string failIn;

    // Working fields.
    int updates = 0;
    int pokes = 0;
    int globalAtAwake = -1;
    bool foundAtAwake = false;  // with a label: an object of that tag was there at awake

    Probe() { ++instances; }
    Probe(const Probe& o) : Component(o), value(o.value), speed(o.speed), flag(o.flag), label(o.label), offset(o.offset),
                            other(o.other), peer(o.peer), prefab(o.prefab), list(o.list), failIn(o.failIn),
                            updates(o.updates), pokes(o.pokes) { ++instances; }
    ~Probe() override { --instances; }

    // A process-wide field, as the game's run state keeps them.
    static inline int global = 0;
    static inline std::vector<std::string> journal;
    static inline int instances = 0;  // Probes in memory, templates and half-built scenes included
    // Runs inside update when set (tests act from inside the frame).
    static inline std::function<void(Probe&)> onUpdate;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void Poke();
    void Boom();

    // The journal entries whose hook is one of `hooks` (all when empty), in order.
    static std::vector<std::string> entries(const std::vector<std::string>& hooks = {});
    static void resetAll();

private:
    void note(const char* hook);
};

// A second kind, for getComponent and type checks.
class Marker : public Component {
public:
    int id = 0;
};

// An empty update: the cost of dispatch alone.
class Idle : public Component {
public:
    void update() override {}
};

void registerTestComponents();

// The engine fixture with the test components registered and the journal emptied.
class CoreTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerTestComponents();
        Probe::resetAll();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Probe::resetAll();
    }
};

#pragma once
#include <bit>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DelayedCalls.h"
#include "app/EngineSystem.h"
#include "app/SceneChanges.h"
#include "scene/KeptCopies.h"
#include "scene/Math.h"
#include "scene/Ref.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "scene/SceneRuntime.h"

// The frame loop and the owner of the running scene. One engine runs at a time;
// `Engine::get()` reaches it from anywhere on the main thread.
//
// One frame: buttons queued since the last frame, input, the physics steps due (fixedUpdate,
// simulate, contact reports), start of new components, update, animation sampling, stepped
// routines and due delayed calls, lateUpdate, drawing and the immediate-mode pass, deferred
// destruction, then a pending scene change. Scene changes (SceneChanges) and delayed calls
// (DelayedCalls) are kept by classes of their own; the engine runs them at their step.
class Engine final : public SceneRuntime {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static Engine* current() { return current_; }

    // Systems.
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> s);
    template <class S>
    S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    template <class F>
    void forEachSystem(F&& f) {
        for (auto& s : systems_) f(*s);
    }

    // Frames. A fixed frame time (tests, tools, the bot) replaces the measured one.
    void setFixedFrameTime(std::optional<float> dt) { fixedFrameTime_ = dt; }
    std::optional<float> fixedFrameTime() const { return fixedFrameTime_; }
    // Runs one frame with the given measured duration (ignored with a fixed frame time).
    void tick(float measuredDelta = 0.0f);
    // A frame that only reads the devices and draws: no time passes, no component runs (a paused
    // replay, whose run must not change while the viewer looks at it).
    void redraw();
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // Runs frames until `seconds` of simulated time have passed.
    void runSeconds(double seconds);
    void quit() { quitRequested_ = true; }
    // The part of a physics step carried over to the next frame, in seconds (0 to one step). A
    // replay starts its run with the phase the recorded run had, so the steps fall alike.
    double physicsPhase() const { return physicsAccumulator_; }
    void setPhysicsPhase(double seconds) { physicsAccumulator_ = seconds; }
    bool quitRequested() const { return quitRequested_; }

    // Scenes. Changes happen at the end of the frame.
    Scene& scene() override { return scene_; }
    const std::vector<std::string>& buildScenes() const { return sceneChanges_.buildScenes(); }
    void setBuildScenes(std::vector<std::string> names) { sceneChanges_.setBuildScenes(std::move(names)); }
    // Reads content/build.json; false with a message when it does not load.
    bool loadBuildList(std::string& error) { return sceneChanges_.loadBuildList(error); }
    void loadScene(const std::string& name) { sceneChanges_.load(name); }
    void loadScene(int buildIndex) { sceneChanges_.load(buildIndex); }
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name) { return sceneChanges_.loadAsync(name); }
    // Loads at once, outside the frame (start-up and tests). False with the file's message.
    bool loadSceneNow(const std::string& name, std::string& error) { return sceneChanges_.loadNow(name, error); }
    // Builds a scene from JSON text at once (tests, tools).
    bool loadSceneFromText(const std::string& text, const std::string& label, std::string& error) {
        return sceneChanges_.loadFromText(text, label, error);
    }
    static std::filesystem::path sceneFile(const std::string& name) { return SceneChanges::sceneFile(name); }
    // Called with the scene's name when a loaded scene's objects are in place, before the first
    // of them wakes (the game sets up the run's generator and its recording there).
    void setSceneArriving(std::function<void(const std::string&)> hook) { sceneArriving_ = std::move(hook); }
    // How many scenes have been loaded so far: a new value means a new scene is in.
    int sceneLoads() const { return sceneLoads_; }

    // Objects.
    SceneObject& createObject(const std::string& name);
    // Copies a template (or any object) into the scene; awake and onEnable of the copy run now.
    SceneObject& instantiate(const SceneObject& original);
    SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation);
    SceneObject& instantiate(const SceneObject& original, SceneObject& parent);
    // Removed after this frame's updates (or `delay` seconds later).
    void destroy(SceneObject& obj, float delay = 0.0f);
    // For copies of one template that come and go all the time (the street's blocks): removed
    // as destroy removes it, with the same hooks, then kept aside; instantiateReusing makes a
    // later copy of `original` from it instead of copying afresh. What comes back is a fresh
    // copy in all but its memory (KeptCopies).
    void destroyKeeping(SceneObject& obj, const SceneObject& original);
    SceneObject& instantiateReusing(const SceneObject& original, const Vec3& position, const Quat& rotation);
    // Copies of `original` kept aside now; how many copies were made from kept ones so far.
    size_t keptCopies(const SceneObject& original) const { return keptCopies_.count(original); }
    uint64_t copiesReused() const { return copiesReused_; }
    // Off: destroyKeeping destroys and instantiateReusing copies afresh (on at the start).
    void setKeepingCopies(bool on) { keepingCopies_ = on; }
    // Active objects only.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* find(const std::string& path) const { return scene_.find(path); }
    size_t liveObjectCount() const { return scene_.objectCount(); }

    // Button handlers and other work to run between frames.
    void queueBetweenFrames(std::function<void()> work) { betweenFrames_.push_back(std::move(work)); }
    // Queues a public operation of a component, as a button bound to it does.
    void queueOperation(Component& c, std::string op);
    void runBetweenFrames();

    // Delayed calls by name.
    void addInvoke(Component& c, std::string_view op, float delay) override { delayedCalls_.add(c, op, delay); }
    // An empty op: every call of c.
    void cancelInvoke(const Component& c, std::string_view op) override { delayedCalls_.cancel(c, op); }
    bool isInvoking(const Component& c, std::string_view op) const override { return delayedCalls_.pending(c, op); }

    // Visits every live, enabled, started component (systems use it for onGui and the like).
    template <class F>
    void forEachLive(F&& f) {
        const size_t n = live_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = live_[i]; c && c->started_) f(*c);
    }
    // As forEachLive, over those whose type has the hook (one ComponentHook bit), in the same
    // order, from the list of their slots: the others are never looked at. What becomes live
    // meanwhile waits for the next pass, as with forEachLive.
    template <class F>
    void forEachLiveWith(uint8_t hook, F&& f) {
        const std::vector<uint32_t>& slots = hookSlots_[std::countr_zero(hook)];
        const size_t n = live_.size();
        for (size_t k = 0; k < slots.size(); ++k) {
            const uint32_t i = slots[k];
            if (i >= n) break;  // slots only grow at the end between compactions
            if (!(liveHooks_[i] & hook)) continue;
            if (Component* c = live_[i]; c && c->started_) f(*c);
        }
    }

    // Runs a component callback, logging an exception or a missing reference with the
    // component, the object and the callback; the frame goes on.
    template <class F>
    static void guarded(Component& c, const char* callback, F&& f) {
        try {
            f();
        } catch (const MissingReference& e) {
            reportMissingReference(c, callback, e.what());
        } catch (const std::exception& e) {
            reportError(c, callback, e.what());
        } catch (...) {
            reportError(c, callback, "unknown exception");
        }
    }
    static void reportError(const Component& c, const char* callback, const char* what);
    // As reportError, naming the component's reference settings that are unset or gone and the
    // scene the object belongs to.
    static void reportMissingReference(const Component& c, const char* callback, const char* what);

    // Lifecycle plumbing used by SceneObject and Component.
    void activate(Component& c) override;
    void deactivate(Component& c) override;
    void forgetLive(Component& c) override;
    void runRoutineStep(Component& c, RoutineState& r) override;
    // A live component has routines to step (set when one starts, cleared by the routine step).
    void noteRoutines(const Component& c) override;

private:
    struct PendingDestroy {
        Ref<SceneObject> obj;
        double at;
        Ref<SceneObject> keepAs;  // the template it is kept aside as a copy of, if any
    };
    void runPhysicsSteps();
    void runStarts();
    void runRoutinesAndInvokes();
    void runDestroys();
    void compactLive();
    void replaceScene(std::vector<std::unique_ptr<SceneObject>> roots, const std::string& name);
    void removeObject(SceneObject& obj, const SceneObject* keepAs = nullptr);
    // Takes a tree out of play: onDisable for what was enabled, then onDestroy for what woke.
    void closeTree(SceneObject& obj);
    bool inScene(SceneObject& obj);

    static inline Engine* current_ = nullptr;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    Scene scene_;
    std::vector<Component*> live_;
    // Beside live_, slot for slot: the component type's ComponentHook bits, and kLiveRoutines
    // while it has routines. What each pass of the frame reads before it touches a component.
    static constexpr uint8_t kLiveRoutines = 0x80;
    std::vector<uint8_t> liveHooks_;
    // For each bit of liveHooks_ (by its position), the slots of live_ that have it, in order.
    // A slot whose bit has gone stays listed until the next compaction.
    std::vector<uint32_t> hookSlots_[8];
    void listSlot(uint32_t i, uint8_t bits);
    void stepRoutinesAt(uint32_t i, int64_t frame, double now);
    bool liveHoles_ = false;
    size_t firstHole_ = 0;  // the lowest slot emptied since the last compaction
    std::vector<Ref<Component>> pendingStart_;
    DelayedCalls delayedCalls_;
    std::vector<PendingDestroy> destroys_;
    KeptCopies keptCopies_;
    bool keepingCopies_ = true;
    uint64_t copiesReused_ = 0;
    std::vector<std::function<void()>> betweenFrames_;
    SceneChanges sceneChanges_{[this](std::vector<std::unique_ptr<SceneObject>> roots, const std::string& name) {
        replaceScene(std::move(roots), name);
    }};
    std::optional<float> fixedFrameTime_;
    double physicsAccumulator_ = 0.0;
    bool quitRequested_ = false;
    int sceneLoads_ = 0;
    std::function<void(const std::string&)> sceneArriving_;
};

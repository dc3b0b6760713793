#pragma once
#include <filesystem>
#include <string>

// A service of the engine (input, physics, animation, audio, drawing) that the frame loop calls
// at its fixed places. Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame: read input.
    virtual void beginFrame() {}
    // One physics step, after every fixedUpdate: simulate and report contacts.
    virtual void physicsStep(float /*dt*/) {}
    // After every update: sample animation.
    virtual void afterUpdate() {}
    // After every lateUpdate: draw the frame and the immediate-mode pass.
    virtual void draw() {}
    // After deferred destruction and a scene change.
    virtual void endFrame() {}
    // A loaded scene's objects are in place and the old scene has gone; none has woken yet.
    virtual void sceneArriving() {}
    // The process ends with this engine: a system may leave to the process's end what the
    // operating system takes back anyway, where closing it would make the exit wait.
    virtual void processEnding() {}
    // The drawing system writes the last drawn frame as PNG; others say no.
    virtual bool writeScreenshot(const std::filesystem::path& /*file*/, std::string& /*error*/) { return false; }
};

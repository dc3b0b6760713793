#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "app/EngineSystem.h"
#include "input/Key.h"
#include "scene/Math.h"

union SDL_Event;

// Drains SDL's event queue at the start of every frame (when SDL video is up), hands each
// event to the SdlEvents listeners, quits on SDL_QUIT, and turns finger and key events into
// this frame's Input records. A left-button mouse drag arrives as a finger (SDL's
// mouse-to-touch hint), so the mouse's own events are left to the other listeners.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    void beginFrame() override;

    // One SDL event into Input (the frame's poll calls it; tests may too).
    void handleEvent(const SDL_Event& e);

    // SDL finger coordinates (0 to 1 per axis, y down) to screen pixels with y up.
    static Vec2 fingerToPixels(float x, float y, Vec2 screenSize);
    static std::optional<Key> keyOf(int sdlScancode);

private:
    int fingerIdFor(int64_t touchId, int64_t fingerId, bool allocate);
    void refreshScreenSize();
    void cancelAllFingers();

    // SDL's (device, finger) pairs to the small ids the game sees, lowest free id first.
    std::map<std::pair<int64_t, int64_t>, int> fingers_;
    uint32_t windowId_ = 0;
};

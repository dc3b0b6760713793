#pragma once
#include <array>
#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;

// The game controllers plugged in, through SDL's game controller interface: SDL's own mapping
// database (the one the system's SDL ships) plus a file the player names in
// SDL_GAMECONTROLLERCONFIG_FILE, which SDL reads when the interface starts. Their buttons and
// their left sticks' four directions become keys (Key::Pad..., Key::Stick...) in Input, so a
// stick flick reads as one press until the stick comes back; plugging a pad in or pulling one
// out counts as the app losing the player's attention, which pauses a run.
class Gamepads {
public:
    // Starts SDL's interface once (the window's input system calls it when SDL video is up; a
    // test may call it without a window). False, with one log line, when SDL refuses.
    static bool start();
    // Handles a controller event; false for any other event.
    static bool handle(const SDL_Event& e);
    // A short rumble on every pad that has a motor (strength 0 to 1).
    static void rumble(float strength, uint32_t ms);
    static int count() { return static_cast<int>(pads_.size()); }
    // Closes every pad and stops the interface (the input system's end).
    static void stop();

    // Past these the stick presses a direction; below the second it lets go (no flutter).
    static constexpr int16_t kPressAt = 16384;
    static constexpr int16_t kReleaseAt = 9830;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::array<bool, 4> stick{};  // up, down, left, right held by the stick
    };
    static void open(int deviceIndex, bool announce);
    static void close(int32_t instanceId);
    static void stickAxis(Pad& pad, bool vertical, int16_t value);

    static inline std::map<int32_t, Pad> pads_;  // by SDL's joystick instance id
    static inline bool started_ = false;
    static inline bool tried_ = false;
};

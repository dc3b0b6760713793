#pragma once
#include <functional>
#include <vector>

union SDL_Event;

// The input system polls SDL's events once per frame and hands each one to these listeners
// (the window, the UI adapter), so only one place drains the queue.
class SdlEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    static int addListener(Listener l);
    static void removeListener(int id);
    static void dispatch(const SDL_Event& e);

private:
    struct Entry {
        int id;
        Listener fn;
    };
    static inline std::vector<Entry> listeners_;
    static inline int nextId_ = 1;
};

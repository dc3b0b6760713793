#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

// A stepped routine: a C++20 coroutine that waits with `co_await nextFrame()` or
// `co_await seconds(t)` and is resumed by the frame loop's routine step.
//
//   Routine Magnet::pull() {
//       while (...) { ...; co_await nextFrame(); }
//   }
//   startRoutine(pull());
class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Time };
        Wait wait = Wait::None;
        double resumeAt = 0;      // simulated time, for Wait::Time
        int64_t suspendedFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Due to run in the routine step of the current frame?
    bool due(int64_t frame, double now) const;
    // Runs to the next wait (or the end). Rethrows what the routine threw.
    void resume();

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    float duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter nextFrame() { return {}; }
inline SecondsAwaiter seconds(float t) { return {t}; }

// A running routine owned by a component.
struct RoutineState {
    uint64_t id = 0;
    Routine routine;
    bool running = false;  // inside resume(): its frame must not be destroyed now
    bool stopped = false;  // stopped while running; dropped when it next suspends
};

// Names one started routine so it can be stopped; 0 = none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

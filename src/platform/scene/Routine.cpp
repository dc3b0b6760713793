/*
 * Decides when a suspended coroutine may go on, and resumes it. The awaiters record in the promise
 * what is waited for and since which frame; due reads that record and resume clears it.
 */
#include "scene/Routine.h"

#include "time/Time.h"

namespace {
// Routine time steps add up frame times; allow for the rounding of those sums.
constexpr double kTimeSlack = 1e-6;
}

bool Routine::due(int64_t frame, double now) const {
    if (done()) return false;
    const auto& p = handle_.promise();
    switch (p.wait) {
        case promise_type::Wait::None: return true;
        case promise_type::Wait::Frame: return frame > p.suspendedFrame;
        // Even a zero wait lasts until a later frame. With resumeAt 2.0, a clock of 1.9999995 is
        // already due.
        case promise_type::Wait::Time: return frame > p.suspendedFrame && now + kTimeSlack >= p.resumeAt;
    }
    return false;
}

void Routine::resume() {
    if (done()) return;
    // Cleared before resuming, because the body may set its next wait while it runs.
    handle_.promise().wait = promise_type::Wait::None;
    handle_.resume();
    if (auto e = handle_.promise().error) {
        handle_.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.suspendedFrame = Time::frameCount();
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Time;
    p.suspendedFrame = Time::frameCount();
    p.resumeAt = Time::time() + static_cast<double>(duration);
}

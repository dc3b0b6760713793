#pragma once
#include <cstdint>

// Which of the hero's four moves a run lets through. Every move goes, except while the first
// run's tutorial holds a prompt: then only the move it teaches does, and the others are held
// back (and noted, so the prompt can show the player it was not that one).
class MoveGate {
public:
    enum Move : uint8_t { Left = 1, Right = 2, Jump = 4, Roll = 8, All = 15 };

    // True when `m` may go; a move held back is noted.
    static bool lets(Move m) {
        if (open_ & m) return true;
        heldBack_ |= m;
        return false;
    }
    static void only(uint8_t moves) { open_ = moves; }
    static void openAll() {
        open_ = All;
        heldBack_ = 0;
    }
    static uint8_t open() { return open_; }
    // The moves held back since the last call.
    static uint8_t takeHeldBack() {
        const uint8_t m = heldBack_;
        heldBack_ = 0;
        return m;
    }

private:
    static inline uint8_t open_ = All;
    static inline uint8_t heldBack_ = 0;
};

#pragma once
#include <cstdint>

// The memory this process holds, as the kernel counts it (Linux /proc; 0 where unknown).
class ProcessMemory {
public:
    // Resident set now, bytes.
    static uint64_t residentBytes();
    // The largest resident set so far, bytes.
    static uint64_t peakResidentBytes();
    // Hands the allocator's free pages back to the system: after one-off work (a scene's load,
    // a shader's build, the font atlas) the heap keeps the holes that work left, and every
    // thread that ever allocated keeps an arena of its own. Returns whether any page went back.
    static bool returnFreePages();
};

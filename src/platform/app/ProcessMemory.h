#pragma once
#include <cstdint>

// The memory this process holds, as the kernel counts it (Linux /proc; 0 where unknown).
class ProcessMemory {
public:
    // Resident set now, bytes.
    static uint64_t residentBytes();
    // The largest resident set so far, bytes.
    static uint64_t peakResidentBytes();
};

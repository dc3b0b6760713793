#include "app/ProcessMemory.h"

#include <fstream>
#include <string>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

uint64_t ProcessMemory::residentBytes() {
    // statm: total and resident size in pages.
    std::ifstream in("/proc/self/statm");
    uint64_t total = 0, resident = 0;
    if (!(in >> total >> resident)) return 0;
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

uint64_t ProcessMemory::peakResidentBytes() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            uint64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        // Drops the rest of the line, so the next word read is again a key.
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

bool ProcessMemory::returnFreePages() {
#if defined(__GLIBC__)
    // Every arena, and the free pages inside the heap, not only its top (0.02 to 1.5 ms).
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

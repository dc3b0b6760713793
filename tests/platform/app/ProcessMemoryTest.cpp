#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProcessMemory.h"

// A load's scratch freed below a block that is still in use stays resident: the heap can only
// shrink from its top. Handing the free pages back must give that memory to the system.
TEST(ProcessMemory, FreePagesBelowALiveBlockGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
#else
    constexpr size_t kBlock = 16 * 1024;  // small enough for the heap, not a mapping of its own
    constexpr size_t kBlocks = 2048;      // 32 MB of scratch
    std::vector<std::unique_ptr<char[]>> scratch;
    for (size_t i = 0; i < kBlocks; ++i) {
        scratch.emplace_back(new char[kBlock]);
        std::memset(scratch.back().get(), 1, kBlock);
    }
    // The last block stays in use, above the rest of the scratch.
    std::unique_ptr<char[]> pin = std::move(scratch.back());
    scratch.clear();
    const uint64_t before = ProcessMemory::residentBytes();
    ProcessMemory::returnFreePages();
    const uint64_t after = ProcessMemory::residentBytes();
    ASSERT_GT(before, 0u);
    EXPECT_GT(before, after + 16 * 1024 * 1024) << "resident before " << before << ", after " << after;
    pin[0] = 1;
#endif
}

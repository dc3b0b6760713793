#include "scene/SceneMemory.h"

#include <algorithm>
#include <cstdlib>
#ifndef __EMSCRIPTEN__
#include <memory_resource>
#endif
#include <new>

namespace {
#ifdef __EMSCRIPTEN__
// The browser build's C++ library has no pool resources: the heap serves the blocks itself.
struct HeapBlocks {
    void* allocate(size_t bytes, size_t align) { return ::operator new(bytes, std::align_val_t(align)); }
    void deallocate(void* p, size_t, size_t align) { ::operator delete(p, std::align_val_t(align)); }
};
HeapBlocks& pools() {
    static HeapBlocks heap;
    return heap;
}
#else
std::pmr::memory_resource& pools() {
    // Never destroyed: objects held by statics (the template store) are freed after the end of
    // main, and must find their pools still there.
    static auto* resource = new std::pmr::unsynchronized_pool_resource();
    return *resource;
}
#endif

// The room of the last blocks freed, kept for the next copies: a block of the street is freed
// and another of about its size copied every few seconds, and handing tens of kilobytes back
// to the heap each time makes it sort its free lists.
constexpr size_t kSpareBlocks = 2;
constexpr size_t kLargestSpare = size_t{1} << 20;
void* spare[kSpareBlocks] = {};
}  // namespace

void SceneMemory::releaseBlock(Block* b) {
    if (b->capacity > kLargestSpare) {
        std::free(b);
        return;
    }
    auto capacity = [](void* s) { return static_cast<Block*>(s)->capacity; };
    void** smallest = &spare[0];
    for (void*& s : spare) {
        if (!s) {
            smallest = &s;
            break;
        }
        if (capacity(s) < capacity(*smallest)) smallest = &s;
    }
    if (*smallest && capacity(*smallest) >= b->capacity) {
        std::free(b);
        return;
    }
    std::free(*smallest);
    *smallest = b;
}

namespace {
// What the pools are asked for: the header and the object, as a multiple of the alignment. The
// pool resource of libstdc++ 12 serves a request from its pool for that size alone, so a 24-byte
// request at 16 comes back at 8; a size that is a multiple of the alignment keeps every block
// of its pool aligned.
std::size_t poolRequest(std::size_t head, std::size_t bytes, std::size_t align) {
    return (head + bytes + align - 1) / align * align;
}
}  // namespace

void* SceneMemory::allocateFromPools(std::size_t bytes, std::size_t align) {
    // A header as large as the alignment keeps the object aligned after it.
    const std::size_t head = std::max(kHeader, align);
    const std::size_t a = std::max(kAlign, align);
    char* p = static_cast<char*>(pools().allocate(poolRequest(head, bytes, a), a)) + head;
    headerOf(p) = nullptr;
    return p;
}

void SceneMemory::deallocateToPools(void* p, std::size_t bytes, std::size_t align) {
    const std::size_t head = std::max(kHeader, align);
    const std::size_t a = std::max(kAlign, align);
    pools().deallocate(static_cast<char*>(p) - head, poolRequest(head, bytes, a), a);
}

SceneMemory::Batch::Batch(std::size_t bytes) : block_(nullptr), outer_(open_) {
    for (void*& s : spare) {
        if (s && static_cast<Block*>(s)->capacity >= bytes) {
            block_ = static_cast<Block*>(s);
            s = nullptr;
            break;
        }
    }
    if (!block_) {
        void* raw = std::malloc(kBlockHead + bytes);
        if (!raw) return;  // the copy then takes its room from the pools
        block_ = new (raw) Block{};
        block_->capacity = bytes;
    }
    block_->used = 0;
    block_->live = 0;
    block_->open = true;
    open_ = block_;
}

SceneMemory::Batch::~Batch() {
    if (!block_) return;
    open_ = outer_;
    block_->open = false;
    if (block_->live == 0) releaseBlock(block_);
}

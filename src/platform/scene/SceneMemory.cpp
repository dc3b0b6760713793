#include "scene/SceneMemory.h"

#include <algorithm>
#include <cstdlib>
#include <memory_resource>

// Each allocation is preceded by a header naming the batch block it lies in (null: a pool's).
struct Block {
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::size_t live = 0;  // allocations placed here and not yet freed
    bool open = true;      // its batch is still placing allocations
};

namespace {
constexpr std::size_t kHeader = 16;
constexpr std::size_t kAlign = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(Block*) && kHeader % kAlign == 0);

std::pmr::memory_resource& pools() {
    // Never destroyed: objects held by statics (the template store) are freed after the end of
    // main, and must find their pools still there.
    static auto* resource = new std::pmr::unsynchronized_pool_resource();
    return *resource;
}

Block* openBlock = nullptr;

Block*& headerOf(void* p) { return *reinterpret_cast<Block**>(static_cast<char*>(p) - kHeader); }

std::size_t round(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

char* roomOf(Block* b) { return reinterpret_cast<char*>(b) + round(sizeof(Block)); }

// The room of the last blocks freed, kept for the next copies: a block of the street is freed
// and another of about its size copied every few seconds, and handing tens of kilobytes back
// to the heap each time makes it sort its free lists.
constexpr size_t kSpareBlocks = 2;
constexpr size_t kLargestSpare = size_t{1} << 20;
Block* spare[kSpareBlocks] = {};

void freeBlock(Block* b) {
    if (b->capacity > kLargestSpare) {
        std::free(b);
        return;
    }
    Block** smallest = &spare[0];
    for (Block*& s : spare) {
        if (!s) {
            smallest = &s;
            break;
        }
        if (s->capacity < (*smallest)->capacity) smallest = &s;
    }
    if (*smallest && (*smallest)->capacity >= b->capacity) {
        std::free(b);
        return;
    }
    std::free(*smallest);
    *smallest = b;
}

Block* takeBlock(std::size_t bytes) {
    for (Block*& s : spare) {
        if (s && s->capacity >= bytes) {
            Block* b = s;
            s = nullptr;
            return b;
        }
    }
    void* raw = std::malloc(round(sizeof(Block)) + bytes);
    if (!raw) return nullptr;
    Block* b = new (raw) Block{};
    b->capacity = bytes;
    return b;
}
}  // namespace

std::size_t SceneMemory::batchRoom(std::size_t bytes) { return kHeader + round(bytes); }

void* SceneMemory::allocate(std::size_t bytes, std::size_t align) {
    if (Block* b = openBlock; b && align <= kAlign && b->capacity - b->used >= batchRoom(bytes)) {
        char* p = roomOf(b) + b->used + kHeader;
        b->used += batchRoom(bytes);
        ++b->live;
        headerOf(p) = b;
        return p;
    }
    // A header as large as the alignment keeps the object aligned after it.
    const std::size_t head = std::max(kHeader, align);
    char* p = static_cast<char*>(pools().allocate(head + bytes, std::max(kAlign, align))) + head;
    headerOf(p) = nullptr;
    return p;
}

void SceneMemory::deallocate(void* p, std::size_t bytes, std::size_t align) {
    if (!p) return;
    if (Block* b = headerOf(p)) {
        if (--b->live == 0 && !b->open) freeBlock(b);
        return;
    }
    const std::size_t head = std::max(kHeader, align);
    pools().deallocate(static_cast<char*>(p) - head, head + bytes, std::max(kAlign, align));
}

SceneMemory::Batch::Batch(std::size_t bytes) : block_(takeBlock(bytes)), outer_(openBlock) {
    if (!block_) return;  // the copy then takes its room from the pools
    block_->used = 0;
    block_->live = 0;
    block_->open = true;
    openBlock = block_;
}

SceneMemory::Batch::~Batch() {
    if (!block_) return;
    openBlock = outer_;
    block_->open = false;
    if (block_->live == 0) freeBlock(block_);
}

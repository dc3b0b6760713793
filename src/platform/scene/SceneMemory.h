#pragma once
#include <cstddef>
#include <new>

// The memory of scene objects, components and their lists. A block of the street is some
// hundreds of small objects made at once and freed at once, several times a minute:
//   - a copy of a tree takes one allocation for all of them (a Batch): each object of the copy
//     is placed after the one before, and the room goes back when the last of them is freed;
//   - everything else comes from pools by size, which reuse the room that freed objects left.
// Main thread only, like the scene itself.
namespace scene_memory {
constexpr std::size_t kAlign = alignof(std::max_align_t);
// Each allocation is preceded by a header naming the batch block it lies in (null: a pool's).
constexpr std::size_t kHeader = 16;
static_assert(kHeader >= sizeof(void*) && kHeader % kAlign == 0);
constexpr std::size_t roundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
struct Block {
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::size_t live = 0;  // allocations placed here and not yet freed
    bool open = true;      // its batch is still placing allocations
};
constexpr std::size_t kBlockHead = roundUp(sizeof(Block));  // the block's room follows it
}  // namespace scene_memory

class SceneMemory {
    using Block = scene_memory::Block;
    static constexpr std::size_t kAlign = scene_memory::kAlign;
    static constexpr std::size_t kHeader = scene_memory::kHeader;
    static constexpr std::size_t kBlockHead = scene_memory::kBlockHead;

public:
    // Inline, the batch's part: a copy places some hundreds of objects one after the other.
    static void* allocate(std::size_t bytes, std::size_t align = kAlign) {
        if (Block* b = open_; b && align <= kAlign && b->capacity - b->used >= batchRoom(bytes)) {
            char* p = reinterpret_cast<char*>(b) + kBlockHead + b->used + kHeader;
            b->used += batchRoom(bytes);
            ++b->live;
            headerOf(p) = b;
            return p;
        }
        return allocateFromPools(bytes, align);
    }
    static void deallocate(void* p, std::size_t bytes, std::size_t align = kAlign) {
        if (!p) return;
        if (Block* b = headerOf(p)) {
            if (--b->live == 0 && !b->open) releaseBlock(b);
            return;
        }
        deallocateToPools(p, bytes, align);
    }
    // The room an allocation of `bytes` takes in a batch.
    static constexpr std::size_t batchRoom(std::size_t bytes) { return kHeader + scene_memory::roundUp(bytes); }

    // While a batch is open, allocations are placed in its one block of `bytes` (and, past its
    // end, in the pools). Batches nest: the inner one is used until it closes.
    class Batch {
    public:
        explicit Batch(std::size_t bytes);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Block* block_;
        Block* outer_;
    };

private:
    static Block*& headerOf(void* p) { return *reinterpret_cast<Block**>(static_cast<char*>(p) - kHeader); }
    static void* allocateFromPools(std::size_t bytes, std::size_t align);
    static void deallocateToPools(void* p, std::size_t bytes, std::size_t align);
    static void releaseBlock(Block* b);
    static inline Block* open_ = nullptr;  // the batch placing allocations now
};

// An allocator for the lists a scene object keeps (its components, its children), so they come
// from the same batch or pools.
template <class T>
struct SceneAllocator {
    using value_type = T;
    SceneAllocator() = default;
    template <class U>
    SceneAllocator(const SceneAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(SceneMemory::allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) { SceneMemory::deallocate(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const SceneAllocator<U>&) const { return true; }
};

// Class-level allocation functions for a type whose objects live in SceneMemory: sized delete
// (through a virtual destructor it receives the size of the object's own class).
#define BD_SCENE_MEMORY                                                                                     \
    static void* operator new(std::size_t n) { return SceneMemory::allocate(n); }                          \
    static void* operator new(std::size_t n, std::align_val_t a) {                                         \
        return SceneMemory::allocate(n, static_cast<std::size_t>(a));                                     \
    }                                                                                                       \
    static void operator delete(void* p, std::size_t n) { SceneMemory::deallocate(p, n); }                 \
    static void operator delete(void* p, std::size_t n, std::align_val_t a) {                              \
        SceneMemory::deallocate(p, n, static_cast<std::size_t>(a));                                       \
    }

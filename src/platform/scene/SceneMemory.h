#pragma once
#include <cstddef>
#include <new>

// The memory of scene objects, components and their lists. A block of the street is some
// hundreds of small objects made at once and freed at once, several times a minute:
//   - a copy of a tree takes one allocation for all of them (a Batch): each object of the copy
//     is placed after the one before, and the room goes back when the last of them is freed;
//   - everything else comes from pools by size, which reuse the room that freed objects left.
// Main thread only, like the scene itself.
class SceneMemory {
public:
    static void* allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t));
    static void deallocate(void* p, std::size_t bytes, std::size_t align = alignof(std::max_align_t));
    // The room an allocation of `bytes` takes in a batch.
    static std::size_t batchRoom(std::size_t bytes);

    // While a batch is open, allocations are placed in its one block of `bytes` (and, past its
    // end, in the pools). Batches nest: the inner one is used until it closes.
    class Batch {
    public:
        explicit Batch(std::size_t bytes);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        struct Block* block_;
        struct Block* outer_;
    };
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

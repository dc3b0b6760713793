#pragma once
#include <cstddef>
#include <new>

// The memory of scene objects and components. A block of the street is some hundreds of small
// objects made at once and freed at once, several times a minute; kept in pools by size, they
// reuse the room the last block left instead of going through the general heap one by one.
// Main thread only, like the scene itself.
class SceneMemory {
public:
    static void* allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t));
    static void deallocate(void* p, std::size_t bytes, std::size_t align = alignof(std::max_align_t));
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

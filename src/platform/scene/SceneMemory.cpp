#include "scene/SceneMemory.h"

#include <memory_resource>

namespace {
std::pmr::memory_resource& pools() {
    // Never destroyed: objects held by statics (the template store) are freed after the end of
    // main, and must find their pools still there.
    static auto* resource = new std::pmr::unsynchronized_pool_resource();
    return *resource;
}
}  // namespace

void* SceneMemory::allocate(std::size_t bytes, std::size_t align) { return pools().allocate(bytes, align); }

void SceneMemory::deallocate(void* p, std::size_t bytes, std::size_t align) {
    if (p) pools().deallocate(p, bytes, align);
}

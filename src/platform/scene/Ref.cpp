/*
 * Grows the handle table and its free list by doubling from 1024 entries, moving them with
 * realloc.
 */
#include "scene/Ref.h"

#include <cstdlib>
#include <new>

namespace {
template <class T>
T* grown(T* old, size_t& capacity) {
    const size_t wanted = capacity ? capacity * 2 : 1024;
    void* p = std::realloc(old, wanted * sizeof(T));
    if (!p) throw std::bad_alloc();
    capacity = wanted;
    return static_cast<T*>(p);
}
}  // namespace

uint32_t Tracked::newSlot() {
    Table& t = table_;
    if (t.count == t.capacity) {
        t.slots = grown(t.slots, t.capacity);
        // realloc leaves the new part uninitialised; generations must start at 0 before Tracked
        // counts them up.
        for (size_t i = t.count; i < t.capacity; ++i) new (&t.slots[i]) Slot();
    }
    return static_cast<uint32_t>(t.count++);
}

void Tracked::growFreeList() { table_.free = grown(table_.free, table_.freeCapacity); }

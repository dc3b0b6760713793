#include "scene/Ref.h"

namespace {
using Slot = Tracked::Slot;
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};
HandleTable& table() {
    static HandleTable t;
    return t;
}
} // namespace

Tracked::Tracked() {
    auto& t = table();
    if (!t.freeList.empty()) {
        index_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        slots_ = t.slots.data();
        slotCount_ = t.slots.size();
    }
    Slot& s = t.slots[index_];
    s.ptr = this;
    generation_ = ++s.generation;
    if (generation_ == 0) generation_ = ++s.generation;  // 0 means "never set" in a Ref
}

Tracked::Tracked(const Tracked&) : Tracked() {}

Tracked::~Tracked() {
    auto& t = table();
    Slot& s = t.slots[index_];
    s.ptr = nullptr;
    ++s.generation;
    t.freeList.push_back(index_);
}


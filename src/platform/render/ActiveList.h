#pragma once
#include <cstddef>
#include <vector>

// The enabled components of one kind, kept by the components themselves (onEnable adds,
// onDisable removes) so the drawing pass visits them without walking the scene.
template <class T>
class ActiveList {
public:
    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    // `slotOf` gives the slot field of an item, so the item moved into the hole learns its index.
    template <class SlotOf>
    void remove(int& slot, SlotOf slotOf) {
        if (slot < 0 || slot >= static_cast<int>(items_.size())) {
            slot = -1;
            return;
        }
        T* last = items_.back();
        items_[static_cast<size_t>(slot)] = last;
        slotOf(*last) = slot;
        items_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

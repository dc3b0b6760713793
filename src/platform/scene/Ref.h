#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Every scene object and component owns a slot in one handle table. A Ref names the slot and
// the generation it had, so a Ref to something destroyed reads as gone instead of dangling
// (a routine, a delayed call or a button can outlive its object).
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&);            // a copy is a new thing with its own slot
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

    // The live object in a slot, or null when the generation no longer matches. Inline: every
    // Ref read comes through here, many times a frame.
    static Tracked* lookup(uint32_t index, uint32_t generation) {
        if (index >= slotCount_) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }

    struct Slot {
        Tracked* ptr = nullptr;
        uint32_t generation = 0;
    };

private:
    // The table's storage as it stands (it lives in Ref.cpp; these follow it as it grows).
    static inline const Slot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;
    uint32_t index_;
    uint32_t generation_;
};

// Thrown when code reaches through a Ref whose object is gone or was never set; the frame loop
// catches it, logs the callback it came from and carries on.
class MissingReference : public std::runtime_error {
public:
    MissingReference() : std::runtime_error("missing reference: the object was destroyed or never set") {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            const Tracked* t = p;
            index_ = t->handleIndex();
            generation_ = t->handleGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Tracked::lookup(index_, generation_));
    }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) throw MissingReference();
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { index_ = generation_ = 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 = never set
};

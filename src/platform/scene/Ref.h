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
    // Inline: a block of the street makes and frees some hundreds of these at once.
    Tracked() { takeSlot(); }
    Tracked(const Tracked&) : Tracked() {}  // a copy is a new thing with its own slot
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() {
        if (index_ != kNoSlot) giveSlot();  // none while kept aside (KeptCopies)
    }

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

    // The live object in a slot, or null when the generation no longer matches. Inline: every
    // Ref read comes through here, many times a frame.
    static Tracked* lookup(uint32_t index, uint32_t generation) {
        if (index >= table_.count) return nullptr;
        const Slot& s = table_.slots[index];
        return s.generation == generation ? s.ptr : nullptr;
    }

    struct Slot {
        Tracked* ptr = nullptr;
        uint32_t generation = 0;
    };

private:
    friend class KeptCopies;
    static constexpr uint32_t kNoSlot = 0xffffffffu;
    void takeSlot() {
        index_ = table_.freeCount ? table_.free[--table_.freeCount] : newSlot();
        Slot& s = table_.slots[index_];
        s.ptr = this;
        generation_ = ++s.generation;
        if (generation_ == 0) generation_ = ++s.generation;  // 0 means "never set" in a Ref
    }
    void giveSlot() {
        Slot& s = table_.slots[index_];
        s.ptr = nullptr;
        ++s.generation;
        // The slot freed last is the next one handed out.
        if (table_.freeCount == table_.freeCapacity) growFreeList();
        table_.free[table_.freeCount++] = index_;
    }
    // A kept copy (KeptCopies) gives its slot back where a destroyed object would and takes a
    // new one where a new copy would: the same slots in the same order as a free and a fresh
    // copy, and every Ref to its last use reads as gone.
    void leaveSlot() {
        giveSlot();
        index_ = kNoSlot;
    }
    void enterSlot() { takeSlot(); }
    // The handle table: plain storage, zero before any constructor runs and never taken down, so objects freed after the end of main (the template store's) still find it.
    struct Table {
        Slot* slots;
        size_t count;
        size_t capacity;
        uint32_t* free;  // freed slots, the last freed at the end
        size_t freeCount;
        size_t freeCapacity;
    };
    static constinit inline Table table_{};
    static uint32_t newSlot();
    static void growFreeList();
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
    // The same handle without its type: reaches the object (as Tracked) where T is only declared.
    Ref<Tracked> untyped() const {
        Ref<Tracked> r;
        r.index_ = index_;
        r.generation_ = generation_;
        return r;
    }

private:
    template <class>
    friend class Ref;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 = never set
};

// Generation-checked weak handles. Every GameObject and Component is an Object with a slot in
// one table; a Ref<T> remembers (slot, generation) and reads null once its target is destroyed,
// even if the slot was reused since. Refs never keep anything alive.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace snap {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const;

    // Resolves a (slot, generation) pair; null when the object is gone.
    static Object* resolve(uint32_t slot, uint32_t generation);

  private:
    uint32_t slot_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->handleSlot();
            generation_ = target->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::resolve(slot_, generation_));
    }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref<T> used after its target was destroyed: test the Ref before using it");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { generation_ = 0; }

  private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace snap

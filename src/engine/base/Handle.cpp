/*
 * Gives each Object a slot in one shared table and moves that slot's generation on at destruction,
 * so resolve can tell the current object from an earlier tenant.
 */
#include "engine/base/Handle.h"

namespace snap {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};

HandleTable& table() {
    // Built on first use, so an Object constructed during static initialization still finds a
    // table.
    static HandleTable t;
    return t;
}

}  // namespace

Object::Object() {
    HandleTable& t = table();
    if (!t.freeSlots.empty()) {
        // A reused slot keeps its advanced generation, so pairs held for the old tenant no longer
        // match.
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot_].object = this;
}

Object::~Object() {
    HandleTable& t = table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    // Skip 0 on wrap-around: generation 0 is the empty Ref.
    if (++s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(slot_);
}

uint32_t Object::handleGeneration() const {
    return table().slots[slot_].generation;
}

Object* Object::resolve(uint32_t slot, uint32_t generation) {
    HandleTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace snap

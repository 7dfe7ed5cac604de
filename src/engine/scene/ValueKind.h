// The field kind of a plain value, read whole by FieldTraits<T>::parse and written back by
// FieldTraits<T>::dump. Include it only in the .cpp that defines FieldTraits<T>::kind():
//
//   const FieldKind& FieldTraits<LayerMask>::kind() { return valueKind<LayerMask>(); }
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/Reflect.h"

namespace snap {

template <class T>
class ValueKind final : public FieldKind {
  public:
    Setter compile(const Json& j, LoadContext& ctx) const override {
        return [value = FieldTraits<T>::parse(j, ctx)](void* member, const InstantiateContext&) {
            *static_cast<T*>(member) = value;
        };
    }
    Json dump(const void* member) const override {
        return FieldTraits<T>::dump(*static_cast<const T*>(member));
    }
};

// The one instance of T's kind, shared by every field of type T.
template <class T>
const FieldKind& valueKind() {
    static const ValueKind<T> k;
    return k;
}

}  // namespace snap

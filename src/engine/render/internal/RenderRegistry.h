// Which drawable components are live: each registers itself in OnEnable and leaves in OnDisable
// (and at destruction), so the renderer walks short lists instead of every component of every
// scene. Registration order is enable order, which Camera::main() relies on.
// Not here: any drawing.
#pragma once

#include <algorithm>
#include <vector>

namespace snap {

template <class T>
class RenderRegistry {
  public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void add(T* item) {
        auto& l = items();
        if (std::find(l.begin(), l.end(), item) == l.end()) l.push_back(item);
    }
    static void remove(T* item) {
        auto& l = items();
        l.erase(std::remove(l.begin(), l.end(), item), l.end());
    }
};

}  // namespace snap

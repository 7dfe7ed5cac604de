/*
 * Numbers images from 1 upwards; the atomic counter keeps ids distinct across threads.
 */
#include "engine/render/UiDrawList.h"

#include <atomic>

namespace snap {

uint64_t Image::nextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace snap

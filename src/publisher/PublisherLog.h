// Every call the game makes into the publisher layer, and what came back, in order: the
// state dump's "publisher" section and the tests read it. A long session keeps the latest
// kKeep entries only, so the log does not grow level after level.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Reflect.h"

namespace snap {

class PublisherLog {
  public:
    static constexpr size_t kKeep = 512;

    void record(double time, std::string call, Json detail = Json::object());
    const Json& entries() const { return entries_; }
    // The calls named so, in order.
    std::vector<Json> named(const std::string& call) const;
    void clear() { entries_ = Json::array(); }

  private:
    Json entries_ = Json::array();
};

}  // namespace snap

// Delayed actions of the publisher's local services, on unscaled time: advertisements load
// and play while the game is paused or its time scale is 0.
#pragma once

#include <functional>
#include <vector>

namespace snap {

class PublisherTimers {
  public:
    void after(double seconds, std::function<void()> action) {
        pending_.push_back({now_ + seconds, std::move(action)});
    }
    // Runs every action that has come due; actions may add more.
    void advanceTo(double now);
    double now() const { return now_; }
    bool idle() const { return pending_.empty(); }

  private:
    struct Entry {
        double due;
        std::function<void()> action;
    };
    double now_ = 0;
    std::vector<Entry> pending_;
};

}  // namespace snap

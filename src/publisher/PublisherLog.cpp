/*
 * Stamps calls with a time and a name, appends them to a JSON array, and filters them back by
 * name.
 */
#include "publisher/PublisherLog.h"

#include <cstddef>

namespace snap {

void PublisherLog::record(double time, std::string call, Json detail) {
    detail["t"] = time;
    detail["call"] = std::move(call);
    entries_.push_back(std::move(detail));
    // With kKeep at 512 the limit is 640: the 641st entry trims the array to the newest 512.
    if (entries_.size() > kKeep + kKeep / 4)  // drop the oldest in batches, not one by one
        entries_.erase(entries_.begin(),
                       entries_.begin() + static_cast<std::ptrdiff_t>(entries_.size() - kKeep));
}

std::vector<Json> PublisherLog::named(const std::string& call) const {
    std::vector<Json> out;
    for (auto& e : entries_)
        if (e["call"] == call) out.push_back(e);
    return out;
}

}  // namespace snap

#include "publisher/PublisherLog.h"

namespace snap {

void PublisherLog::record(double time, std::string call, Json detail) {
    detail["t"] = time;
    detail["call"] = std::move(call);
    entries_.push_back(std::move(detail));
}

std::vector<Json> PublisherLog::named(const std::string& call) const {
    std::vector<Json> out;
    for (auto& e : entries_)
        if (e["call"] == call) out.push_back(e);
    return out;
}

}  // namespace snap

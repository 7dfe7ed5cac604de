/*
 * Reads a JSON object of keys once, at construction, and answers lookups from the resulting map as
 * text.
 */
#include "publisher/RemoteConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace snap {

RemoteConfig::RemoteConfig(const std::filesystem::path& file, double readyAfter) : readyAt_(readyAfter) {
    std::ifstream in(file);
    if (!in) return;  // no file: the configuration never becomes ready
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::runtime_error("expected an object of keys");
        // Strings are stored without their quotes, other values as JSON text: 3 becomes "3" and
        // true becomes "true".
        for (auto& [k, v] : j.items()) values_[k] = v.is_string() ? v.get<std::string>() : v.dump();
        // Set last, so a file that fails to parse never counts as ready.
        available_ = true;
    } catch (const std::exception& e) {
        log::warning(file.string() + ": remote configuration ignored: " + e.what());
    }
}

std::string RemoteConfig::GetValue(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? "" : it->second;
}

}  // namespace snap

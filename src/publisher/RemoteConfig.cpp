/*
 * Reads the key file once, at construction, and answers later lookups from memory. The available
 * flag is set after the last key is stored, so a missing file or a DataError leaves the
 * configuration never ready.
 */
#include "publisher/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/JsonFile.h"

namespace snap {

RemoteConfig::RemoteConfig(const std::filesystem::path& file, double readyAfter) : readyAt_(readyAfter) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // no file: the configuration never becomes ready
    try {
        Json j = readJsonFile(file, file.string());
        if (!j.is_object()) throw DataError(file.string(), "", "expected an object of keys");
        // Strings are unwrapped because dump() would keep their quotes: "a" is stored as a, 5 as
        // 5.
        for (auto& [k, v] : j.items()) values_[k] = v.is_string() ? v.get<std::string>() : v.dump();
        available_ = true;
    } catch (const DataError& e) {
        log::warning(std::string(e.what()) + ": remote configuration ignored");
    }
}

std::string RemoteConfig::GetValue(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? "" : it->second;
}

}  // namespace snap

// The analytics platform's remote configuration, as the desktop build has it: the keys of
// remote_config.json in the data folder, ready a short while after launch. No file: never
// ready. Read directly by the save store, not through the facade.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace snap {

class RemoteConfig {
  public:
    // readyAfter: seconds (publisher clock) until IsReady() answers true.
    RemoteConfig(const std::filesystem::path& file, double readyAfter);
    bool IsReady(double now) const { return available_ && now + 1e-9 >= readyAt_; }
    // The value as text; "" when absent. Numbers and booleans come as their JSON text.
    std::string GetValue(const std::string& key) const;
    bool available() const { return available_; }

  private:
    bool available_ = false;
    double readyAt_ = 0;
    std::map<std::string, std::string> values_;
};

}  // namespace snap

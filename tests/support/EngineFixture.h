// A small world for scene tests: an Engine with an empty scene, stepped at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap::test {

inline EngineConfig testConfig(std::filesystem::path content = {}) {
    EngineConfig c;
    c.contentDir = std::move(content);
    c.seed = 1234;
    c.headless = true;
    return c;
}

class EngineTest : public ::testing::Test {
  protected:
    Engine engine{testConfig()};
    Scene& scene() { return engine.scene(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

// Sets an environment variable while it lives, and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* before = std::getenv(name);
        had_ = before != nullptr;
        if (had_) before_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, before_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::string before_;
    bool had_ = false;
};

// A temporary folder removed when the test ends. Named by process and by a count within it:
// tests run as parallel processes, and the sanitizer build's allocator hands every process the
// same addresses.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static std::atomic<int> made{0};
        path = std::filesystem::temp_directory_path() /
               ("snapline-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace snap::test

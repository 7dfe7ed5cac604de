// What the fuzz targets share: a scratch folder of each process's own, files written whole, and
// a log kept quiet while the fuzzer runs (SNAPLINE_FUZZ_LOG=1 shows it, for replaying a crash).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace snap::fuzz {

// A fresh folder named after the target and the process, removed when the process ends normally
// (after a crash it stays, beside the input that caused it); in memory when the system has
// /dev/shm, since the store target writes a file for every input.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& target) {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        path_ = base / ("snapline-fuzz-" + target + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// One per process, made on first use.
inline const std::filesystem::path& scratchDir(const std::string& target) {
    static const ScratchDir dir(target);
    return dir.path();
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void quietLog() {
    if (const char* show = std::getenv("SNAPLINE_FUZZ_LOG"); show && std::string_view(show) == "1") return;
    log::setSink([](log::Level, std::string_view) {});
}

}  // namespace snap::fuzz

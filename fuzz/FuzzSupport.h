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

// A fresh folder named after the target and the process; in memory when the system has /dev/shm,
// since the store target writes a file for every input.
inline std::filesystem::path scratchDir(const std::string& target) {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::filesystem::path dir = base / ("snapline-fuzz-" + target + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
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

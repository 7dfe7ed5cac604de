/*
 * Turns a block of RGBA8 pixels into a PNG on disk, and passes a capture request on to the running
 * renderer. writePng checks its input and the destination, encodes into a string, then writes that
 * string out in one go; a failure at one of these steps is logged with the file name and returned
 * as false. flipRows works on raw pixels alone and touches no file.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

namespace snap {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Extra bytes past need are accepted and ignored. A 2x2 picture needs 2 * 2 * 4 = 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < need) {
        log::error("screenshot " + file.string() + ": no picture to write (" + std::to_string(width) + "x" +
                   std::to_string(height) + ")");
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        log::error("screenshot " + file.string() + ": cannot write the PNG file: a folder is in its place");
        return false;
    }
    // create_directories also returns false when the folder already exists, so only a set ec
    // counts as failure.
    if (file.has_parent_path() && !std::filesystem::create_directories(file.parent_path(), ec) && ec) {
        log::error("screenshot " + file.string() + ": cannot create its folder: " + ec.message());
        return false;
    }
    // Encoded in memory first, so that a short write (a full disk) is noticed too.
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        log::error("screenshot " + file.string() + ": cannot encode the PNG file");
        return false;
    }
    // Cleared so that an old error code is not reported as this one; if it stays 0, the message
    // falls back to "write failed".
    errno = 0;
    std::ofstream out(file, std::ios::binary);
    if (out) out.write(png.data(), static_cast<std::streamsize>(png.size())).flush();
    if (!out) {
        log::error("screenshot " + file.string() +
                   ": cannot write the PNG file: " + (errno ? std::strerror(errno) : "write failed"));
        return false;
    }
    return true;
}

void flipRows(std::vector<uint8_t>& pixels, int width, int height, int channels) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // Stops at the middle: with height 5, rows 0 and 4, then 1 and 3 change places, and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        auto top = pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y));
        auto bottom = pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y));
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
}

bool saveScreenshot(const std::filesystem::path& file) {
    Renderer* r = Engine::exists() ? Engine::current().service<Renderer>() : nullptr;
    if (!r) {
        log::error("screenshot " + file.string() +
                   ": no renderer is running (headless without --screenshot?)");
        return false;
    }
    return r->saveScreenshot(file);
}

}  // namespace snap

/*
 * Writes RGBA8 pictures to disk as PNG files. A capture enters at saveScreenshot, which finds the
 * current engine's renderer and passes it the path; writePng and flipRows touch only the buffers
 * given to them and need neither engine nor GL.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

namespace snap {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Both sides must be positive before need means anything, since a negative int cast to size_t
    // wraps. A 2x2 picture needs 16 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < need) {
        log::error("screenshot " + file.string() + ": no picture to write (" + std::to_string(width) + "x" +
                   std::to_string(height) + ")");
        return false;
    }
    // With an error code create_directories does not throw; a folder that could not be made shows
    // up as a failed write below.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::error("screenshot " + file.string() +
                   ": could not write the PNG file (folder missing or read-only?)");
        return false;
    }
    return true;
}

// Swaps row pairs from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row 2
// stays. pixels must hold width * height * channels bytes.
void flipRows(std::vector<uint8_t>& pixels, int width, int height, int channels) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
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

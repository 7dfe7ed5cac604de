// Pictures of what is shown, as PNG files (stb_image_write), for --screenshot and the
// developer capture key. Rows are written top row first. Not here: reading the GL picture
// (Renderer::readPixels).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace snap {

// Writes RGBA8 pixels, top row first; creates missing folders. false (and a logged message
// naming the file) when it cannot.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);
// Reverses row order in place (GL reads bottom row first).
void flipRows(std::vector<uint8_t>& pixels, int width, int height, int channels = 4);
// Captures the current engine's last rendered picture; false when no renderer is running.
bool saveScreenshot(const std::filesystem::path& file);

}  // namespace snap

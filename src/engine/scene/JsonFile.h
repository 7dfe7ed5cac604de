// The one way the game reads a JSON file it did not write itself: designer data, scripts,
// publisher settings, remote configuration. Every such file is held to the same limits before
// any value is built from it: a regular file (not a folder), valid UTF-8, numbers a double can
// hold, and nesting no deeper than kMaxJsonDepth (deeper input would blow the stack of the
// code that walks it, nlohmann's own destructor among them).
//
// Each refusal is a DataError naming the file, the JSON path of the offending value
// ("/objects/3/position/0") and what was expected. Whether that stops the game is the caller's
// choice: designer data and scripts refuse to start, outside files are reported and ignored.
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Reflect.h"

namespace snap {

// Objects and lists nested inside one another, counting the outermost value as 1.
inline constexpr int kMaxJsonDepth = 256;

// Reads and parses `file`; messages name it as `nameForMessages`.
Json readJsonFile(const std::filesystem::path& file, const std::string& nameForMessages);
// Parses text that came from `nameForMessages` by the same rules.
Json parseJsonText(const std::string& text, const std::string& nameForMessages);

}  // namespace snap

// One line per message to stderr, with a level tag. Tests can capture what was logged.
// Not here: files; the publisher layer writes its own event log.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace snap::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view message);
inline void info(std::string_view m) {
    write(Level::Info, m);
}
inline void warning(std::string_view m) {
    write(Level::Warning, m);
}
inline void error(std::string_view m) {
    write(Level::Error, m);
}

// Replaces the sink (nullptr restores stderr); returns the previous one.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);
// Silences Info lines on stderr (headless runs print only warnings and errors unless asked).
void setVerbose(bool verbose);

}  // namespace snap::log

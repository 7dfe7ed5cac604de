/*
 * Hands each message to the installed sink or, without one, prints it to stderr.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace snap::log {
namespace {
Sink gSink;
bool gVerbose = true;
const char* tag(Level l) {
    return l == Level::Info ? "info" : l == Level::Warning ? "warning" : "error";
}
}  // namespace

void write(Level level, std::string_view message) {
    // Comes before the verbose test, so a sink receives Info messages even when they are silenced
    // on stderr.
    if (gSink) {
        gSink(level, message);
        return;
    }
    if (level == Level::Info && !gVerbose) return;
    std::fprintf(stderr, "snapline %s: %.*s\n", tag(level), static_cast<int>(message.size()), message.data());
}

Sink setSink(Sink sink) {
    Sink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void setVerbose(bool verbose) {
    gVerbose = verbose;
}

}  // namespace snap::log

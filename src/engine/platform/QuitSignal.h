// SIGTERM and SIGINT as a request to quit: the handler only records the signal, and the main
// loop, which reads it once a frame, saves and ends the run the ordinary way.
// Implements: POSIX sigaction handlers, and SDL told to install none of its own (SDL would turn
// the signals into a window quit event that a headless loop never reads).
// Not here: what the run does on the way out (App.cpp).
#pragma once

namespace snap {

// Installs the handlers; call before SDL is initialised. The first signal asks to quit; the
// handler then gives way to the default action, so a second one ends the process at once.
void installQuitSignals();
// The signal that asked to quit (SIGTERM or SIGINT), or 0.
int quitSignal();

}  // namespace snap

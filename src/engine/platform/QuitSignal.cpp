/*
 * The handler stores the signal's number in one flag that quitSignal() reads, so that single write
 * is all that runs in signal context.
 */
#include "engine/platform/QuitSignal.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace snap {
namespace {

// A handler may portably write only such a type.
volatile std::sig_atomic_t gSignal = 0;

void onQuitSignal(int signal) {
    gSignal = signal;
}

}  // namespace

void installQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int quitSignal() {
    return gSignal;
}

}  // namespace snap

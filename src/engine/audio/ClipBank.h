// Clips by name: every recipe registered with the synthesiser (synth::addRecipe), rendered once
// on first use and shared, under "sounds/<name>"; designer data names them, or a WAV file in the
// content folder, wherever a clip is read (the clip asset loader is registered here).
// Not here: the recipes themselves (the game registers its own), playback (Audio.h).
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace snap {

// The clip of a registered recipe, made once on first use and shared. Accepts "coin" or
// "sounds/coin"; null for a name it does not know.
std::shared_ptr<const AudioClip> findClip(std::string_view name);
// Synthesises every registered clip now (the Audio service calls this at start so no sound
// hitches mid-level).
void preloadClips();

}  // namespace snap

// Clips by name: every recipe registered with the synthesiser (synth::addRecipe), rendered once
// when its samples are first read (or prepared) and shared, under "sounds/<name>"; designer data names them,
// or a WAV file in the content folder, wherever a clip is read (the clip asset loader is registered here).
// Not here: the recipes themselves (the game registers its own), playback (Audio.h).
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace snap {

// The clip of a registered recipe, shared; its samples are synthesised when first read.
// Accepts "coin" or "sounds/coin"; null for a name it does not know.
std::shared_ptr<const AudioClip> findClip(std::string_view name);
// Synthesises every registered clip now.
void preloadClips();
// Synthesises one registered clip that has no samples yet; true once every one has them (the
// Audio service calls this once a frame, so no sound hitches mid-level and none delays the
// first frame).
bool prepareNextClip();

}  // namespace snap

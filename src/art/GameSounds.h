// The game's sounds, each a synthesiser recipe: shot, hit, coin, whoosh, kick, magic, fanfare,
// unlock, click, dollar, dead. They register themselves with the synthesiser at start, so designer
// data names them as "sounds/<name>". docs/SOUND.md says what each one is meant to sound like.
#pragma once

#include <vector>

#include "engine/audio/Synth.h"

namespace snap::art {

const std::vector<synth::Recipe>& gameRecipes();

}  // namespace snap::art

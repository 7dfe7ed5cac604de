// The start-up check that a content set is one the game can play: the game scene the loader
// hands over to is listed and compiles, with the level catalogue and the player record it uses
// (data assets check their own shape as they load: Level_Arry::check, PlayerSo::check), and the
// course this start plays first compiles. A content set that fails is refused before the first
// frame, so a broken update never reaches the save store. The catalogue's other courses only
// have to exist now: each compiles when it is first played, and a broken one is reported then.
#pragma once

namespace snap {

class Engine;

// Build index of the game scene: the loader loads it and every restart reloads it.
inline constexpr int kGameSceneIndex = 1;

// Throws DataError naming the file and the JSON path of the first problem.
void checkPlayableContent(Engine& engine);

}  // namespace snap

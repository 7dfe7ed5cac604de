// The game's own art, drawn in code with the engine's icon painter: icons (coin, dollar, key, gun,
// ball, rope, chest, gear, bag, list, gift, hand, arrow, lock, tick, play, star, gem, crown, and
// the bosses: skull, skull_horned, skull_crowned, skull_pirate, skull_helmet, skull_flaming) and
// interface sprites (rounded buttons with a darker lower edge, a panel, a circle, a bar background
// and fill, a plain square, a dimming sheet with a round hole, sun rays). They register themselves
// with the icon table at start as "icons/<name>" and "ui/<name>". Interface sprites are light grey
// so an image's colour tints them; icons carry their own colours.
#pragma once

// The pop-up texts of play (headshot, knock-out, multi-kill): a text jumps in at a random x,
// spins with a punch, rises, bounces to full size, holds, and shrinks away.
#pragma once

namespace snap {

class Random;
class Transform;

struct PopUpStyle {
    int minX = -100, maxX = 100;               // integer x drawn from [minX, maxX)
    float startY = 222, endY = 600, rise = 1;  // local y at the start and end, seconds to rise
    float spin = 270, spinTime = 0.8f;         // punch about z to an angle in [-spin, spin]
    float grow = 0.5f, hold = 0.4f, shrink = 0.3f;
};

// Starts the pop-up on a text's transform; any tween it had is cancelled first.
void popUp(Transform& t, const PopUpStyle& style, Random& random);

}  // namespace snap

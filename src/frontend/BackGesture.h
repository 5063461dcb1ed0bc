#pragma once

namespace bl {

class World;

// The browser's back gesture in a level: the pause a player's Escape gives, where Escape
// would pause now (the topmost button that takes Escape is a pause button the player could
// press); anywhere else, or already paused, a back does nothing to the game.
class BackGesture {
public:
    // Whether a back now would pause the level.
    static bool pauses(World& world);
    // Queues Escape, down and up, for the next frame when it would pause; true then.
    static bool press(World& world);
};

}  // namespace bl

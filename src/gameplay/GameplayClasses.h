#pragma once

namespace bl {

class Registry;

// The levels' classes: the level controller, the player's progress and the contact handlers.
void registerGameplayClasses(Registry& registry);

}  // namespace bl

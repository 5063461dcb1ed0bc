#pragma once

namespace bl {

class Registry;

// The shooter kit's classes: the on-foot player, the enemies and their controls.
void registerShooterClasses(Registry& registry);

}  // namespace bl

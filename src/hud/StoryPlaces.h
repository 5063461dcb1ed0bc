#pragma once

#include <vector>

#include "engine/Math.h"

namespace bl {

class Component;
class SceneObject;
class World;

// Where the story leads, as a player reads it off the screen: the route arrows on show and the
// places the level's story waits at. What the radar marks and what the autoplay drives to.
namespace StoryPlaces {

// The route arrows on show: an active object named "Arrows" under an active root (a level).
SceneObject* shownArrows(World& world);

// The shown story trigger nearest `near` on the ground: a trigger the police car's contact
// handler answers with a scene of the story ("cutscenejeep", "shootingperson"); not a coin, not
// a car door. `scratch` is the caller's list, refilled here, so the walk over every collider of
// the city allocates nothing on the frames it runs. nullptr when none is shown.
SceneObject* triggerNear(World& world, const Vec3& near, std::vector<Component*>& scratch);

}  // namespace StoryPlaces

}  // namespace bl

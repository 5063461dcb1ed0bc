/*
 * Finds the arrows on show and the nearest story trigger by walking the scene anew on each call
 * and keeping no state between calls.
 */
#include "hud/StoryPlaces.h"

#include <string>
#include <typeindex>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"

namespace bl::StoryPlaces {

namespace {

bool isStoryTag(const std::string& tag) {
    // The car-door triggers ("thirdperson") sit on every police car: not a place to drive to.
    return tag == "cutscenejeep" || tag == "shootingperson";
}

}  // namespace

SceneObject* shownArrows(World& world) {
    for (SceneObject* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        for (SceneObject* child : root->children())
            if (child->name() == "Arrows" && child->activeInHierarchy()) return child;
    }
    return nullptr;
}

SceneObject* triggerNear(World& world, const Vec3& near, std::vector<Component*>& scratch) {
    SceneObject* best = nullptr;
    float bestDistance = 0;
    world.findAll(typeid(Collider), scratch);
    for (Component* c : scratch) {
        SceneObject& o = c->object();
        // The cast relies on the typeid query above filling the list with colliders.
        if (!isStoryTag(o.tag()) || !static_cast<Collider*>(c)->isTrigger ||
            !c->isActiveAndEnabled())
            continue;
        const float d = groundDistance(o.position(), near);
        // The first match is taken whatever its distance; after it only a strictly nearer one
        // wins, so a tie keeps the earlier collider.
        if (!best || d < bestDistance) {
            best = &o;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace bl::StoryPlaces

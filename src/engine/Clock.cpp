/*
 * Forwards the time calls of game code to the current world's clock, looking that world up afresh
 * on each call.
 */
#include "engine/Clock.h"

#include "engine/World.h"

namespace bl::Time {

double time() {
    return World::current().clock().gameTime;
}
double realtimeSinceStartup() {
    return World::current().clock().realTime;
}
double deltaTime() {
    return World::current().clock().deltaTime;
}
double timeScale() {
    return World::current().clock().timeScale;
}
void setTimeScale(double scale) {
    World::current().setTimeScale(scale);
}

}  // namespace bl::Time

/*
 * Pays out a coin checkpoint once: the first object tagged "Player" to enter adds 5 money, plays
 * the sound, shows two objects and has the trigger destroyed. Its start also puts the game's time
 * scale back to 1.
 */
#include "gameplay/NextTrigger.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "startup/PreferenceKeys.h"

namespace bl {

void NextTrigger::start() {
    Time::setTimeScale(1);
}

void NextTrigger::onTriggerEnter(SceneObject& other) {
    if (paid_ || other.tag() != "Player") return;
    // Set before the payment and the effects. A missing reference below costs only an error line,
    // and the trigger is still destroyed.
    paid_ = true;
    changeMoney(5);
    if (auto* target = Collect.get())
        target->play();
    else
        Log::error("NextTrigger on " + object().path() + ": Collect is not set");
    if (auto* target = Particle.get())
        target->setActive(true);
    else
        Log::error("NextTrigger on " + object().path() + ": Particle is not set");
    if (auto* target = Coins.get())
        target->setActive(true);
    else
        Log::error("NextTrigger on " + object().path() + ": Coins is not set");
    world().destroy(object());
}

void NextTrigger::registerClass(Registry& r) {
    r.addClass<NextTrigger>("NextTrigger")
        .field("Particle", &NextTrigger::Particle)
        .field("Coins", &NextTrigger::Coins)
        .field("Collect", &NextTrigger::Collect);
}

}  // namespace bl

/*
 * Counts play time, rams and shots while the level runs, then writes them to the completion
 * panel's lines once. update adds up the time, and lateUpdate takes the shot total and then looks
 * at the panel. As soon as the panel is active in the hierarchy, over_ is set and all three counts
 * stop.
 */
#include "gameplay/MissionTally.h"

#include <cmath>
#include <typeindex>

#include "cutscene/Timeline.h"
#include "engine/World.h"
#include "packages/shooter/ShooterPlayer.h"
#include "ui/Widgets.h"

namespace bl {

std::string MissionTally::clockText(double seconds) {
    // NaN and infinity become 0 because casting them to long is undefined; zero and negative times
    // also read "0:00". For 125.9 the cast gives 125, which splits into 2 and 5, hence "2:05".
    const long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    const long s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void MissionTally::countRam(World& world) {
    auto* tally = world.findFirst<MissionTally>();
    if (tally && !tally->over_) ++tally->rams;
}

int32_t MissionTally::countShotsHit() {
    int32_t hits = 0;
    world().findAll(std::type_index(typeid(ShooterPlayer)), found_);
    for (const Component* c : found_) hits += static_cast<const ShooterPlayer*>(c)->shotsHit();
    return hits;
}

void MissionTally::fillIn() {
    auto line = [](const Ref<Text>& ref, std::string text) {
        if (Text* t = ref.get()) t->setText(std::move(text));
    };
    line(timeLine, "Time " + clockText(playSeconds));
    line(ramsLine, "Rams " + std::to_string(rams));
    line(shotsLine, "Shots hit " + std::to_string(shotsHit));
}

void MissionTally::update() {
    if (over_) return;
    if (!Timeline::anyPlaying(world())) played_ += world().clock().deltaTime;
    playSeconds = static_cast<float>(played_);
}

void MissionTally::lateUpdate() {
    if (over_) return;
    // Taken before the panel check, so that the text includes hits from the closing frame.
    shotsHit = countShotsHit();
    // The panel shows in this frame's update or routines: its lines are written before it draws.
    if (const SceneObject* shown = panel.get(); shown && shown->activeInHierarchy()) {
        over_ = true;
        fillIn();
    }
}

void MissionTally::registerClass(Registry& r) {
    r.addClass<MissionTally>("MissionTally")
        .field("panel", &MissionTally::panel)
        .field("timeLine", &MissionTally::timeLine)
        .field("ramsLine", &MissionTally::ramsLine)
        .field("shotsLine", &MissionTally::shotsLine)
        .field("playSeconds", &MissionTally::playSeconds)
        .field("rams", &MissionTally::rams)
        .field("shotsHit", &MissionTally::shotsHit);
}

}  // namespace bl

/*
 * Plays a cutscene as a function of one clock, elapsed_. seek sets the clock and update moves it
 * on; both then call apply, which poses the camera and the moving objects, switches objects on or
 * off and writes the subtitle for that moment. Gestures are not pushed: an actor's clip is looked
 * up on request from the same clock. The second half checks the same tracks while they are still
 * blueprint data, and the sampling leans on what it enforces, above all keys in time order.
 */
#include "cutscene/Timeline.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <typeindex>

#include "engine/Clock.h"
#include "engine/PlainName.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "scene/SceneBlueprint.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// The index of the last key at or before `seconds`, or -1 before the first.
template <class Key>
std::ptrdiff_t keyAt(const std::vector<Key>& keys, double seconds) {
    // A binary search, so the keys must be sorted by time. With keys at 0, 2, 2 and 5 s, asking
    // for 2 s finds the 5 s key as the first later one and returns index 2, the second of the
    // twins. No keys at all gives -1.
    const auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                        [](double t, const Key& k) { return t < k.time; });
    return (after - keys.begin()) - 1;
}

// A target that is gone or a track without keys is skipped; sampleTrack must not be called with an
// empty list, as it reads the first key.
void applyMove(const MoveTrack& track, double seconds) {
    SceneObject* target = track.target.get();
    if (!target || track.keys.empty()) return;
    const Pose pose = sampleTrack(track, seconds);
    if (track.space == TrackSpace::World) {
        target->setPosition(pose.position);
        target->setRotation(pose.rotation);
    } else {
        target->setLocalPosition(pose.position);
        target->setLocalRotation(pose.rotation);
    }
}

}  // namespace

// Holds the first pose before the first key and the last pose from the last key on, and blends
// between neighbours otherwise. The keys' euler goes straight into slerp, so it is a quaternion by
// now, not three angles.
Pose sampleTrack(const MoveTrack& track, double seconds) {
    const std::vector<PoseKey>& keys = track.keys;
    const std::ptrdiff_t i = keyAt(keys, seconds);
    if (i < 0) return {keys.front().position, keys.front().euler};
    const auto at = static_cast<std::size_t>(i);
    if (at + 1 >= keys.size()) return {keys.back().position, keys.back().euler};
    const PoseKey& a = keys[at];
    const PoseKey& b = keys[at + 1];
    // Two keys at the same time are a cut: upper_bound has already passed both.
    float u = static_cast<float>((seconds - a.time) / (b.time - a.time));
    u = std::clamp(u, 0.0f, 1.0f);
    // Eases in and out with the ends unchanged: a quarter of the way in time, u = 0.25, becomes
    // 0.0625 * 2.5 = 0.156 of the way in space.
    if (track.easing == TrackEasing::Smooth) u = u * u * (3.0f - 2.0f * u);
    return {a.position + (b.position - a.position) * u,
            glm::normalize(glm::slerp(a.euler, b.euler, u))};
}

void Timeline::awake() {
    // The frame that shows the cutscene first draws its first moment, before the start step.
    seek(0);
}

void Timeline::onEnable() {
    // Every showing is a fresh play from the first frame of the cutscene.
    playing_ = true;
    seek(0);
}

// Only the playing flag drops: the clock stays, and objects keep the poses and active flags the
// cutscene last gave them.
void Timeline::onDisable() {
    playing_ = false;
}

// A timeline counts as playing past its last key too, since update has no end time; onDisable is
// what clears the flag. The list is kept per thread so that a search made every frame can reuse
// its storage.
bool Timeline::anyPlaying(const World& world) {
    thread_local std::vector<Component*> timelines;
    world.findAll(std::type_index(typeid(Timeline)), timelines);
    for (const Component* c : timelines)
        if (static_cast<const Timeline*>(c)->playing()) return true;
    return false;
}

// The first track on this actor decides, even when its first key is still to come. The second
// value is the time into the clip: a key at 2 s asked at 3.5 s gives 1.5.
Gesture Timeline::gestureOf(const SceneObject& actor) const {
    for (const GestureTrack& track : gestures) {
        if (track.target.get() != &actor) continue;
        const std::ptrdiff_t i = keyAt(track.keys, elapsed_);
        if (i < 0) return {};
        const GestureKey& key = track.keys[static_cast<std::size_t>(i)];
        return {key.animation, elapsed_ - key.time};
    }
    return {};
}

// The nearest timeline above the actor answers, even if it has no track for the actor; timelines
// further up are not asked, nor is one on the actor itself.
Gesture Timeline::gestureInCutscene(const SceneObject& actor) {
    for (const SceneObject* above = actor.parent(); above; above = above->parent())
        if (const auto* timeline = above->getComponent<Timeline>())
            return timeline->gestureOf(actor);
    return {};
}

void Timeline::update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime();
    apply();
}

// Going backwards works because apply derives poses from the absolute time. A negative time counts
// as 0.
void Timeline::seek(double seconds) {
    elapsed_ = std::max(0.0, seconds);
    shownLine_ = kNoLine;  // a seek writes the line again, whoever changed the text since
    apply();
}

// Before its first key a switch or the subtitle is left as it stands, so a jump back to such a
// moment would not undo it; check asks for a first key at 0 s in both.
void Timeline::apply() {
    applyMove(camera, elapsed_);
    for (const MoveTrack& move : moves) applyMove(move, elapsed_);
    for (const ActiveTrack& track : switches) {
        SceneObject* target = track.target.get();
        const std::ptrdiff_t i = keyAt(track.keys, elapsed_);
        if (!target || i < 0) continue;
        const bool active = track.keys[static_cast<std::size_t>(i)].active;
        // Only a change is written: showing an object wakes its components.
        if (target->activeSelf() != active) target->setActive(active);
    }
    if (Text* text = subtitle.target.get()) {
        const std::ptrdiff_t i = keyAt(subtitle.lines, elapsed_);
        // Each line is written once, when it comes due, so text set by others in between stays
        // until the next line or a seek.
        if (i >= 0 && static_cast<std::size_t>(i) != shownLine_) {
            shownLine_ = static_cast<std::size_t>(i);
            text->setText(subtitle.lines[shownLine_].text);
        }
    }
}

// ---- the data check ----

namespace {

// Null means the record does not set that field. The result points into the record and lives no
// longer than it.
const BlueprintValue* member(const BlueprintValue& record, std::string_view name) {
    for (const BlueprintMember& m : record.members)
        if (m.field->name == name) return &m.value;
    return nullptr;
}

// Climbs the parent indices until a negative one ends the chain. The owner is not inside itself,
// and the object must be a valid index, which is why checkTrack rejects negative ones first.
bool inside(const SceneBlueprint& scene, int32_t object, int32_t owner) {
    for (int32_t at = scene.objects()[static_cast<std::size_t>(object)].parent; at >= 0;
         at = scene.objects()[static_cast<std::size_t>(at)].parent)
        if (at == owner) return true;
    return false;
}

// Builds the place named in a fault, such as moves[1].keys[3].time.
std::string indexed(std::string_view name, std::size_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

// Checks one track: its target is an object below the timeline's, its keys (`keysName`) are
// there, start at 0 s when `fromZero`, go forward in time and set every field in `required`.
std::optional<Timeline::Fault> checkTrack(const BlueprintValue& track, const std::string& field,
                                          const char* keysName,
                                          std::initializer_list<const char*> required,
                                          bool fromZero, const SceneBlueprint& scene,
                                          int32_t owner) {
    const BlueprintValue* target = member(track, "target");
    const BlueprintValue* keys = member(track, keysName);
    if (!target && !keys) return std::nullopt;  // a track left out
    if (!target || target->object < 0)
        return Timeline::Fault{field + ".target", "a track needs the object it plays on"};
    if (!inside(scene, target->object, owner))
        return Timeline::Fault{field + ".target",
                               "a track plays only on objects inside its cutscene"};
    if (!keys || keys->entries.empty())
        return Timeline::Fault{field + "." + keysName, "a track needs at least one key"};
    float last = 0;
    for (std::size_t k = 0; k < keys->entries.size(); ++k) {
        const BlueprintValue& key = keys->entries[k];
        const std::string at = field + "." + indexed(keysName, k);
        // Callers must list "time" among the required fields, because the lines below read it
        // without a null test.
        for (const char* name : required)
            if (!member(key, name))
                return Timeline::Fault{at, std::string("a key needs its ") + name};
        const float time = member(key, "time")->real;
        if (time < 0) return Timeline::Fault{at + ".time", "a key's time is 0 s or later"};
        if (k == 0 && fromZero && time != 0)
            return Timeline::Fault{at + ".time",
                                   "the first key is at 0 s, so every play starts alike"};
        // Equal times pass, as they make a cut: 0, 2, 2, 5 is accepted, while 0, 3, 2 stops at the
        // third key.
        if (k > 0 && time < last)
            return Timeline::Fault{at + ".time", "keys follow one another in time"};
        last = time;
    }
    return std::nullopt;
}

// A gesture track: a track like the others, each key naming a clip by a plain name (a file of
// data/animations, never a path) or none.
std::optional<Timeline::Fault> checkGestures(const BlueprintValue& track, const std::string& field,
                                             const SceneBlueprint& scene, int32_t owner) {
    // No key at 0 s is asked for, since gestureOf answers with an empty gesture before the first
    // one. Once this passes, every key has its animation, so the loop below can read it directly.
    if (auto fault = checkTrack(track, field, "keys", {"time", "animation"}, false, scene, owner))
        return fault;
    // checkTrack lets a track with neither target nor keys through, which suits the single camera
    // and subtitle but not an entry of a list.
    if (!member(track, "target"))
        return Timeline::Fault{field + ".target", "a track needs the object it plays on"};
    const BlueprintValue* keys = member(track, "keys");
    for (std::size_t k = 0; keys && k < keys->entries.size(); ++k) {
        const std::string& clip = member(keys->entries[k], "animation")->text;
        if (!clip.empty() && !isPlainName(clip))
            return Timeline::Fault{field + "." + indexed("keys", k) + ".animation",
                                   "\"" + clip + "\" is not the plain name of a clip"};
    }
    return std::nullopt;
}

}  // namespace

// Reports the first fault in the order the fields are stored, or nothing. `owner` is the index of
// the object whose descendants the tracks may play on.
std::optional<Timeline::Fault> Timeline::check(const BlueprintComponent& timeline,
                                               const SceneBlueprint& scene, int32_t owner) {
    for (const BlueprintMember& m : timeline.fields) {
        const std::string& name = m.field->name;
        std::optional<Fault> fault;
        if (name == "camera") {
            fault = checkTrack(m.value, name, "keys", {"time", "position", "euler"}, false, scene,
                               owner);
        } else if (name == "subtitle") {
            fault = checkTrack(m.value, name, "lines", {"time", "text"}, true, scene, owner);
        } else if (name == "gestures") {
            // Testing the fault in the loop condition keeps a later good entry from overwriting
            // it.
            for (std::size_t i = 0; i < m.value.entries.size() && !fault; ++i)
                fault = checkGestures(m.value.entries[i], indexed(name, i), scene, owner);
        } else {
            // Whatever is not named above lands here, and anything but "moves" is checked as
            // switches, so a newly registered field needs a branch of its own.
            const bool move = name == "moves";
            for (std::size_t i = 0; i < m.value.entries.size() && !fault; ++i) {
                const BlueprintValue& track = m.value.entries[i];
                const std::string field = indexed(name, i);
                fault =
                    move ? checkTrack(track, field, "keys", {"time", "position", "euler"}, false,
                                      scene, owner)
                         : checkTrack(track, field, "keys", {"time", "active"}, true, scene, owner);
                if (!fault && !member(track, "target"))
                    fault = Fault{field + ".target", "a track needs the object it plays on"};
            }
        }
        if (fault) return fault;
    }
    return std::nullopt;
}

// These names are also the strings that check and its helpers compare with, so a rename has to be
// made in both places.
void Timeline::registerClass(Registry& r) {
    r.addEnum<TrackSpace>("TrackSpace",
                          {{"Local", TrackSpace::Local}, {"World", TrackSpace::World}});
    r.addEnum<TrackEasing>("TrackEasing",
                           {{"Linear", TrackEasing::Linear}, {"Smooth", TrackEasing::Smooth}});
    r.addRecord<PoseKey>("PoseKey")
        .field("time", &PoseKey::time)
        .field("position", &PoseKey::position)
        .field("euler", &PoseKey::euler);
    r.addRecord<MoveTrack>("MoveTrack")
        .field("target", &MoveTrack::target)
        .field("space", &MoveTrack::space)
        .field("easing", &MoveTrack::easing)
        .field("keys", &MoveTrack::keys);
    r.addRecord<ActiveKey>("ActiveKey")
        .field("time", &ActiveKey::time)
        .field("active", &ActiveKey::active);
    r.addRecord<ActiveTrack>("ActiveTrack")
        .field("target", &ActiveTrack::target)
        .field("keys", &ActiveTrack::keys);
    r.addRecord<SubtitleLine>("SubtitleLine")
        .field("time", &SubtitleLine::time)
        .field("text", &SubtitleLine::text);
    r.addRecord<SubtitleTrack>("SubtitleTrack")
        .field("target", &SubtitleTrack::target)
        .field("lines", &SubtitleTrack::lines);
    r.addRecord<GestureKey>("GestureKey")
        .field("time", &GestureKey::time)
        .field("animation", &GestureKey::animation);
    r.addRecord<GestureTrack>("GestureTrack")
        .field("target", &GestureTrack::target)
        .field("keys", &GestureTrack::keys);
    r.addClass<Timeline>("Timeline")
        .field("camera", &Timeline::camera)
        .field("moves", &Timeline::moves)
        .field("switches", &Timeline::switches)
        .field("subtitle", &Timeline::subtitle)
        .field("gestures", &Timeline::gestures);
}

}  // namespace bl

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"

namespace bl {

class Text;
class World;
struct BlueprintComponent;
class SceneBlueprint;

// Where a move track's positions and orientations are: relative to the moved object's parent
// (as scene files store placements), or in the world.
enum class TrackSpace { Local, World };
// Between two keys: at a steady pace, or easing out of one key and into the next.
enum class TrackEasing { Linear, Smooth };

// One pose of a moved object, `time` seconds after the timeline began to play.
struct PoseKey {
    float time = 0;
    Vec3 position{0, 0, 0};
    Quat euler{1, 0, 0, 0};
};

// An object that moves through its keys; before the first key it holds the first pose, after
// the last the last one. Turns between two keys take the short way round.
struct MoveTrack {
    Ref<SceneObject> target;
    TrackSpace space = TrackSpace::Local;
    TrackEasing easing = TrackEasing::Linear;
    std::vector<PoseKey> keys;
};

struct ActiveKey {
    float time = 0;
    bool active = true;
};

// An object's own active flag: each key's value holds until the next key. The first key is at
// 0 s, so every play starts from the same state.
struct ActiveTrack {
    Ref<SceneObject> target;
    std::vector<ActiveKey> keys;
};

struct SubtitleLine {
    float time = 0;
    std::string text;
};

// The lines a Text shows, each from its time until the next line's; the first is at 0 s
// (empty text for a silent start).
struct SubtitleTrack {
    Ref<Text> target;
    std::vector<SubtitleLine> lines;
};

// From `time` on, an actor plays the clip `animation` of data/animations/ over what its body
// does of itself (standing, walking where the cutscene moves it): a word with the hands, a
// pointed arm, hands up. An empty name ends the gesture.
struct GestureKey {
    float time = 0;
    std::string animation;
};

// The gestures of one actor of the cutscene, each from its time until the next key's. Before
// the first key the actor makes none.
struct GestureTrack {
    Ref<SceneObject> target;
    std::vector<GestureKey> keys;
};

// What an actor is doing with its hands at one moment of a cutscene: the clip, and the seconds
// since it began. An empty name: nothing.
struct Gesture {
    std::string_view animation;
    double since = 0;
};

// Plays a cutscene: keyframed tracks over the objects of its own subtree, in game time from
// the moment its object becomes active in the hierarchy (a faster time scale plays it faster,
// a time scale of 0 holds it). Shown again after being hidden, it plays from the start. It
// never shows or hides its own object: the level script decides when a cutscene begins and
// ends, and a track past its last key holds that key.
class Timeline : public Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Puts every track at `seconds` after the start.
    void seek(double seconds);
    double elapsed() const { return elapsed_; }
    bool playing() const { return playing_; }
    // Whether a cutscene is on screen in `world`: some Timeline's object is shown.
    static bool anyPlaying(const World& world);
    // The gesture `actor` makes now in this cutscene.
    Gesture gestureOf(const SceneObject& actor) const;
    // The gesture `actor` makes now in the cutscene it belongs to (the nearest Timeline above
    // it); none outside a cutscene.
    static Gesture gestureInCutscene(const SceneObject& actor);

    static void registerClass(Registry& registry);

    // What is wrong with a Timeline as a scene file gives it (the component at `owner`, the
    // index of its object in `scene`): the field, "moves[1].keys[2].time", and the problem.
    struct Fault {
        std::string field;
        std::string problem;
    };
    static std::optional<Fault> check(const BlueprintComponent& timeline,
                                      const SceneBlueprint& scene, int32_t owner);

    MoveTrack camera;  // the cutscene's camera object, moved like any other track
    std::vector<MoveTrack> moves;
    std::vector<ActiveTrack> switches;
    SubtitleTrack subtitle;
    std::vector<GestureTrack> gestures;

private:
    void apply();

    double elapsed_ = 0;
    bool playing_ = false;
    // The subtitle line shown last, so that the text is written only when it changes.
    static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
    std::size_t shownLine_ = kNoLine;
};

// The pose of a track at `seconds`; the keys must not be empty.
struct Pose {
    Vec3 position;
    Quat rotation;
};
Pose sampleTrack(const MoveTrack& track, double seconds);

}  // namespace bl

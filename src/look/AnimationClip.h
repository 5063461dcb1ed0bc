#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace bl {

// How a figure stands at one moment: a turn for each joint a clip moves, about the joint's
// pivot and relative to its parent. A joint the pose leaves out keeps its rest turn.
struct FigurePose {
    struct Joint {
        std::string name;
        Quat turn{1, 0, 0, 0};
    };
    std::vector<Joint> joints;

    // The turn of `name`: identity for a joint the pose does not move.
    Quat turnOf(const std::string& name) const;
    // Sets (or adds) the turn of `name`.
    void set(const std::string& name, const Quat& turn);
    // Every joint of `layer` replaces this pose's own: an upper-body layer (aiming) over legs
    // that walk.
    void overlay(const FigurePose& layer);
    // Every joint of `layer` turns on top of this pose's own, scaled by `weight` (0..1): a
    // flinch that plays over whatever the body was doing.
    void add(const FigurePose& layer, float weight);
    // Joint by joint from `a` (weight 0) to `b` (weight 1); a joint in only one of them blends
    // with the rest turn. The weight is clamped to 0..1; NaN counts as 0.
    static FigurePose blend(const FigurePose& a, const FigurePose& b, float weight);
};

// An animation of data/animations/: keys of joint turns over time, looping or played once,
//   { "duration": 1.0, "loop": true, "speed": 1.6,
//     "tracks": { "legL": [[0, 25, 0, 0], [0.5, -25, 0, 0], [1, 25, 0, 0]] } }
// A key is [time, x, y, z]: seconds from the start and the joint's turn in degrees. "speed"
// (optional) is the ground speed in metres per second the clip's steps were made for.
struct AnimationClip {
    struct Key {
        float time = 0;
        Quat turn{1, 0, 0, 0};
    };
    struct Track {
        std::string joint;
        std::vector<Key> keys;  // by time, at least one
    };
    float duration = 1;
    bool loop = true;
    float speed = 0;
    std::vector<Track> tracks;

    // What a clip may be (a file past them is refused, in one line).
    static constexpr std::size_t kMaxTracks = 32;
    static constexpr std::size_t kMaxKeys = 64;
    static constexpr float kMaxDuration = 60;
    static constexpr float kMaxSpeed = 20;

    // The pose at `time` seconds: a looping clip wraps (before its start too), one played once
    // holds its first and last keys. A time that is not finite samples the start.
    FigurePose sample(double time) const;

    // The clip file of `name` under `dataDir`: <dataDir>/animations/<name>.json. Empty for a
    // name that is not a plain file stem.
    static std::filesystem::path pathOf(const std::filesystem::path& dataDir,
                                        const std::string& name);
    static bool read(const std::filesystem::path& file, AnimationClip& out, std::string& error);
    static bool parse(const std::string& text, const std::string& label, AnimationClip& out,
                      std::string& error);
};

}  // namespace bl

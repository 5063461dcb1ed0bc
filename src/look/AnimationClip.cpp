/*
 * Reads animation clips from JSON, samples them into poses and mixes those poses. Parsing turns
 * each key's degrees into a quaternion once, so sampling only has to find the two neighbouring
 * keys and interpolate. Sampling relies on what parsing enforces: each track has at least one key,
 * in order of time. Poses are matched joint by joint by name, and a joint that a pose lacks counts
 * as the identity turn.
 */
#include "look/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/PlainName.h"
#include "look/LookData.h"

namespace bl {

namespace {

using nlohmann::json;

// 64 << 10 is 65536 bytes, the limit that read hands to the file loader.
constexpr std::uintmax_t kMaxClipBytes = 64 << 10;

using lookdata::number;

// Returns an empty string on success, otherwise the reason, which parse completes with the label
// and joint. On failure the track may hold the keys read so far; parse drops it along with its
// unfinished clip.
std::string readTrack(const json& j, float duration, AnimationClip::Track& track) {
    if (!j.is_array() || j.empty()) return "needs a list of keys [time, x, y, z]";
    if (j.size() > AnimationClip::kMaxKeys)
        return "more than " + std::to_string(AnimationClip::kMaxKeys) + " keys";
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        const std::string at = "key " + std::to_string(i) + ": ";
        if (!k.is_array() || k.size() != 4) return at + "must be [time, x, y, z]";
        double t = 0;
        // The duration is kept as a float: a last key at the duration as written is within.
        if (!number(k[0], 0, duration + 1e-5, t)) {
            std::ostringstream text;
            text << at << "the time must be within 0 to " << duration;
            return text.str();
        }
        // The binary search in sampleTrack needs the keys sorted by time.
        if (!track.keys.empty() && t <= track.keys.back().time)
            return at + "the times must rise from key to key";
        Vec3 euler(0);
        for (int a = 0; a < 3; ++a) {
            double v = 0;
            if (!number(k[static_cast<std::size_t>(a) + 1], -360, 360, v))
                return at + "turns must be degrees within -360 to 360";
            euler[a] = static_cast<float>(v);
        }
        // Takes back the tolerance allowed above: with a duration of 1, a key at 1.000005 is
        // stored at 1, so no key lies past the end.
        track.keys.push_back({std::min(static_cast<float>(t), duration), quatFromEuler(euler)});
    }
    return "";
}

// The track must not be empty, since front and back are read at once. Times outside the keys hold
// the nearest end.
Quat sampleTrack(const AnimationClip::Track& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().turn;
    if (t >= keys.back().time) return keys.back().turn;
    // Finds the first key later than t. The two returns above ensure that it is neither the first
    // key nor the end of the list, so prev exists and span is above zero. With keys at 0 and 0.5,
    // t = 0.125 gives a fraction of 0.25.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t,
                         [](float time, const AnimationClip::Key& k) { return time < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    return glm::slerp(prev->turn, next->turn, (t - prev->time) / span);
}

}  // namespace

Quat FigurePose::turnOf(const std::string& name) const {
    for (const Joint& j : joints)
        if (j.name == name) return j.turn;
    return Quat(1, 0, 0, 0);
}

void FigurePose::set(const std::string& name, const Quat& turn) {
    for (Joint& j : joints)
        if (j.name == name) {
            j.turn = turn;
            return;
        }
    joints.push_back({name, turn});
}

void FigurePose::overlay(const FigurePose& layer) {
    for (const Joint& j : layer.joints) set(j.name, j.turn);
}

void FigurePose::add(const FigurePose& layer, float weight) {
    // NaN needs its own test because clamp would pass it through.
    const float w = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
    // The scaled turn is multiplied on the right, so it acts in the joint's already turned axes.
    // At weight 0.5 a layer turn of 40 degrees adds 20.
    for (const Joint& j : layer.joints)
        set(j.name, turnOf(j.name) * glm::slerp(Quat(1, 0, 0, 0), j.turn, w));
}

FigurePose FigurePose::blend(const FigurePose& a, const FigurePose& b, float weight) {
    const float w = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
    FigurePose out = a;
    // turnOf gives identity for a joint missing from b, so a joint only in a fades towards rest.
    for (Joint& j : out.joints) j.turn = glm::slerp(j.turn, b.turnOf(j.name), w);
    // The copy of a lacks the joints found only in b, so these are appended, coming from rest: at
    // weight 0.25, a turn of 40 degrees becomes 10.
    for (const Joint& j : b.joints) {
        bool inA = false;
        for (const Joint& k : a.joints) inA = inA || k.name == j.name;
        if (!inA) out.joints.push_back({j.name, glm::slerp(Quat(1, 0, 0, 0), j.turn, w)});
    }
    return out;
}

FigurePose AnimationClip::sample(double time) const {
    double t = std::isfinite(time) ? time : 0.0;
    if (loop && duration > 0) {
        // Wrapped as a double before narrowing to float, which keeps precision at large times.
        // fmod keeps the sign: with a duration of 2, time -0.5 stays -0.5 and becomes 1.5 below.
        t = std::fmod(t, static_cast<double>(duration));
        if (t < 0) t += duration;
    }
    FigurePose pose;
    pose.joints.reserve(tracks.size());
    for (const Track& track : tracks)
        pose.joints.push_back({track.joint, sampleTrack(track, static_cast<float>(t))});
    return pose;
}

std::filesystem::path AnimationClip::pathOf(const std::filesystem::path& dataDir,
                                            const std::string& name) {
    return lookdata::fileOf(dataDir, "animations", name);
}

// Fills a local clip and moves it to out at the end, so a refused text leaves out untouched. An
// empty tracks object is accepted and samples to an empty pose.
bool AnimationClip::parse(const std::string& text, const std::string& label, AnimationClip& out,
                          std::string& error) {
    json j;
    if (!lookdata::parse(text, label, j, error)) return false;
    if (!j.is_object() || !j.contains("tracks") || !j["tracks"].is_object()) {
        error = label + ": a clip is { \"duration\": s, \"loop\": b, \"tracks\": { ... } }";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (key != "duration" && key != "loop" && key != "speed" && key != "tracks") {
            error = label + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    AnimationClip clip;
    double v = 0;
    // Read before the tracks, whatever their order in the file, because readTrack bounds key times
    // by this duration. When absent, the default of 1 second applies.
    if (j.contains("duration")) {
        if (!number(j["duration"], 0.01, kMaxDuration, v)) {
            error = label + ": duration must be seconds within 0.01 to 60";
            return false;
        }
        clip.duration = static_cast<float>(v);
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            error = label + ": loop must be true or false";
            return false;
        }
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("speed")) {
        if (!number(j["speed"], 0, kMaxSpeed, v)) {
            error = label + ": speed must be metres per second within 0 to 20";
            return false;
        }
        clip.speed = static_cast<float>(v);
    }
    if (j["tracks"].size() > kMaxTracks) {
        error = label + ": more than " + std::to_string(kMaxTracks) + " tracks";
        return false;
    }
    for (const auto& [joint, keys] : j["tracks"].items()) {
        if (!isPlainName(joint)) {
            error = label + ": track \"" + joint + "\" is not a plain joint name";
            return false;
        }
        Track track{joint, {}};
        std::string why = readTrack(keys, clip.duration, track);
        if (!why.empty()) {
            error = label + ": track " + joint + ": " + why;
            return false;
        }
        clip.tracks.push_back(std::move(track));
    }
    out = std::move(clip);
    return true;
}

bool AnimationClip::read(const std::filesystem::path& file, AnimationClip& out,
                         std::string& error) {
    std::string text;
    // parse runs only once the text has been loaded; either step leaves its message in error.
    return lookdata::fileText(file, kMaxClipBytes, text, error) &&
           parse(text, file.string(), out, error);
}

}  // namespace bl

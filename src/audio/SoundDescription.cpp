/*
 * Turns the JSON text of one sound into a SoundDescription, checking every field on the way.
 * Reading goes top down: the sound's tempo and length come first, since each track needs them to
 * place its notes, then the tracks with their envelopes, filters, tones and patterns. Each JSON
 * object is wrapped in a reader that knows its path, so a bad field throws a fault naming its
 * place. The entry point catches that fault and turns it into a single error line, so reading ends
 * at the first one. Note names and the speed-to-pitch curve are worked out here too.
 */
#include "audio/SoundDescription.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "audio/NotePattern.h"

namespace bl {

namespace {

using Json = nlohmann::json;

constexpr double kMaxLength = 60.0;  // seconds: more would be a typing slip, not a sound
constexpr float kMaxFrequency = 20000.0f;
constexpr double kMaxNoteSeconds = 600.0;  // all the game's sounds together hold 140

// A fault found while reading: the field's place in the file and what is wrong with it.
struct Fault {
    std::string where;
    std::string what;
};

// Reads one JSON object of the description, knowing its place in the file, so every message
// names the field (`tracks[1].envelope.attack`).
class Fields {
public:
    // An empty `where` marks the root object, whose fields are then named without a leading dot.
    Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object())
            throw Fault{where_.empty() ? "the file" : where_, "must be an object"};
    }

    // Every key of the object must be one of `known`: a misspelt key is a fault, not a default.
    void only(std::initializer_list<const char*> known) const {
        // Keys are compared by their text, and a Json object iterates in key order, so of several
        // unknown keys the alphabetically first is reported.
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (std::none_of(known.begin(), known.end(),
                             [&](const char* k) { return it.key() == k; }))
                throw Fault{path(it.key()), "is not a field of a sound here"};
        }
    }

    bool has(const char* key) const { return object_.contains(key); }

    // Both bounds are allowed values. The fallback is returned unchecked, so a caller can pass one
    // outside the range to tell an absent field from a given one, as "bpm" does with 0. A key set
    // to null counts as present and is a fault.
    double number(const char* key, double fallback, double low, double high) const {
        if (!has(key)) return fallback;
        const Json& v = object_.at(key);
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low ||
            v.get<double>() > high)
            throw Fault{path(key),
                        "must be a number from " + shortNumber(low) + " to " + shortNumber(high)};
        return v.get<double>();
    }
    // The range is checked in double, before the value is narrowed to float.
    float real(const char* key, float fallback, double low, double high) const {
        return static_cast<float>(number(key, fallback, low, high));
    }

    bool flag(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        if (!object_.at(key).is_boolean()) throw Fault{path(key), "must be true or false"};
        return object_.at(key).get<bool>();
    }

    std::string text(const char* key, const std::string& fallback) const {
        if (!has(key)) return fallback;
        if (!object_.at(key).is_string()) throw Fault{path(key), "must be a text"};
        return object_.at(key).get<std::string>();
    }

    // A pitch: a number of Hz or a note name ("A4").
    float pitch(const char* key, float fallback) const {
        // The 1 to 20000 Hz range applies to numbers; a note name is bounded by the octaves that
        // noteFrequency accepts.
        if (!has(key)) return fallback;
        const Json& v = object_.at(key);
        if (v.is_string()) {
            auto hz = noteFrequency(v.get<std::string>());
            if (!hz) throw Fault{path(key), "\"" + v.get<std::string>() + "\" is not a note name"};
            return *hz;
        }
        return real(key, fallback, 1.0, kMaxFrequency);
    }

    // Call this and raw() only after has(): at() throws Json's own exception on a missing key, and
    // the reading step in parse() catches nothing but Fault.
    Fields object(const char* key) const { return Fields(object_.at(key), path(key)); }
    const Json& raw(const char* key) const { return object_.at(key); }
    std::string path(const std::string& key) const {
        return where_.empty() ? key : where_ + "." + key;
    }

private:
    // to_string writes six decimals: 0.1 becomes "0.100000" and is cut to "0.1"; 10 becomes
    // "10.000000", then "10.", then "10". The dot stops the trimming, so a whole number keeps its
    // own zeros.
    static std::string shortNumber(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    // Held by reference, so the parsed document must outlive every reader made on it; parse()
    // keeps the root alive throughout.
    const Json& object_;
    std::string where_;
};

Wave readWave(const Fields& f) {
    const std::string name = f.text("wave", "sine");
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    throw Fault{f.path("wave"), "\"" + name + "\" is none of sine, square, saw, triangle, noise"};
}

// Each fallback is the struct's own default, so an envelope that names one field leaves the others
// as they are in a track without an envelope.
Envelope readEnvelope(const Fields& f) {
    f.only({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = f.real("attack", e.attack, 0, 10);
    e.decay = f.real("decay", e.decay, 0, 10);
    e.sustain = f.real("sustain", e.sustain, 0, 1);
    e.release = f.real("release", e.release, 0, 10);
    return e;
}

// A filter object without a "type" is a lowpass, whereas a track with no filter object keeps
// FilterKind::None.
Filter readFilter(const Fields& f) {
    f.only({"type", "cutoff", "to", "q"});
    Filter filter;
    const std::string type = f.text("type", "lowpass");
    if (type == "lowpass") {
        filter.kind = FilterKind::Lowpass;
    } else if (type == "highpass") {
        filter.kind = FilterKind::Highpass;
    } else if (type == "bandpass") {
        filter.kind = FilterKind::Bandpass;
    } else {
        throw Fault{f.path("type"), "\"" + type + "\" is none of lowpass, highpass, bandpass"};
    }
    filter.cutoff = f.real("cutoff", filter.cutoff, 10, kMaxFrequency);
    // 0 means the cutoff stays still. It lies below the allowed range, so a file gets it by
    // leaving "to" out, not by writing 0.
    filter.to = f.has("to") ? f.real("to", 0, 10, kMaxFrequency) : 0.0f;
    filter.q = f.real("q", filter.q, 0.1, 20);
    return filter;
}

// The depth's unit depends on the caller, hence the limit passed in: up to 12 semitones for
// vibrato, up to 1 for tremolo.
Wobble readWobble(const Fields& f, double maxDepth) {
    f.only({"rate", "depth"});
    Wobble w;
    w.rate = f.real("rate", 0, 0, 100);
    w.depth = f.real("depth", 0, 0, maxDepth);
    return w;
}

Note readTone(const Fields& f, double soundLength) {
    f.only({"frequency", "to", "start", "length"});
    if (!f.has("frequency")) throw Fault{f.path("frequency"), "is missing"};
    Note n;
    n.frequency = f.pitch("frequency", 0);
    n.to = f.has("to") ? f.pitch("to", 0) : 0.0f;
    n.start = f.number("start", 0, 0, kMaxLength);
    // Without a length the tone lasts to the end of the sound: start 0.5 in a 2 s sound gives 1.5
    // s. A start past the end gives 0 rather than a negative length. A given length is not cut at
    // the sound's end.
    n.length = f.number("length", std::max(0.0, soundLength - n.start), 0, kMaxLength);
    return n;
}

void readPattern(const Fields& f, double bpm, double soundLength, std::vector<Note>& notes) {
    f.only({"steps", "division", "start", "gate", "hit", "bend", "repeat"});
    if (!f.has("steps")) throw Fault{f.path("steps"), "is missing"};
    if (bpm <= 0) throw Fault{f.path("steps"), "a pattern needs the sound's \"bpm\""};
    const double division = f.number("division", 2, 1, 16);
    // Seconds per step, with `division` steps to a beat: 120 bpm and division 2 give 60 / 120 / 2
    // = 0.25 s.
    const double step = 60.0 / bpm / division;
    const double start = f.number("start", 0, 0, kMaxLength);
    const double gate = f.number("gate", 1.0, 0.05, 1.0);
    const float hit = f.pitch("hit", 200.0f);
    const double bend = f.number("bend", 0, -48, 48);
    const bool repeat = f.flag("repeat", false);

    NotePattern pattern;
    std::string error;
    if (!NotePattern::parse(f.text("steps", ""), hit, pattern, error))
        throw Fault{f.path("steps"), error};
    // A pattern of no steps would make the cycle 0 s long, and a repeating one would then never
    // leave the loop below.
    if (pattern.steps == 0) throw Fault{f.path("steps"), "has no steps"};
    const double cycle = pattern.steps * step;
    // The small margin absorbs rounding in the summed offsets. With a 4 s sound and a 2 s cycle,
    // passes start at 0 and 2; an offset landing a hair under 4 must not start a third.
    for (double offset = start; offset < soundLength - 1e-9; offset += cycle) {
        for (const PatternNote& p : pattern.notes) {
            Note n;
            n.start = offset + p.step * step;
            if (n.start >= soundLength - 1e-9) continue;
            // The gate shortens how long a note is held, not the spacing: a two-step note at 0.25
            // s a step and gate 0.5 is held 0.25 s, and the next note still starts on its own
            // step.
            n.length = p.steps * step * gate;
            n.frequency = p.frequency;
            // The bend is in semitones, twelve to a doubling: 200 Hz with a bend of -12 ends at
            // 100 Hz. No bend leaves 0, which keeps the pitch.
            n.to = bend != 0 ? static_cast<float>(p.frequency * std::exp2(bend / 12.0)) : 0.0f;
            notes.push_back(n);
        }
        if (!repeat) break;
    }
}

Track readTrack(const Fields& f, double bpm, double soundLength) {
    f.only({"wave", "volume", "detune", "envelope", "filter", "vibrato", "tremolo", "glide",
            "tones", "pattern"});
    Track t;
    t.wave = readWave(f);
    t.volume = f.real("volume", 1.0, 0, 4);
    t.detune = f.real("detune", 0, -1200, 1200);
    if (f.has("envelope")) t.envelope = readEnvelope(f.object("envelope"));
    if (f.has("filter")) t.filter = readFilter(f.object("filter"));
    if (f.has("vibrato")) t.vibrato = readWobble(f.object("vibrato"), 12);
    if (f.has("tremolo")) t.tremolo = readWobble(f.object("tremolo"), 1);
    t.glide = f.real("glide", 0, 0, 10);
    if (f.has("tones")) {
        const Json& tones = f.raw("tones");
        if (!tones.is_array()) throw Fault{f.path("tones"), "must be an array of tones"};
        for (std::size_t i = 0; i < tones.size(); ++i)
            t.notes.push_back(readTone(Fields(tones[i], f.path("tones[" + std::to_string(i) + "]")),
                                       soundLength));
    }
    // A track may have both tones and a pattern; the pattern's notes are added to the tones.
    if (f.has("pattern")) readPattern(f.object("pattern"), bpm, soundLength, t.notes);
    // This also catches an empty "tones" array and a pattern whose notes all fall past the sound's
    // end.
    if (t.notes.empty()) throw Fault{f.path("tones"), "a track needs \"tones\" or a \"pattern\""};
    // Tones may stand in any order in the file and pattern notes come after them, so the merged
    // list is put in time order here. Notes with the same start have no guaranteed order among
    // themselves.
    std::sort(t.notes.begin(), t.notes.end(),
              [](const Note& a, const Note& b) { return a.start < b.start; });
    return t;
}

SoundDescription readSound(const Json& root) {
    Fields f(root, "");
    f.only({"length", "beats", "bpm", "loop", "volume", "speedPitch", "tracks"});
    SoundDescription d;
    // 0 stands for "no tempo given": a written value must be at least 20, so the checks for `bpm
    // <= 0` catch just the absent field.
    const double bpm = f.number("bpm", 0, 20, 400);
    if (f.has("beats")) {
        if (f.has("length")) throw Fault{"beats", "give either \"length\" or \"beats\", not both"};
        if (bpm <= 0) throw Fault{"beats", "needs the sound's \"bpm\""};
        // 8 beats at 120 bpm make 8 * 60 / 120 = 4 s. The limit on beats alone does not bound the
        // length, as 256 beats at 20 bpm would be 768 s, so the result is checked too.
        d.length = f.number("beats", 0, 0.25, 256) * 60.0 / bpm;
        if (d.length > kMaxLength) throw Fault{"beats", "makes the sound longer than 60 s"};
    } else {
        if (!f.has("length")) throw Fault{"length", "is missing (seconds, or \"beats\")"};
        d.length = f.number("length", 0, 0.001, kMaxLength);
    }
    d.loop = f.flag("loop", false);
    d.volume = f.real("volume", 1.0, 0, 4);
    if (f.has("speedPitch")) {
        Fields p = f.object("speedPitch");
        p.only({"idle", "top", "topSpeed"});
        SpeedPitch sp;
        sp.idle = p.real("idle", 1.0, 0.25, 4);
        // Without a "top" the pitch stays at `idle` at every speed.
        sp.top = p.real("top", sp.idle, 0.25, 4);
        // The lower bound above 0 matters: SpeedPitch::at divides by this value.
        sp.topSpeed = p.real("topSpeed", 30, 0.1, 1000);
        d.speedPitch = sp;
    }
    if (!f.has("tracks")) throw Fault{"tracks", "is missing"};
    const Json& tracks = f.raw("tracks");
    if (!tracks.is_array() || tracks.empty())
        throw Fault{"tracks", "must be an array of at least one track"};
    for (std::size_t i = 0; i < tracks.size(); ++i)
        d.tracks.push_back(
            readTrack(Fields(tracks[i], "tracks[" + std::to_string(i) + "]"), bpm, d.length));
    // Every sound is made before the first screen: a file that asks for hours of notes would
    // hold the game's start, so it is a fault like any other.
    double noteSeconds = 0;
    // A note counts for at most three sound lengths plus a second, with its track's release on
    // top: in a 2 s sound, a 60 s note adds 7 s and the release.
    for (const Track& t : d.tracks)
        for (const Note& n : t.notes)
            noteSeconds += std::min(n.length, 3 * d.length + 1) + t.envelope.release;
    if (noteSeconds > kMaxNoteSeconds)
        throw Fault{"tracks", "the notes add up to more than " +
                                  std::to_string(static_cast<int>(kMaxNoteSeconds)) +
                                  " s of sound: too long to make at start"};
    return d;
}

}  // namespace

float SpeedPitch::at(float speed) const {
    // The sign of the speed is dropped, so reversing sounds like driving forward. With idle 1, top
    // 2 and topSpeed 30, a speed of 15 gives 1.5, and 60 is held at 2.
    const float t = std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f);
    return idle + (top - idle) * t;
}

bool SoundDescription::parse(std::string_view text, const std::string& label, SoundDescription& out,
                             std::string& error) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // A syntax fault or a number too large for a double. The message carries the line and
        // column; drop its "[json.exception...]" tag.
        std::string what = e.what();
        const auto tag = what.find("] ");
        error = label + ": " + (tag == std::string::npos ? what : what.substr(tag + 2));
        return false;
    }
    try {
        // The assignment happens after the whole description has been read, so a fault leaves
        // `out` as it was.
        out = readSound(root);
    } catch (const Fault& fault) {
        error = label + ": " + fault.where + ": " + fault.what;
        return false;
    }
    return true;
}

std::optional<float> noteFrequency(std::string_view name) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // An accidental may cross the octave, since the digit is applied separately: "Cb4" has
    // semitone -1 and comes out as B3, "B#4" has 12 and comes out as C5.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // The octave digit must be the last character. The length test comes first, so "A#", which has
    // no digit, is refused before an index past its end is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
    const int octave = name[i] - '0';
    // Octaves count from C and A is 9 semitones above it: "C5" gives 12 + 0 - 9 = 3, which is
    // about 523.25 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::exp2(fromA4 / 12.0));
}

}  // namespace bl

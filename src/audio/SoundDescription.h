#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Linear attack, decay to the sustain level, held while the note sounds, linear release after.
struct Envelope {
    float attack = 0.005f;  // seconds
    float decay = 0.0f;     // seconds
    float sustain = 1.0f;   // level, 0..1
    float release = 0.01f;  // seconds, after the note's length
};

enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// A two-pole filter whose cutoff may glide from `cutoff` to `to` over each note.
struct Filter {
    FilterKind kind = FilterKind::None;
    float cutoff = 1000.0f;  // Hz
    float to = 0.0f;         // Hz; 0 keeps the cutoff still
    float q = 0.707f;
};

// A slow wobble of pitch (vibrato, in semitones) or of loudness (tremolo, 0..1).
struct Wobble {
    float rate = 0.0f;  // Hz; 0 is none
    float depth = 0.0f;
};

// One sounding note: when it starts, how long it is held, its pitch and where the pitch goes.
struct Note {
    double start = 0.0;      // seconds from the start of the sound
    double length = 0.0;     // seconds held, before the release
    float frequency = 0.0f;  // Hz
    float to = 0.0f;         // Hz at the end of the note; 0 keeps the pitch
};

// One instrument line of a sound: a waveform shaped by an envelope and a filter, playing its
// notes (one tone, or a pattern of notes on a beat).
struct Track {
    Wave wave = Wave::Sine;
    float volume = 1.0f;
    float detune = 0.0f;  // cents, for thickening a line with a second, slightly off track
    Envelope envelope;
    Filter filter;
    Wobble vibrato;
    Wobble tremolo;
    // A legato line keeps one running oscillator and glides between its notes over this many
    // seconds instead of starting each note anew (a siren's two tones).
    float glide = 0.0f;
    std::vector<Note> notes;
};

// How the engine hum's pitch follows the vehicle's speed: `idle` at rest, rising evenly to
// `top` at `topSpeed` and staying there beyond it.
struct SpeedPitch {
    float idle = 1.0f;
    float top = 1.0f;
    float topSpeed = 1.0f;  // metres per second
    float at(float speed) const;
};

// A sound as its file in data/sounds/ describes it.
struct SoundDescription {
    double length = 0.0;  // seconds; a loop repeats after exactly this long
    bool loop = false;
    float volume = 1.0f;
    std::vector<Track> tracks;
    std::optional<SpeedPitch> speedPitch;

    // Reads a description from its JSON text. On a fault: false, and `error` says where, as
    // `<label>: tracks[1].envelope.attack: must be a number from 0 to 10`.
    static bool parse(std::string_view text, const std::string& label, SoundDescription& out,
                      std::string& error);
};

// The frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; nullopt if it is none.
std::optional<float> noteFrequency(std::string_view name);

}  // namespace bl

#include "audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bl {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEndFade = 0.005;  // seconds: a one-shot cut short ends on silence, not a click

// Smooths the jump of a square or saw edge over one sample, so high notes do not alias into
// a hiss of false tones.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2 pi phase) from a table with straight lines between its entries: within 3e-7 of the
// true sine, and several times quicker than std::sin, which was a fifth of the making time.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * i / kSize);
    }
    double at(double phase) const {
        const double x = phase * kSize;
        const auto i = static_cast<int>(x);
        const double frac = x - i;
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    double table_[kSize + 1];
};

const SineTable& sineTable() {
    static const SineTable table;
    return table;
}

class Oscillator {
public:
    Oscillator(Wave wave, uint32_t seed) : wave_(wave), noise_(seed | 1u) {}

    // The next sample at `frequency` Hz, `step` being frequency / sample rate.
    double next(double step) {
        step = std::min(step, 0.49);  // a bend past half the sample rate stays a high whistle
        double v = 0.0;
        switch (wave_) {
            case Wave::Sine:
                v = sine_.at(phase_);
                break;
            case Wave::Square: {
                const double half = phase_ < 0.5 ? phase_ + 0.5 : phase_ - 0.5;
                v = phase_ < 0.5 ? 1.0 : -1.0;
                v += polyBlep(phase_, step) - polyBlep(half, step);
                break;
            }
            case Wave::Saw:
                v = 2.0 * phase_ - 1.0 - polyBlep(phase_, step);
                break;
            case Wave::Triangle:
                v = 1.0 - 4.0 * std::abs(phase_ - 0.5);
                break;
            case Wave::Noise:
                // xorshift32: the same hiss on every run
                noise_ ^= noise_ << 13;
                noise_ ^= noise_ >> 17;
                noise_ ^= noise_ << 5;
                v = static_cast<double>(noise_) / 2147483648.0 - 1.0;
                break;
        }
        phase_ += step;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return v;
    }

private:
    const SineTable& sine_ = sineTable();
    Wave wave_;
    double phase_ = 0.0;
    uint32_t noise_;
};

// A two-pole filter after the well-known audio cookbook formulas; the coefficients are worked
// out again only every few samples while the cutoff glides.
class TwoPole {
public:
    TwoPole(const Filter& filter, int rate) : filter_(filter), rate_(rate) {
        if (filter_.kind != FilterKind::None) tune(filter_.cutoff);
    }

    void tune(double cutoff) {
        const double w = kTwoPi * std::min(cutoff, 0.45 * rate_) / rate_;
        const double alpha = std::sin(w) / (2.0 * filter_.q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (filter_.kind) {
            case FilterKind::Lowpass:
                b0 = b2 = (1.0 - c) / 2.0;
                b1 = 1.0 - c;
                break;
            case FilterKind::Highpass:
                b0 = b2 = (1.0 + c) / 2.0;
                b1 = -(1.0 + c);
                break;
            case FilterKind::Bandpass:
                b0 = alpha;
                b2 = -alpha;
                break;
            case FilterKind::None:
                return;
        }
        const double a0 = 1.0 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    // `progress` runs 0..1 over the note, for the cutoff's glide.
    double process(double x, std::size_t i, double progress) {
        if (filter_.kind == FilterKind::None) return x;
        if (filter_.to > 0.0f && i % 16 == 0)
            tune(filter_.cutoff * std::pow(filter_.to / filter_.cutoff, progress));
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Filter filter_;
    int rate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The envelope's level `t` seconds after the note began, the note being held for `gate`.
double envelopeAt(const Envelope& e, double t, double gate) {
    auto held = [&](double u) {
        if (u < e.attack) return u / e.attack;
        if (u < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (u - e.attack) / e.decay;
        return static_cast<double>(e.sustain);
    };
    if (t < gate) return held(t);
    if (e.release <= 0.0f) return 0.0;
    return std::max(0.0, held(gate) * (1.0 - (t - gate) / e.release));
}

double wobble(const Wobble& w, double time) {
    if (w.rate <= 0.0f) return 0.0;
    const double cycles = w.rate * time;
    return sineTable().at(cycles - std::floor(cycles));
}

// Loudness of the tremolo at `time`: dips by up to `depth`.
double tremoloGain(const Wobble& w, double time) {
    return w.rate > 0.0f ? 1.0 - w.depth * (0.5 + 0.5 * wobble(w, time)) : 1.0;
}

// The track's pitch bends (detune, vibrato) applied to `hz` at `time`.
double bent(const Track& track, double detune, double hz, double time) {
    hz *= detune;
    if (track.vibrato.rate > 0.0f)
        hz *= std::exp2(track.vibrato.depth * wobble(track.vibrato, time) / 12.0);
    return hz;
}

// A note's pitch `t` seconds into it: from its frequency to its `to` over its length, evenly
// in octaves, then held.
double sweptHz(const Note& n, double t) {
    if (n.to <= 0.0f || n.length <= 0.0) return n.frequency;
    const double progress = std::clamp(t / n.length, 0.0, 1.0);
    return n.frequency * std::pow(n.to / n.frequency, progress);
}

// sweptHz sample by sample, by one multiplication each: sounds are made at start, and a pow a
// sample was most of the time that took.
class Sweep {
public:
    Sweep(const Note& n, int rate) : hz_(n.frequency) {
        if (n.to > 0.0f && n.length > 0.0) {
            ratio_ = std::pow(static_cast<double>(n.to) / n.frequency, 1.0 / (n.length * rate));
            left_ = static_cast<std::size_t>(n.length * rate);
        }
    }
    double next() {
        const double hz = hz_;
        if (left_ > 0) {
            hz_ *= ratio_;
            --left_;
        }
        return hz;
    }

private:
    double hz_;
    double ratio_ = 1.0;
    std::size_t left_ = 0;
};

uint32_t mix(uint32_t a, uint32_t b) {
    return (a * 2654435761u) ^ (b + 0x9e3779b9u + (a << 6));
}

}  // namespace

std::vector<float> Synthesizer::render(const SoundDescription& sound) const {
    const auto length = static_cast<std::size_t>(std::llround(sound.length * rate_));
    // A loop is made with room for what rings past its end, folded back afterwards.
    double end = sound.length;
    if (sound.loop) {
        for (const Track& t : sound.tracks)
            for (const Note& n : t.notes)
                end = std::max(end, n.start + n.length + t.envelope.release);
        end = std::min(end, 3.0 * sound.length + 1.0);
    }
    std::vector<float> out(static_cast<std::size_t>(std::ceil(end * rate_)) + 1, 0.0f);
    out.resize(std::max(out.size(), length));
    for (const Track& track : sound.tracks) renderTrack(track, sound.volume, out);
    if (sound.loop) {
        for (std::size_t i = length; i < out.size(); ++i) out[i % length] += out[i];
    } else {
        const auto fade = std::min(length, static_cast<std::size_t>(kEndFade * rate_));
        for (std::size_t i = 0; i < fade; ++i)
            out[length - 1 - i] *= static_cast<float>(static_cast<double>(i) / fade);
    }
    out.resize(length);
    return out;
}

void Synthesizer::renderTrack(const Track& track, float volume, std::vector<float>& out) const {
    if (track.glide > 0.0f) {
        renderLegato(track, volume, out);
        return;
    }
    uint32_t seed = 0x5eed;
    for (const Note& note : track.notes) {
        seed = mix(seed, static_cast<uint32_t>(note.start * 1000.0));
        renderNote(track, note, volume, seed, out);
    }
}

void Synthesizer::renderNote(const Track& track, const Note& note, float volume, uint32_t seed,
                             std::vector<float>& out) const {
    const auto first = static_cast<std::size_t>(std::llround(note.start * rate_));
    const double span = note.length + track.envelope.release;
    const auto count = static_cast<std::size_t>(std::ceil(span * rate_));
    Oscillator osc(track.wave, seed);
    TwoPole filter(track.filter, rate_);
    const double gain = static_cast<double>(volume) * track.volume;
    const double detune = std::exp2(track.detune / 1200.0);
    Sweep sweep(note, rate_);
    const double secondsPerSample = 1.0 / rate_;
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const double t = static_cast<double>(k) * secondsPerSample;
        const double time = note.start + t;
        const double hz = bent(track, detune, sweep.next(), time);
        const double progress = note.length > 0 ? std::min(1.0, t / note.length) : 1.0;
        double v = filter.process(osc.next(hz / rate_), k, progress);
        v *= envelopeAt(track.envelope, t, note.length) * tremoloGain(track.tremolo, time);
        out[first + k] += static_cast<float>(v * gain);
    }
}

void Synthesizer::renderLegato(const Track& track, float volume, std::vector<float>& out) const {
    const Note& firstNote = track.notes.front();
    const Note& lastNote = track.notes.back();
    const double gate = lastNote.start + lastNote.length - firstNote.start;
    const auto first = static_cast<std::size_t>(std::llround(firstNote.start * rate_));
    const auto count = static_cast<std::size_t>(std::ceil((gate + track.envelope.release) * rate_));
    Oscillator osc(track.wave, 0x1e9a70);
    TwoPole filter(track.filter, rate_);
    const double gain = static_cast<double>(volume) * track.volume;
    const double detune = std::exp2(track.detune / 1200.0);
    const double secondsPerSample = 1.0 / rate_;
    std::size_t current = 0;
    double fromHz = firstNote.frequency;  // where the glide into the current note began
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const double t = static_cast<double>(k) * secondsPerSample;
        const double time = firstNote.start + t;
        while (current + 1 < track.notes.size() && track.notes[current + 1].start <= time) {
            const Note& n = track.notes[current];
            fromHz = sweptHz(n, time - n.start);
            ++current;
        }
        const Note& n = track.notes[current];
        const double into = time - n.start;
        double hz = sweptHz(n, into);
        if (current > 0 && into < track.glide)
            hz = fromHz * std::pow(hz / fromHz, into / track.glide);
        const double progress = gate > 0 ? std::min(1.0, t / gate) : 1.0;
        double v = filter.process(osc.next(bent(track, detune, hz, time) / rate_), k, progress);
        v *= envelopeAt(track.envelope, t, gate) * tremoloGain(track.tremolo, time);
        out[first + k] += static_cast<float>(v * gain);
    }
}

SoundClip Synthesizer::make(const SoundDescription& sound, const std::string& name,
                            int channels) const {
    SoundClip clip;
    clip.name = name;
    clip.format = PcmFormat{rate_, channels};
    clip.loop = sound.loop;
    clip.speedPitch = sound.speedPitch;
    const std::vector<float> mono = render(sound);
    // A sound whose tracks add up past the ceiling is turned down as a whole, keeping its
    // shape, instead of being clipped flat.
    float peak = 0;
    for (float v : mono) peak = std::max(peak, std::isfinite(v) ? std::abs(v) : 0.0f);
    const float scale = peak > kClipCeiling ? kClipCeiling / peak : 1.0f;
    const auto n = static_cast<std::size_t>(channels);
    clip.samples.resize(mono.size() * n);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float v = std::clamp(mono[i] * scale, -1.0f, 1.0f);
        const auto s = static_cast<int16_t>(std::lrint(v * 32767.0f));
        for (std::size_t c = 0; c < n; ++c) clip.samples[i * n + c] = s;
    }
    return clip;
}

}  // namespace bl

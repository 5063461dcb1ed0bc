#include "audio/SoundPlayer.h"

#include "ui/AdOverlay.h"

#include <algorithm>
#include <typeindex>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/vehicle/VehicleController.h"
#include "ui/Widgets.h"

namespace bl {

SoundPlayer::SoundPlayer(MixerPort& port, const SoundBank& bank)
    : port_(port),
      bank_(bank),
      channels_(static_cast<std::size_t>(std::max(port.channelCount(), 0))),
      engineClip_(bank.find(kEngineClip)),
      clickClip_(bank.find(kClickClip)) {
    tracked_.reserve(128);
    sources_.reserve(128);
    if (engineClip_) engineLoop_ = std::make_unique<PitchedLoop>(*engineClip_);
    for (std::size_t i = 0; i < kSoundCues; ++i)
        cueClips_[i] = bank.find(clipOf(static_cast<SoundCue>(i)));
    for (std::size_t i = 0; i < kSoundLoops; ++i)
        loopClips_[i] = bank.find(clipOf(static_cast<SoundLoop>(i)));
    loopChannels_.fill(-1);
}

SoundPlayer::~SoundPlayer() {
    stopAll();
}

void SoundPlayer::stopAll() {
    for (Tracked& t : tracked_) release(t.channel);
    tracked_.clear();
    release(engineChannel_);
    for (int& channel : loopChannels_) release(channel);
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner == Owner::None) continue;
        port_.stop(static_cast<int>(i));
        channels_[i] = Channel{};
    }
}

void SoundPlayer::update(World& world) {
    // A new run of the app: nothing of the old world is matched to the new one's sources.
    if (world_ != &world || world.clock().frame < frame_) {
        for (Tracked& t : tracked_) release(t.channel);
        tracked_.clear();
        for (int& channel : loopChannels_) release(channel);
        world_ = &world;
        background_ = false;
        cueSerial_ = SoundCues::of(world).lastSerial();
        // The world goes before the player (the app's run ends before its window and sound).
        world.addAppPauseHook([this](bool paused) { background_ = paused; });
    }
    frame_ = world.clock().frame;
    // In the background, or behind a full-screen ad (whose sound is the ad's), nothing starts or
    // stops; back, the channels follow the scene before they go on, so that what ended
    // meanwhile is not heard again.
    if (background_ || AdOverlay::gameCovered()) {
        if (!held_) port_.pauseAll(true);
        held_ = true;
        return;
    }
    for (Tracked& t : tracked_) t.seen = false;
    world.findAll(std::type_index(typeid(AudioSource)), sources_);
    for (Component* component : sources_) {
        const auto& source = static_cast<const AudioSource&>(*component);
        Tracked& tracked = track(source);
        tracked.seen = true;
        updateSource(source, tracked);
    }
    // What was not seen is gone: destroyed, or its scene was.
    for (std::size_t i = 0; i < tracked_.size();) {
        if (tracked_[i].seen) {
            ++i;
            continue;
        }
        release(tracked_[i].channel);
        tracked_[i] = tracked_.back();
        tracked_.pop_back();
    }
    updateEngine();
    updateClicks();
    updateCues(world);
    if (held_) port_.pauseAll(false);
    held_ = false;
}

SoundPlayer::Tracked& SoundPlayer::track(const AudioSource& source) {
    const ObjectId id = source.object().id();
    auto same = [&](const Tracked& t) { return t.source == &source && t.object == id; };
    if (cursor_ < tracked_.size() && same(tracked_[cursor_])) return tracked_[cursor_++];
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
        if (!same(tracked_[i])) continue;
        cursor_ = i + 1;
        return tracked_[i];
    }
    // First seen: a source that already plays (its scene's play-on-awake) starts now.
    Tracked fresh;
    fresh.source = &source;
    fresh.object = id;
    fresh.clip = bank_.find(source.clip);
    fresh.plays = source.plays() > 0 ? source.plays() - 1 : 0;
    tracked_.push_back(fresh);
    cursor_ = tracked_.size();
    return tracked_.back();
}

void SoundPlayer::updateSource(const AudioSource& source, Tracked& t) {
    const bool audible =
        t.clip && source.isPlaying() && source.enabled() && source.object().activeInHierarchy();
    const bool played = source.plays() != t.plays;
    t.plays = source.plays();
    if (!audible) {
        release(t.channel);
        return;
    }
    if (source.loop) {
        // A loop sounds for as long as it plays; it starts again after its object was off.
        if (t.channel >= 0 && !port_.busy(t.channel)) release(t.channel);
        if (t.channel < 0) {
            t.channel = claim(Owner::Source, true);
            if (t.channel >= 0) port_.start(t.channel, *t.clip, true);
        }
    } else if (played) {
        // Every play() of a one-shot is heard from its start, on the channel it had.
        if (t.channel < 0) t.channel = claim(Owner::Source, false);
        if (t.channel >= 0) port_.start(t.channel, *t.clip, false);
    } else if (t.channel >= 0 && !port_.busy(t.channel)) {
        release(t.channel);
    }
    if (t.channel >= 0) setVolume(t.channel, source.volume() * master_);
}

void SoundPlayer::updateEngine() {
    const VehicleController* car = VehicleController::driven();
    const bool running = engineLoop_ && car && car->engineRunning && car->enabled() &&
                         car->object().activeInHierarchy();
    if (!running) {
        release(engineChannel_);
        return;
    }
    // The note follows the revs of the gear it is in: it climbs through each gear and falls
    // back at each change up.
    if (const auto& curve = engineClip_->speedPitch)
        engineLoop_->setPitch(curve->idle + (curve->top - curve->idle) * car->revs);
    else
        engineLoop_->setSpeed(std::abs(car->speed));
    if (engineChannel_ < 0) {
        engineChannel_ = claim(Owner::Engine, true);
        if (engineChannel_ >= 0) port_.start(engineChannel_, *engineClip_, true, engineLoop_.get());
    }
    if (engineChannel_ >= 0) setVolume(engineChannel_, kEngineVolume * master_);
}

void SoundPlayer::updateClicks() {
    const uint64_t presses = Button::pressCount();
    // Presses before the player was made are not heard.
    const bool pressed = pressesKnown_ && presses != presses_;
    presses_ = presses;
    pressesKnown_ = true;
    if (!pressed || !clickClip_) return;
    int channel = -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].owner == Owner::Click) channel = static_cast<int>(i);
    if (channel < 0) channel = claim(Owner::Click, false);
    if (channel < 0) return;
    port_.start(channel, *clickClip_, false);
    setVolume(channel, kClickVolume * master_);
}

void SoundPlayer::updateCues(World& world) {
    const SoundCues& cues = SoundCues::of(world);
    // Cues since the last drawn frame; those the ring has already dropped are not heard.
    for (uint64_t serial = cueSerial_ + 1; serial <= cues.lastSerial(); ++serial) {
        const CueEvent* cue = cues.cue(serial);
        if (!cue) continue;
        const SoundClip* clip = cueClips_[static_cast<std::size_t>(cue->cue)];
        const float volume = cue->volume * cues.heardAt(cue->position) * master_;
        if (!clip || volume < 0.01f) continue;
        const int channel = claim(Owner::Cue, false);
        if (channel < 0) continue;
        port_.start(channel, *clip, false);
        setVolume(channel, volume);
    }
    cueSerial_ = cues.lastSerial();
    const double now = world.clock().realTime;
    for (std::size_t i = 0; i < kSoundLoops; ++i) {
        const auto loop = static_cast<SoundLoop>(i);
        int& channel = loopChannels_[i];
        const float level = cues.level(loop, now) * cues.heardAt(cues.loopPosition(loop)) * master_;
        if (!loopClips_[i] || level < 0.01f) {
            release(channel);
            continue;
        }
        if (channel < 0) {
            channel = claim(Owner::HeldLoop, true);
            if (channel < 0) continue;
            port_.start(channel, *loopClips_[i], true);
        }
        setVolume(channel, level);
    }
}

int SoundPlayer::claim(Owner owner, bool loop) {
    int found = -1;
    for (std::size_t i = 0; i < channels_.size() && found < 0; ++i)
        if (channels_[i].owner == Owner::None) found = static_cast<int>(i);
    // Every channel taken: a one-shot of a source that has ended gives its channel up.
    for (std::size_t i = 0; i < channels_.size() && found < 0; ++i) {
        const Channel& c = channels_[i];
        if (c.owner == Owner::Click || c.owner == Owner::Cue ||
            (c.owner == Owner::Source && !c.loop)) {
            if (port_.busy(static_cast<int>(i))) continue;
            for (Tracked& t : tracked_)
                if (t.channel == static_cast<int>(i)) t.channel = -1;
            found = static_cast<int>(i);
        }
    }
    if (found < 0) return -1;
    channels_[static_cast<std::size_t>(found)] = Channel{owner, loop, -1.0f};
    return found;
}

void SoundPlayer::release(int& channel) {
    if (channel < 0) return;
    port_.stop(channel);
    channels_[static_cast<std::size_t>(channel)] = Channel{};
    channel = -1;
}

void SoundPlayer::setVolume(int channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (c.volume == volume) return;
    c.volume = volume;
    port_.setVolume(channel, volume);
}

}  // namespace bl

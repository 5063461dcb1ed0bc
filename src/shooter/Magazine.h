#pragma once

#include <cstdint>

namespace bl {

// A weapon's magazine: rounds, the wait between shots, and a reload that refills it after a
// fixed time. Time is given in seconds of game time, one frame at a time.
class Magazine {
public:
    Magazine(int32_t size, float reloadSeconds, float shotInterval);

    // Advances the reload and the wait between shots.
    void tick(float dt);
    // Takes a round when one is ready: true when the shot goes off. An empty magazine starts
    // its reload instead.
    bool trigger();
    // Starts a reload unless one runs or the magazine is full.
    void reload();

    int32_t rounds() const { return rounds_; }
    int32_t size() const { return size_; }
    bool reloading() const { return reloadLeft_ > 0.0f; }
    // 0 at the start of a reload, 1 when it ends (1 when not reloading).
    float reloadProgress() const;

private:
    int32_t size_;
    int32_t rounds_;
    float reloadSeconds_;
    float shotInterval_;
    float reloadLeft_ = 0.0f;
    float cooldown_ = 0.0f;
};

}  // namespace bl

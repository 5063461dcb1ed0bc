#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "look/AnimationClip.h"
#include "look/Figure.h"
#include "look/FigureCheck.h"

namespace bl {

class MeshRenderer;
class ModelLibrary;
class SceneObject;
struct FallenBody;

// Draws people as jointed figures (data/figures/<model>.json) posed by what they are doing:
// standing, walking or running at the speed they move, aiming and firing with the recoil of
// each shot, reeling from a hit, falling, and in cutscenes the gestures the cutscene gives
// them. The state comes from the shooting kit's fighters
// and from how far the person moved since the last frame (walkers, cutscene actors), never
// the other way: posing changes nothing in the world.
class PeoplePoser {
public:
    explicit PeoplePoser(const ModelLibrary& models);
    ~PeoplePoser();

    // The parts of `mesh`'s figure, posed for game time `now`, in the model's own axes; null
    // when its model has no figure (it draws as its model does).
    const std::vector<ModelPart>* pose(const MeshRenderer& mesh, double now);
    // The parts of a fallen fighter's figure, falling and then lying, for game time `now`;
    // null when its model has no figure.
    const std::vector<ModelPart>* poseFallen(const FallenBody& body, double now);

private:
    // What is remembered of one person between frames.
    struct Person {
        Vec3 place{0, 0, 0};
        double seenAt = 0;
        float speed = 0;    // metres per second, smoothed
        double phase = 0;   // steps taken, in cycles of the walk
        int32_t shots = 0;  // shots counted so far
        double shotAt = -1e9;
        int32_t health = 0;
        double hitAt = -1e9;
        double aimUntil = -1e9;  // the officer keeps the pistol raised a while after a shot
    };

    const Figure* figure(const std::string& model);
    // A cutscene's gesture clip by name, read once; null when it cannot be (reported once).
    const AnimationClip* gesture(std::string_view name);
    FigurePose locomotion(const Person& person) const;

    const ModelLibrary& models_;
    std::unordered_map<std::string, std::unique_ptr<Figure>> figures_;  // nullptr: none
    std::array<AnimationClip, kFigureClips.size()> clips_;
    std::unordered_map<std::string, std::unique_ptr<AnimationClip>> gestures_;  // nullptr: none
    std::unordered_map<const SceneObject*, Person> people_;
    double lastPrune_ = 0;
    std::vector<ModelPart> parts_;
};

}  // namespace bl

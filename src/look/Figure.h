#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "look/AnimationClip.h"
#include "look/ModelFile.h"

namespace bl {

// A jointed model of data/figures/ (a person): joints that turn about their pivots, each
// carrying parts placed as in a model file, in the figure's rest pose,
//   { "joints": [ { "name": "body", "pivot": [0, 0, 0], "parts": [ ... ] },
//                 { "name": "legL", "parent": "body", "pivot": [-0.1, 0.9, 0], "parts": [...] } ] }
// A joint's parent comes before it in the list. A figure of the same name as a model draws in
// its place, posed by what its owner is doing.
struct Figure {
    struct Joint {
        std::string name;
        int parent = -1;  // index of the parent joint, -1 for the root
        Vec3 pivot{0, 0, 0};
        std::vector<ModelPart> parts;
    };
    std::vector<Joint> joints;

    static constexpr std::size_t kMaxJoints = 32;

    int jointIndex(const std::string& name) const;
    // Every part placed by `pose`, in the figure's own axes, into `out` (cleared first).
    void place(const FigurePose& pose, std::vector<ModelPart>& out) const;

    static std::filesystem::path pathOf(const std::filesystem::path& dataDir,
                                        const std::string& name);
    static bool read(const std::filesystem::path& file, Figure& out, std::string& error);
    static bool parse(const std::string& text, const std::string& label, Figure& out,
                      std::string& error);
};

}  // namespace bl

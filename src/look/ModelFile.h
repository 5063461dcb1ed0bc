#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "look/MeshRenderer.h"

namespace bl {

// One primitive of a model, placed in the model's own axes.
struct ModelPart {
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 colour{0.8f, 0.8f, 0.8f};
    Surface surface = Surface::Plain;
};

// A named model of data/models/: a small JSON list of primitives with offsets,
//   { "parts": [ { "shape": "Box", "size": [2, 0.8, 4.6], "offset": [0, 0.6, 0],
//                  "euler": [0, 0, 0], "colour": [0.1, 0.2, 0.6], "surface": "Plain" } ] }
// Every key of a part but "shape" may be left out.
struct ModelFile {
    std::vector<ModelPart> parts;

    // What a model may be (a file past them is refused, in one line): every part is drawn each
    // frame it is seen, so a model of thousands would stall the drawing. Sizes and offsets are
    // metres within kMaxExtent, turns degrees within 360, colours 0 to 1; files at most 64 KiB.
    static constexpr std::size_t kMaxParts = 256;
    static constexpr double kMaxExtent = 1000;

    // The model file of `name` under `dataDir`: <dataDir>/models/<name>.json. Empty for a name
    // that is not a plain file stem, so that a name can never reach outside the folder.
    static std::filesystem::path pathOf(const std::filesystem::path& dataDir,
                                        const std::string& name);
    // Reads and checks one model file: false with what is wrong in `error`.
    static bool read(const std::filesystem::path& file, ModelFile& out, std::string& error);
    // The same, from text (`label` names it in messages).
    static bool parse(const std::string& text, const std::string& label, ModelFile& out,
                      std::string& error);
};

}  // namespace bl

/*
 * Reads a jointed figure from JSON and places its parts for a given pose. Joints are added one at
 * a time, and a parent is looked up among those already added, so a parent's index is lower than
 * its child's. That order lets place work out all the joint frames in one forward pass, each built
 * on its parent's finished frame.
 */
#include "look/Figure.h"

#include <nlohmann/json.hpp>

#include "engine/PlainName.h"
#include "look/LookData.h"

namespace bl {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxFigureBytes = 64 << 10;
constexpr double kMaxPivot = 10;  // metres: a person, not a building

// The figure holds only the joints read before this one. Returns an empty string on success,
// otherwise the reason for parse to report.
std::string readJoint(const json& j, const Figure& figure, Figure::Joint& joint) {
    if (!j.is_object()) return "a joint must be an object";
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (key != "name" && key != "parent" && key != "pivot" && key != "parts")
            return "unknown key \"" + key + "\"";
    }
    if (!j.contains("name") || !j["name"].is_string() || !isPlainName(j["name"].get<std::string>()))
        return "a joint needs a plain name";
    joint.name = j["name"].get<std::string>();
    // Names must be unique: jointIndex stops at the first match, so a later namesake could never
    // be chosen as a parent.
    if (figure.jointIndex(joint.name) >= 0) return "a second joint \"" + joint.name + "\"";
    if (j.contains("parent")) {
        if (!j["parent"].is_string()) return "parent must be a joint's name";
        // Only earlier joints can be found, which rules out cycles and a joint being its own
        // parent.
        joint.parent = figure.jointIndex(j["parent"].get<std::string>());
        if (joint.parent < 0)
            return "parent \"" + j["parent"].get<std::string>() + "\" is not an earlier joint";
    } else if (!figure.joints.empty()) {
        // Together with the parent lookup, which cannot succeed for the first joint, this leaves
        // exactly one root.
        return "only the first joint may have no parent";
    }
    if (j.contains("pivot")) {
        double outside = 0;
        switch (lookdata::vector(j["pivot"], -kMaxPivot, kMaxPivot, joint.pivot, outside)) {
            case lookdata::VectorRead::Read:
                break;
            case lookdata::VectorRead::NotThree:
                // An element that is no number is out of the range as well.
                return j["pivot"].is_array() && j["pivot"].size() == 3
                           ? "pivot must be metres within -10 to 10"
                           : "pivot must be [x, y, z]";
            case lookdata::VectorRead::OutOfRange:
                return "pivot must be metres within -10 to 10";
        }
    }
    // The parts read as a model's do, with a model's checks.
    if (j.contains("parts")) {
        if (!j["parts"].is_array()) return "parts must be a list";
        // An empty list is passed over, so a joint may serve as a bare pivot without parts.
        if (!j["parts"].empty()) {
            ModelFile model;
            std::string error;
            // The list is wrapped in a JSON text of its own, the form ModelFile::parse takes.
            if (!ModelFile::parse(json{{"parts", j["parts"]}}.dump(), "parts", model, error))
                return error;
            joint.parts = std::move(model.parts);
        }
    }
    return "";
}

}  // namespace

int Figure::jointIndex(const std::string& name) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

void Figure::place(const FigurePose& pose, std::vector<ModelPart>& out) const {
    out.clear();
    // Each joint's placement in the figure's axes: x -> origin + turn * x. Parents come first.
    struct Frame {
        Vec3 origin{0, 0, 0};
        Quat turn{1, 0, 0, 0};
    };
    std::vector<Frame> frames(joints.size());
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const Joint& joint = joints[i];
        // A root starts from the identity frame, so the result stays in the figure's own axes.
        const Frame parent =
            joint.parent >= 0 ? frames[static_cast<std::size_t>(joint.parent)] : Frame{};
        // Joints are matched by name: one the pose lacks gets no turn, and pose joints unknown to
        // the figure are ignored.
        const Quat local = pose.turnOf(joint.name);
        // Turning about the pivot: x -> pivot + local * (x - pivot), then the parent's frame.
        frames[i].turn = parent.turn * local;
        // Pivots are in the figure's rest axes, not relative to the parent's pivot. For a root
        // with pivot (0, 1, 0) turned 90 degrees about x, local * pivot is (0, 0, 1) and the
        // origin (0, 1, -1); the pivot itself then maps back to (0, 1, 0).
        frames[i].origin = parent.origin + parent.turn * (joint.pivot - local * joint.pivot);
        for (const ModelPart& part : joint.parts) {
            ModelPart placed = part;
            // The part's rest placement is carried through the joint's frame; its other values are
            // copied unchanged.
            placed.offset = frames[i].origin + frames[i].turn * part.offset;
            placed.rotation = frames[i].turn * part.rotation;
            out.push_back(placed);
        }
    }
}

std::filesystem::path Figure::pathOf(const std::filesystem::path& dataDir,
                                     const std::string& name) {
    return lookdata::fileOf(dataDir, "figures", name);
}

bool Figure::parse(const std::string& text, const std::string& label, Figure& out,
                   std::string& error) {
    json j;
    if (!lookdata::parse(text, label, j, error)) return false;
    // The size test refuses any key beside "joints".
    if (!j.is_object() || j.size() != 1 || !j.contains("joints") || !j["joints"].is_array() ||
        j["joints"].empty()) {
        error = label + ": a figure is { \"joints\": [ ... ] }";
        return false;
    }
    if (j["joints"].size() > kMaxJoints) {
        error = label + ": more than " + std::to_string(kMaxJoints) + " joints";
        return false;
    }
    Figure figure;
    std::size_t parts = 0;
    for (std::size_t i = 0; i < j["joints"].size(); ++i) {
        Joint joint;
        std::string why = readJoint(j["joints"][i], figure, joint);
        if (!why.empty()) {
            error = label + ": joints[" + std::to_string(i) + "]: " + why;
            return false;
        }
        parts += joint.parts.size();
        figure.joints.push_back(std::move(joint));
    }
    // ModelFile::parse sees one joint's parts at a time, so the total over the figure is checked
    // here. It also refuses a figure whose joints are all bare.
    if (parts == 0 || parts > ModelFile::kMaxParts) {
        error = label + ": a figure needs 1 to " + std::to_string(ModelFile::kMaxParts) + " parts";
        return false;
    }
    // Reached only when every check has passed; until then out keeps its old contents.
    out = std::move(figure);
    return true;
}

bool Figure::read(const std::filesystem::path& file, Figure& out, std::string& error) {
    std::string text;
    return lookdata::fileText(file, kMaxFigureBytes, text, error) &&
           parse(text, file.string(), out, error);
}

}  // namespace bl

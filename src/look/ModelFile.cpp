/*
 * Turns the JSON text of a model into a checked list of parts. read() loads the file under the
 * size limit and hands it to parse(), which checks the outer object and the part count, then has
 * readPart() read one part at a time. The helpers below report only what is wrong with a key;
 * parse() puts the label and the part's index in front, as in "car.json: parts[2]: size must be
 * [x, y, z]". The first fault ends the reading.
 */
#include "look/ModelFile.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "look/LookData.h"

namespace bl {

namespace {

using nlohmann::json;

// 64 << 10 is 65536 bytes, which fileText() reports as 64 KiB.
constexpr std::uintmax_t kMaxModelBytes = 64 << 10;

// What each vector of a part may hold: a model is a thing of the street, a few metres across.
struct Range {
    double low, high;
};

// A missing key counts as success and leaves `out` at the caller's default. On failure `out` may
// already hold the elements before the bad one, so the part must then be dropped.
bool readVector(const json& part, const char* key, Range range, Vec3& out, std::string& error) {
    auto it = part.find(key);
    if (it == part.end()) return true;
    double outside = 0;
    switch (lookdata::vector(*it, range.low, range.high, out, outside)) {
        case lookdata::VectorRead::Read:
            return true;
        case lookdata::VectorRead::NotThree:
            error = std::string(key) + " must be [x, y, z]";
            return false;
        case lookdata::VectorRead::OutOfRange: {
            // A stream prints the limits in short form, "0 to 1000", where std::to_string would
            // write 0.000000 and 1000.000000.
            std::ostringstream text;
            text << key << " must be within " << range.low << " to " << range.high << ", not "
                 << outside;
            error = text.str();
            return false;
        }
    }
    return false;
}

// Looks a name up by exact, case-sensitive match; a missing key keeps the default in `out`. A
// value that is no string falls through to the same message as an unknown name, which lists every
// allowed one.
template <class E>
bool readName(const json& part, const char* key,
              const std::vector<std::pair<const char*, E>>& names, E& out, std::string& error) {
    auto it = part.find(key);
    if (it == part.end()) return true;
    if (it->is_string())
        for (const auto& [name, value] : names)
            if (it->get<std::string>() == name) {
                out = value;
                return true;
            }
    error = std::string(key) + " is not one of ";
    for (std::size_t i = 0; i < names.size(); ++i)
        error += (i ? ", " : "") + std::string(names[i].first);
    return false;
}

// Fills `part` over its defaults, so each key left out keeps the value ModelPart starts with.
bool readPart(const json& j, ModelPart& part, std::string& error) {
    static const std::vector<std::pair<const char*, MeshShape>> shapes = {
        {"Box", MeshShape::Box},     {"Cylinder", MeshShape::Cylinder},
        {"Cone", MeshShape::Cone},   {"Wedge", MeshShape::Wedge},
        {"Plane", MeshShape::Plane}, {"Capsule", MeshShape::Capsule},
        {"Prism", MeshShape::Prism}};
    static const std::vector<std::pair<const char*, Surface>> surfaces = {
        {"Plain", Surface::Plain},     {"Building", Surface::Building},
        {"Road", Surface::Road},       {"Emissive", Surface::Emissive},
        {"Paint", Surface::Paint},     {"Glass", Surface::Glass},
        {"Roof", Surface::Roof},       {"House", Surface::House},
        {"Shed", Surface::Shed},       {"Hall", Surface::Hall},
        {"Rock", Surface::Rock},       {"Water", Surface::Water},
        {"Asphalt", Surface::Asphalt}, {"Crossing", Surface::Crossing},
        {"Marking", Surface::Marking}, {"Floor", Surface::Floor}};
    if (!j.is_object()) {
        error = "a part must be an object";
        return false;
    }
    // Unknown keys are refused because a misspelt one would otherwise pass unseen and leave its
    // default in place: "color" is an error, not a grey part.
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (key != "shape" && key != "size" && key != "offset" && key != "euler" &&
            key != "colour" && key != "surface") {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    // Needed on its own, since readName() accepts a missing key and the part would silently become
    // a Box.
    if (!j.contains("shape")) {
        error = "a part needs a shape";
        return false;
    }
    Vec3 euler(0);
    // The chain stops at the first failure, so `error` holds the message of that key. The limits
    // are inclusive: a size of 0 passes, a size below 0 does not, while an offset may go either
    // way.
    if (!readName(j, "shape", shapes, part.shape, error) ||
        !readName(j, "surface", surfaces, part.surface, error) ||
        !readVector(j, "size", {0, ModelFile::kMaxExtent}, part.size, error) ||
        !readVector(j, "offset", {-ModelFile::kMaxExtent, ModelFile::kMaxExtent}, part.offset,
                    error) ||
        !readVector(j, "euler", {-360, 360}, euler, error) ||
        !readVector(j, "colour", {0, 1}, part.colour, error))
        return false;
    part.rotation = quatFromEuler(euler);
    return true;
}

}  // namespace

std::filesystem::path ModelFile::pathOf(const std::filesystem::path& dataDir,
                                        const std::string& name) {
    return lookdata::fileOf(dataDir, "models", name);
}

bool ModelFile::parse(const std::string& text, const std::string& label, ModelFile& out,
                      std::string& error) {
    json j;
    if (!lookdata::parse(text, label, j, error)) return false;
    // The tests run from left to right, so "parts" is looked up only in an object that has it. The
    // size test refuses any other key beside it.
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array() || j.size() != 1) {
        error = label + ": a model is { \"parts\": [ ... ] }";
        return false;
    }
    if (j["parts"].size() > kMaxParts) {
        error = label + ": more than " + std::to_string(kMaxParts) + " parts";
        return false;
    }
    // Up to here a failure leaves `out` untouched; from here on a failure leaves it with the parts
    // read so far.
    out.parts.clear();
    for (std::size_t i = 0; i < j["parts"].size(); ++i) {
        ModelPart part;
        std::string why;
        if (!readPart(j["parts"][i], part, why)) {
            error = label + ": parts[" + std::to_string(i) + "]: " + why;
            return false;
        }
        out.parts.push_back(part);
    }
    if (out.parts.empty()) {
        error = label + ": a model needs at least one part";
        return false;
    }
    return true;
}

// The text is parsed only if it could be loaded, so `error` comes from the step that failed.
bool ModelFile::read(const std::filesystem::path& file, ModelFile& out, std::string& error) {
    std::string text;
    return lookdata::fileText(file, kMaxModelBytes, text, error) &&
           parse(text, file.string(), out, error);
}

}  // namespace bl

#include "look/ModelFile.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/FileText.h"
#include "engine/PlainName.h"
#include "scene/AssetFiles.h"

namespace bl {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxModelBytes = 1 << 20;

bool readVector(const json& part, const char* key, Vec3& out, std::string& error) {
    auto it = part.find(key);
    if (it == part.end()) return true;
    if (!it->is_array() || it->size() != 3) {
        error = std::string(key) + " must be [x, y, z]";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) {
            error = std::string(key) + " must be [x, y, z]";
            return false;
        }
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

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

bool readPart(const json& j, ModelPart& part, std::string& error) {
    static const std::vector<std::pair<const char*, MeshShape>> shapes = {
        {"Box", MeshShape::Box},     {"Cylinder", MeshShape::Cylinder},
        {"Cone", MeshShape::Cone},   {"Wedge", MeshShape::Wedge},
        {"Plane", MeshShape::Plane}, {"Capsule", MeshShape::Capsule}};
    static const std::vector<std::pair<const char*, Surface>> surfaces = {
        {"Plain", Surface::Plain}, {"Building", Surface::Building},
        {"Road", Surface::Road},   {"Emissive", Surface::Emissive},
        {"Paint", Surface::Paint}, {"Glass", Surface::Glass}};
    if (!j.is_object()) {
        error = "a part must be an object";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (key != "shape" && key != "size" && key != "offset" && key != "euler" &&
            key != "colour" && key != "surface") {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    if (!j.contains("shape")) {
        error = "a part needs a shape";
        return false;
    }
    Vec3 euler(0);
    if (!readName(j, "shape", shapes, part.shape, error) ||
        !readName(j, "surface", surfaces, part.surface, error) ||
        !readVector(j, "size", part.size, error) || !readVector(j, "offset", part.offset, error) ||
        !readVector(j, "euler", euler, error) || !readVector(j, "colour", part.colour, error))
        return false;
    part.rotation = quatFromEuler(euler);
    return true;
}

}  // namespace

std::filesystem::path ModelFile::pathOf(const std::filesystem::path& dataDir,
                                        const std::string& name) {
    if (!isPlainName(name)) return {};
    return dataDir / "models" / (name + ".json");
}

bool ModelFile::parse(const std::string& text, const std::string& label, ModelFile& out,
                      std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = label + ": not JSON";
        return false;
    }
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array() || j.size() != 1) {
        error = label + ": a model is { \"parts\": [ ... ] }";
        return false;
    }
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

bool ModelFile::read(const std::filesystem::path& file, ModelFile& out, std::string& error) {
    std::string text;
    switch (readFileText(file, kMaxModelBytes, text)) {
        case FileRead::Read:
            return parse(text, file.string(), out, error);
        case FileRead::TooLarge:
            error = file.string() + ": larger than 1 MiB";
            return false;
        case FileRead::Unreadable:
            error = file.string() + ": cannot be read";
            return false;
    }
    return false;
}

}  // namespace bl

/*
 * Shared helpers that take a look file from its name to checked values: build the path, load the
 * text under a size limit, parse it, then read numbers and vectors out of the JSON. Each step
 * reports failure by its return value, and the file and parse steps also write a message that
 * names their source.
 */
#include "look/LookData.h"

#include <nlohmann/json.hpp>

#include "engine/FileText.h"
#include "engine/PlainName.h"

namespace bl::lookdata {

bool number(const nlohmann::json& j, double low, double high, double& out) {
    if (!j.is_number()) return false;
    // Written before the range test, so a caller can still quote a number that was refused;
    // vector() does so through `outside`.
    out = j.get<double>();
    return out >= low && out <= high;
}

VectorRead vector(const nlohmann::json& j, double low, double high, Vec3& out, double& outside) {
    if (!j.is_array() || j.size() != 3) return VectorRead::NotThree;
    for (std::size_t i = 0; i < 3; ++i) {
        // Tested before number(), so that a false from there can only mean out of range.
        if (!j[i].is_number()) return VectorRead::NotThree;
        double v = 0;
        if (!number(j[i], low, high, v)) {
            outside = v;
            return VectorRead::OutOfRange;
        }
        out[static_cast<int>(i)] = static_cast<float>(v);
    }
    return VectorRead::Read;
}

std::filesystem::path fileOf(const std::filesystem::path& dataDir, const char* folder,
                             const std::string& name) {
    if (!isPlainName(name)) return {};
    return dataDir / folder / (name + ".json");
}

bool parse(const std::string& text, const std::string& label, nlohmann::json& out,
           std::string& error) {
    // With exceptions turned off, bad text comes back as a discarded value.
    out = nlohmann::json::parse(text, nullptr, false);
    if (!out.is_discarded()) return true;
    error = label + ": not JSON";
    return false;
}

bool fileText(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& text,
              std::string& error) {
    switch (readFileText(file, maxBytes, text)) {
        case FileRead::Read:
            return true;
        case FileRead::TooLarge:
            error = file.string() + ": larger than " + std::to_string(maxBytes >> 10) + " KiB";
            return false;
        case FileRead::Unreadable:
            error = file.string() + ": cannot be read";
            return false;
    }
    return false;
}

}  // namespace bl::lookdata

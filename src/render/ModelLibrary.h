#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include "look/ModelFile.h"

namespace bl {

class SceneObject;

// The models of data/models/, read on first use and kept. A model that is missing or broken
// is reported once, with the object that asked for it, and stays missing: the caller draws a
// placeholder.
class ModelLibrary {
public:
    using Report = std::function<void(const std::string&)>;

    ModelLibrary(std::filesystem::path dataDir, Report report)
        : dataDir_(std::move(dataDir)), report_(std::move(report)) {}

    // The model, or nullptr when it cannot be had; the report names `asker`'s path.
    const ModelFile* find(const std::string& name, const SceneObject& asker);
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const Report& report() const { return report_; }

private:
    std::filesystem::path dataDir_;
    Report report_;
    std::unordered_map<std::string, std::unique_ptr<ModelFile>> models_;  // nullptr: broken
};

}  // namespace bl

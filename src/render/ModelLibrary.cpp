/*
 * Looks models up by name, reading each file on the first request and answering later ones from
 * the map.
 */
#include "render/ModelLibrary.h"

#include "engine/SceneObject.h"

namespace bl {

const ModelFile* ModelLibrary::find(const std::string& name, const SceneObject& asker) {
    auto it = models_.find(name);
    if (it != models_.end()) return it->second.get();
    auto model = std::make_unique<ModelFile>();
    std::string error;
    std::filesystem::path file = ModelFile::pathOf(dataDir_, name);
    if (file.empty())
        error = "model \"" + name + "\" is not a plain name";
    else if (!ModelFile::read(file, *model, error))
        error = "model " + error;
    if (!error.empty()) {
        if (report_)
            report_(error + " (asked for by " + asker.path() + "); drawn as a magenta box");
        model.reset();
    }
    // A failure is stored as a null entry, so it is neither read nor reported again.
    return models_.emplace(name, std::move(model)).first->second.get();
}

}  // namespace bl

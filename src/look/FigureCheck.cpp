/*
 * Checks the figures and animation clips of a data folder against each other and returns the first
 * fault as one line. Figures are read first, then clips, each into a map keyed by file stem; after
 * that come the required clip names and the joint of every track. Each stage relies on the one
 * before it having passed, and the sorted file lists and maps keep the order of faults fixed.
 */
#include "look/FigureCheck.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include "look/AnimationClip.h"
#include "look/Figure.h"
#include "look/ModelFile.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

// The .json files of a folder, by name, so that the first fault is the same on every machine.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. A missing animations folder therefore shows up later as the missing clip "idle".
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::string checkFigures(const fs::path& assetDir) {
    std::error_code ec;
    if (!fs::is_directory(assetDir / "figures", ec)) return "";
    std::map<std::string, Figure> figures;
    std::string error;
    for (const fs::path& file : jsonFiles(assetDir / "figures")) {
        Figure figure;
        if (!Figure::read(file, figure, error)) return "figure " + error;
        const std::string name = file.stem().string();
        // A stem that is no plain name gets an empty path from pathOf, which is no regular file,
        // so it is refused here too.
        if (!fs::is_regular_file(ModelFile::pathOf(assetDir, name), ec))
            return "figure " + file.string() + ": no model \"" + name + "\" of the same name";
        figures.emplace(name, std::move(figure));
    }
    if (figures.empty()) return "";
    std::map<std::string, AnimationClip> clips;
    for (const fs::path& file : jsonFiles(assetDir / "animations")) {
        AnimationClip clip;
        if (!AnimationClip::read(file, clip, error)) return "animation " + error;
        clips.emplace(file.stem().string(), std::move(clip));
    }
    for (const char* name : kFigureClips)
        if (!clips.count(name))
            return "animation " + AnimationClip::pathOf(assetDir, name).string() +
                   " is missing: people are posed with it";
    // A negative joint index means the figure has no such joint.
    for (const auto& [clipName, clip] : clips)
        for (const AnimationClip::Track& track : clip.tracks)
            for (const auto& [figureName, figure] : figures)
                if (figure.jointIndex(track.joint) < 0)
                    return "animation " + AnimationClip::pathOf(assetDir, clipName).string() +
                           ": track " + track.joint + " turns no joint of figure " + figureName;
    return "";
}

}  // namespace bl

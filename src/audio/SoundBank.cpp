#include "audio/SoundBank.h"

#include <algorithm>
#include <future>
#include <sstream>

#include "audio/Synthesizer.h"
#include "engine/FileText.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 1 << 20;  // a description is a page of text

struct SoundFile {
    std::string clip;
    fs::path path;
};

// The description files under `<dataDir>/sounds/`, in clip-name order.
std::vector<SoundFile> soundFiles(const fs::path& dataDir, std::vector<std::string>& errors) {
    std::vector<SoundFile> files;
    const fs::path root = dataDir / "sounds";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        errors.push_back("sounds: no folder " + root.string());
        return files;
    }
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path relative = it->path().lexically_relative(root);
        relative.replace_extension();
        files.push_back({relative.generic_string(), it->path()});
    }
    if (ec) errors.push_back("sounds: can't list " + root.string() + ": " + ec.message());
    std::sort(files.begin(), files.end(),
              [](const SoundFile& a, const SoundFile& b) { return a.clip < b.clip; });
    return files;
}

std::string label(const std::string& clip) {
    return "sounds/" + clip + ".json";
}

bool readText(const SoundFile& file, std::string& text, std::string& error) {
    std::string why;
    switch (readFileText(file.path, kMaxFileBytes, text, &why)) {
        case FileRead::Read:
            return true;
        case FileRead::TooLarge:
            error = label(file.clip) + ": the file is larger than 1 MiB";
            return false;
        case FileRead::Unreadable:
            error = label(file.clip) + ": can't be read" + (why.empty() ? "" : ": " + why);
            return false;
    }
    return false;
}

}  // namespace

std::vector<std::string> SoundBank::loadAll(const fs::path& dataDir) {
    std::vector<std::string> errors;
    // Read and check every file first, then make the sounds side by side: the music loops
    // take most of the time, and each is made on its own thread.
    std::vector<std::pair<std::string, SoundDescription>> described;
    for (const SoundFile& file : soundFiles(dataDir, errors)) {
        std::string text, error;
        SoundDescription description;
        if (!readText(file, text, error) ||
            !SoundDescription::parse(text, label(file.clip), description, error)) {
            errors.push_back(error);
            continue;
        }
        described.emplace_back(file.clip, std::move(description));
    }
#if defined(BL_SINGLE_THREADED)
    // Without threads each sound is made here when its result is asked for. Asking for
    // `async | deferred` instead would hang: libc++ 13 waits, in the state it drops when the
    // thread cannot start, for a result that nothing will ever make.
    constexpr auto kPolicy = std::launch::deferred;
#else
    constexpr auto kPolicy = std::launch::async | std::launch::deferred;
#endif
    std::vector<std::future<SoundClip>> made;
    // (The entry is captured whole: clang 14, the browser build's, cannot capture a binding.)
    for (const auto& entry : described) {
        made.push_back(std::async(kPolicy, [this, &entry] {
            return Synthesizer(format_.sampleRate)
                .make(entry.second, entry.first, format_.channels);
        }));
    }
    for (std::size_t i = 0; i < made.size(); ++i) clips_[described[i].first] = made[i].get();
    return errors;
}

bool SoundBank::add(const std::string& clip, std::string_view text, std::string& error) {
    SoundDescription description;
    if (!SoundDescription::parse(text, label(clip), description, error)) return false;
    clips_[clip] = Synthesizer(format_.sampleRate).make(description, clip, format_.channels);
    return true;
}

const SoundClip* SoundBank::find(std::string_view clip) const {
    auto it = clips_.find(std::string(clip));
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::string checkSoundFiles(const fs::path& dataDir) {
    std::vector<std::string> errors;
    for (const SoundFile& file : soundFiles(dataDir, errors)) {
        std::string text, error;
        SoundDescription description;
        if (!readText(file, text, error) ||
            !SoundDescription::parse(text, label(file.clip), description, error))
            return error;
    }
    return errors.empty() ? std::string() : errors.front();
}

}  // namespace bl

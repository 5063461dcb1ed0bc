#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/SoundClip.h"

namespace bl {

// Every sound of the game, synthesized once at start from `<dataDir>/sounds/**/*.json` and
// kept by clip name: "sounds/sfx/police_siren.json" is the clip "sfx/police_siren". The mixer
// hands the clips' samples to its channels as they are; nothing is made while playing:
//
//   SoundBank bank(PcmFormat{44100, 2});   // the format the device was opened with
//   for (auto& line : bank.loadAll(dataDir)) Log::error(line);
//   const SoundClip* siren = bank.find(audioSource.clip);
//   Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(siren->bytes()), siren->byteCount());
//
// The clips live as long as the bank; a chunk made on them must be freed before it.
class SoundBank {
public:
    explicit SoundBank(PcmFormat format = {}) : format_(format) {}

    // Makes every sound in the folder. A file that cannot be read or made is left out and
    // named in the returned lines, one a file; the others are all kept.
    std::vector<std::string> loadAll(const std::filesystem::path& dataDir);
    // Makes one sound from its description's text; false with `error` naming the clip's file
    // and field.
    bool add(const std::string& clip, std::string_view text, std::string& error);

    const SoundClip* find(std::string_view clip) const;  // nullptr when there is none
    std::vector<std::string> names() const;              // in name order
    PcmFormat format() const { return format_; }

private:
    PcmFormat format_;
    std::unordered_map<std::string, SoundClip> clips_;
};

// Reads and checks every sound description under `<dataDir>/sounds/` without making them:
// the first fault's line, or empty when all are sound.
std::string checkSoundFiles(const std::filesystem::path& dataDir);

}  // namespace bl

#pragma once

#include <filesystem>

#include "audio/SoundClip.h"

namespace bl {

// Writes a clip as a 16-bit PCM WAV file, to listen to it or measure it with other tools.
// False when the file cannot be written.
bool writeWav(const SoundClip& clip, const std::filesystem::path& file);

}  // namespace bl

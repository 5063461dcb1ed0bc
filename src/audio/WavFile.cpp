#include "audio/WavFile.h"

#include <cstdint>
#include <fstream>
#include <string_view>

namespace bl {

namespace {

// WAV fields are little-endian, whatever the machine.
void put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool writeWav(const SoundClip& clip, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const auto channels = static_cast<uint32_t>(clip.format.channels);
    const auto rate = static_cast<uint32_t>(clip.format.sampleRate);
    const auto dataBytes = static_cast<uint32_t>(clip.byteCount());
    out.write("RIFF", 4);
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);  // the format chunk's size
    put(out, 1, 2);   // PCM
    put(out, channels, 2);
    put(out, rate, 4);
    put(out, rate * channels * 2, 4);  // bytes a second
    put(out, channels * 2, 2);         // bytes a frame
    put(out, 16, 2);                   // bits a sample
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (int16_t s : clip.samples) put(out, static_cast<uint16_t>(s), 2);
    return static_cast<bool>(out);
}

}  // namespace bl

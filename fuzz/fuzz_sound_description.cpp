// Any bytes as a sound description: the reader turns them down with a message or the
// synthesizer makes them, and neither may crash, hang, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "audio/SoundDescription.h"
#include "audio/Synthesizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bl::SoundDescription sound;
    std::string error;
    if (!bl::SoundDescription::parse(text, "sounds/fuzz.json", sound, error)) {
        if (error.rfind("sounds/fuzz.json: ", 0) != 0) __builtin_trap();  // says which file
        return 0;
    }
    // Made at a low rate so that a long sound stays quick to make.
    const bl::SoundClip clip = bl::Synthesizer(2000).make(sound, "fuzz", 2);
    if (clip.samples.size() != 2 * clip.frames()) __builtin_trap();
    return 0;
}

#pragma once

#include <cstdint>
#include <optional>

#include "render/Renderer.h"

namespace bl {

class PreferenceStore;

// A player's game follows the graphics quality kept in the preferences: a fixed low, medium or
// high, or automatic, which times the next frames and picks one from them. Read every frame, so
// that a choice made in the settings shows at once; applied only when the stored value changes.
class QualityPreference {
public:
    void follow(const PreferenceStore& store, Renderer& renderer);

    // The renderer's quality for a player's choice (QualityValue); none for automatic.
    static std::optional<Renderer::Quality> fixedQuality(int32_t choice);

private:
    std::optional<int32_t> seen_;  // the stored value last applied
};

}  // namespace bl

/*
 * Passes the stored quality number on to the renderer, either as a fixed level with frame timing
 * off or by turning frame timing on.
 */
#include "frontend/QualityPreference.h"

#include "prefs/PreferenceStore.h"
#include "startup/PreferenceKeys.h"

namespace bl {

std::optional<Renderer::Quality> QualityPreference::fixedQuality(int32_t choice) {
    switch (choice) {
        case QualityValue::low:
            return Renderer::Quality::Low;
        case QualityValue::medium:
            return Renderer::Quality::Medium;
        case QualityValue::high:
            return Renderer::Quality::High;
        default:
            return std::nullopt;
    }
}

void QualityPreference::follow(const PreferenceStore& store, Renderer& renderer) {
    const int32_t stored = store.getInt(PrefKey::quality);
    // `seen_` starts empty, so the first call applies whatever is stored; later calls with the
    // same value must not switch the renderer's timing on again.
    if (seen_ == stored) return;
    seen_ = stored;
    if (auto fixed = fixedQuality(qualityChoice(stored))) {
        renderer.setQualityFromFrameTimes(false);
        renderer.setQuality(*fixed);
    } else {
        renderer.setQualityFromFrameTimes(true);
    }
}

}  // namespace bl

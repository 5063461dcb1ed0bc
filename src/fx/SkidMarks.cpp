/*
 * Lays strips of rubber behind a sliding car and fades them by age. TyreTracks::follow() remembers
 * where each rear tyre's last strip ended and hands finished strips to the SkidMarks ring, where
 * opacity() is worked out on demand.
 */
#include "fx/SkidMarks.h"

#include <algorithm>
#include <cmath>

#include "fx/PerWorld.h"

namespace bl {

namespace {
constexpr float kRoadHeight = 0.02f;
constexpr float kTrace = 0.15f;
}  // namespace

void SkidMarks::add(const Vec3& from, const Vec3& to, float darkness, double now) {
    // One NaN or infinity spoils the whole sum, so a single test covers them all; y is left out
    // because the road height replaces it.
    if (!std::isfinite(from.x + from.z + to.x + to.z + darkness)) return;
    ring_[next_] = SkidMark{Vec3(from.x, kRoadHeight, from.z), Vec3(to.x, kRoadHeight, to.z),
                            std::clamp(darkness, 0.0f, 1.0f), now};
    next_ = (next_ + 1) % kCapacity;
    used_ = std::max(used_, next_ == 0 ? kCapacity : next_);
    ++laid_;
}

void SkidMarks::clear() {
    used_ = next_ = laid_ = 0;
}

float SkidMarks::opacity(const SkidMark& mark, double now) {
    const double age = now - mark.made;
    if (age < 0 || age >= kLasting) return 0.0f;
    // Fading starts at 20 s, so a mark 25 s old has half its darkness.
    const double fadeFrom = kLasting * 2.0 / 3.0;
    const double left = age < fadeFrom ? 1.0 : (kLasting - age) / (kLasting - fadeFrom);
    return mark.darkness * static_cast<float>(left);
}

SkidMarks& SkidMarks::of(World& world) {
    return perWorld<SkidMarks>(world);
}

void TyreTracks::follow(SkidMarks& marks, const Vec3& position, const Vec3& forward, float slide,
                        double now) {
    const Vec3 right(forward.z, 0, -forward.x);
    const Vec3 axle = position - forward * kRearAxle;
    const Vec3 left = axle - right * kTrack, rightTyre = axle + right * kTrack;
    if (slide < kTrace) {
        // The next slide then starts from a fresh point, with no strip drawn across the gap.
        laying_ = false;
        return;
    }
    if (!laying_) {
        laying_ = true;
        left_ = left;
        right_ = rightTyre;
        return;
    }
    // The old ends are kept here, so short moves add up over frames until a strip is long enough.
    if (groundDistance(left, left_) < kStripLength) return;
    marks.add(left_, left, slide, now);
    marks.add(right_, rightTyre, slide, now);
    left_ = left;
    right_ = rightTyre;
}

}  // namespace bl

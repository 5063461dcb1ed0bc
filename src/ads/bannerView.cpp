/*
 * Maps a slot's configured size choice to the ad network's size value and stores it in the slot.
 */
#include "ads/bannerView.h"

#include "engine/Log.h"

namespace bl {

std::optional<AdSize> bannerView::_AdSize() {
    switch (adSize) {
        case BannerAdSize::Banner:
            _adsize = AdSize::fixed(320, 50);
            Log::info(_adsize->toString());
            break;
        case BannerAdSize::MediumRectangle:
            _adsize = AdSize::fixed(300, 250);
            break;
        case BannerAdSize::IABBanner:
            _adsize = AdSize::fixed(468, 60);
            break;
        case BannerAdSize::Leaderboard:
            _adsize = AdSize::fixed(728, 90);
            break;
        case BannerAdSize::adaptiveSize:
            _adsize = AdSize::anchoredAdaptive(AdSize::kFullWidth);
            break;
    }
    // A value outside the enum matches no case, so the result is then empty if no earlier call has
    // set _adsize.
    return _adsize;
}

}  // namespace bl

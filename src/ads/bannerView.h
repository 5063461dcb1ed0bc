#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/AdNetwork.h"

namespace bl {

enum class BannerAdSize : int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    adaptiveSize = 4,
};

// One banner slot of the ad manager: what the scene configures and what the manager tracks.
struct bannerView {
    std::string BannerId;
    AdPosition BannerPosition = AdPosition::Top;
    BannerAdSize adSize = BannerAdSize::Banner;
    bool isAlwaysShowingAd = false;
    bool isAlreadyShowing = false;  // meant to be on screen
    bool bannerLoaded = false;
    std::optional<AdSize> _adsize;

    // The SDK size for adSize, remembered in _adsize; an unknown choice keeps the last one.
    std::optional<AdSize> _AdSize();
};

}  // namespace bl

/*
 * Keeps the one current ad network of the process and falls back to a silent one, so current()
 * gives an object to call even when none is installed. The rest turns ad sizes, formats and banner
 * positions into short text.
 */
#include "services/AdNetwork.h"

namespace bl {

namespace {

class SilentBanner : public BannerAd {
public:
    void load(const AdRequest&) override {}
    void show() override {}
    void hide() override {}
    void destroy() override {}
};

// No SDK linked: nothing is ever answered, so the game simply has no ads.
class SilentAdNetwork : public AdNetwork {
public:
    // The callback is dropped uncalled, so callers must not wait for it.
    void initialize(std::function<void()>) override {}
    std::shared_ptr<BannerAd> createBanner(int32_t, const std::string&, const AdSize&,
                                           AdPosition) override {
        // A real object and not null, so a caller can show or hide it without a check.
        return std::make_shared<SilentBanner>();
    }
    void load(AdFormat, const std::string&, const AdRequest&, LoadCallback) override {}
};

// Not owned: a network must stay alive until another, or null, is installed.
AdNetwork* installed = nullptr;

}  // namespace

std::string AdSize::toString() const {
    // Adaptive wins over any width and height; otherwise 320 and 50 give "320x50".
    if (adaptive) return "adaptive";
    return std::to_string(width) + "x" + std::to_string(height);
}

AdNetwork& AdNetwork::current() {
    static SilentAdNetwork silent;
    return installed ? *installed : silent;
}

void AdNetwork::setCurrent(AdNetwork* network) {
    installed = network;
}

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::AppOpen:
            return "appopen";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewardedinterstitial";
    }
    // Reached only by a value outside the enumerators above.
    return "unknown";
}

const char* positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "topleft";
        case AdPosition::TopRight:
            return "topright";
        case AdPosition::BottomLeft:
            return "bottomleft";
        case AdPosition::BottomRight:
            return "bottomright";
        case AdPosition::Center:
            return "center";
    }
    return "unknown";
}

}  // namespace bl

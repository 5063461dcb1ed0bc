#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace bl {

// The ad network's SDK as the game reaches it. Every callback and event is delivered on the main
// thread at the start of a frame, in the order the answers became due (ties in request order).

enum class AdFormat : int32_t { Banner, Interstitial, AppOpen, Rewarded, RewardedInterstitial };

// Where a banner is anchored; the values follow the SDK's own order.
enum class AdPosition : int32_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    static constexpr int32_t kFullWidth = -1;  // as wide as the screen

    int32_t width = 320;
    int32_t height = 50;
    bool adaptive = false;  // anchored adaptive: the SDK picks the height for the orientation

    static AdSize fixed(int32_t w, int32_t h) { return {w, h, false}; }
    static AdSize anchoredAdaptive(int32_t w) { return {w, 0, true}; }
    std::string toString() const;  // "320x50", or "adaptive"
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

struct AdRequest {
    std::set<std::string> keywords;
};

struct AdError {
    std::string message;
};

// What an impression earned: micro-units of the currency.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// The SDK's banner: shown at its anchor as soon as it has loaded, until hidden.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;  // no event follows

    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void()> onImpressionRecorded;
    std::function<void(const AdValue&)> onPaid;
};

// One loaded full-screen ad: shown at most once, and only until it expires.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool canShowAd() const = 0;
    // Rewarded formats call `onReward` when the player has earned it, before closed.
    virtual void show(std::function<void(const AdReward&)> onReward = {}) = 0;
    virtual void destroy() = 0;  // no event follows
    virtual std::string responseInfo() const = 0;

    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToOpen;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpressionRecorded;
    std::function<void()> onClicked;
};

class AdNetwork {
public:
    // A handle and no error, or no handle and an error.
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    virtual ~AdNetwork() = default;
    // Answers once per call; loads may start after the answer.
    virtual void initialize(std::function<void()> onComplete) = 0;
    // `slot` names the banner in the platform's traces only.
    virtual std::shared_ptr<BannerAd> createBanner(int32_t slot, const std::string& unitId,
                                                   const AdSize& size, AdPosition position) = 0;
    virtual void load(AdFormat format, const std::string& unitId, const AdRequest& request,
                      LoadCallback onResult) = 0;

    // The network of this run; a quiet one that never answers until the app installs its own.
    static AdNetwork& current();
    static void setCurrent(AdNetwork* network);
};

const char* formatName(AdFormat format);        // "interstitial", "appopen", ...
const char* positionName(AdPosition position);  // "top", "bottomleft", ...

}  // namespace bl

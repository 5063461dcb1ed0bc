#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/AdNetwork.h"
#include "standins/DueCallbacks.h"
#include "ui/AdOverlay.h"

namespace bl {

class World;

// The ad network as the documented SDK behaves: answers after a latency in real time, single-use
// handles that expire, banners that stay on screen once loaded until hidden. The driver steers
// fill, latency, expiry and what the player does with an ad on screen.
class AdNetworkStandIn : public AdNetwork {
public:
    explicit AdNetworkStandIn(DueCallbacks& due) : due_(due) {}

    void beginRun(World& world);
    void endRun();
    // "ads ..." and "ad ...": "" when done, else what is wrong.
    std::string command(const std::vector<std::string>& words);

    // What is on screen: the banners shown and the full-screen ad, if any.
    void view(Vec2 canvas, AdOverlayView& out) const;
    bool fullScreenOnScreen() const { return onScreen_ != nullptr; }
    // The player closes the full-screen ad on screen, as the driver's `ad close`.
    void closeOnScreen();
    // A player watching a rewarded ad to the end of its countdown earns its reward.
    void payWatchedReward();

    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerAd> createBanner(int32_t slot, const std::string& unitId,
                                           const AdSize& size, AdPosition position) override;
    void load(AdFormat format, const std::string& unitId, const AdRequest& request,
              LoadCallback onResult) override;

private:
    class Banner;
    class Ad;
    friend class Banner;
    friend class Ad;

    struct FormatSettings {
        bool fill = true;
        double latency = 0.5;
    };

    double now() const;
    FormatSettings& settings(AdFormat format) { return settings_[static_cast<int>(format)]; }
    std::string formatCommand(AdFormat format, const std::vector<std::string>& words);
    std::string adCommand(const std::vector<std::string>& words);
    // The ad on screen closes: its reward first when it earned one and has not paid it.
    void queueClose(const std::shared_ptr<Ad>& ad, bool payReward, double due);

    DueCallbacks& due_;
    // The outside world: kept across runs.
    std::array<FormatSettings, 5> settings_{};
    double initLatency_ = 0.1;
    std::optional<double> autoclose_;

    // The run.
    World* world_ = nullptr;
    bool initDone_ = false;
    bool initPending_ = false;
    std::vector<std::function<void()>> initWaiters_;
    std::vector<std::weak_ptr<Ad>> loaded_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::shared_ptr<Ad> onScreen_;
    uint64_t nextResponse_ = 1;
};

}  // namespace bl

/*
 * Plays the part of an ad network inside the running game, answering requests through due_ on the
 * world's real-time clock. A load yields a single-use Ad or an error; showing the ad claims
 * onScreen_, the one full-screen slot, which closing, failing or destroying it frees again.
 * Banners are created first and then loaded, shown and hidden through their own handle. Driver
 * commands change fill, latency and expiry or act on the ad on screen, and view() reports both
 * kinds for drawing. beginRun supplies the clock; without a world, time reads as 0.
 */
#include "standins/AdNetworkStandIn.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/CharConv.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "services/AppServices.h"
#include "standins/CommandText.h"

namespace bl {

namespace {

constexpr double kAdLifetimeSeconds = 3600;        // an hour after loading
constexpr double kAppOpenLifetimeSeconds = 14400;  // app-open ads keep four hours
constexpr const char* kNoFill = "No fill.";
constexpr const char* kOffline = "Network error.";
// How long a rewarded test ad plays before it has earned its reward.
constexpr double kRewardedWatchSeconds = 5;

// The name must match formatName exactly; an unknown one gives nullopt, which command() turns into
// its error text.
std::optional<AdFormat> formatNamed(const std::string& name) {
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::AppOpen,
                       AdFormat::Rewarded, AdFormat::RewardedInterstitial})
        if (name == formatName(f)) return f;
    return std::nullopt;
}

// Accepts a finite number of zero or more that fills the whole text: "2.5" passes, while "5s",
// "-1" and "inf" give nullopt.
std::optional<double> secondsIn(const std::string& text) {
    double value = 0;
    const auto [end, ec] = fromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

bool online() {
    return AppServices::current().networkReachable();
}

// Events go through a copy: a handler may destroy the very ad, or replace the handler.
template <class Fn, class... Args>
void fire(const Fn& handler, const Args&... args) {
    Fn copy = handler;
    if (copy) copy(args...);
}

}  // namespace

// ---- a banner ----

class AdNetworkStandIn::Banner : public BannerAd, public std::enable_shared_from_this<Banner> {
public:
    // A banner has to be owned by a shared_ptr, as createBanner arranges, because load() and
    // queueImpression() call shared_from_this().
    Banner(AdNetworkStandIn& network, int32_t slot, std::string unitId, AdSize size,
           AdPosition position)
        : network_(network),
          slot_(slot),
          unitId_(std::move(unitId)),
          size_(size),
          position_(position) {}

    bool onScreen() const { return loaded_ && !hidden_ && !destroyed_; }
    int32_t slot() const { return slot_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }

    void load(const AdRequest&) override {
        trace("[ads] load banner " + unitId_);
        if (destroyed_) return;
        // Fill and latency are fixed when the load is asked for, but the network is checked when
        // the answer falls due. With a latency of 0.5, a load at 10.0 answers at 10.5 with the
        // fill setting of 10.0 and the connection of 10.5.
        const bool fill = network_.settings(AdFormat::Banner).fill;
        const double due = network_.now() + network_.settings(AdFormat::Banner).latency;
        // Holding self keeps the banner alive until its answer has run, even if the game has let
        // go of it.
        network_.due_.add(due, [self = shared_from_this(), fill] {
            if (self->destroyed_) return;
            if (!online() || !fill) {
                // A failed load leaves loaded_ alone, so a banner that had loaded before stays on
                // screen.
                fire(self->onLoadFailed, AdError{online() ? kNoFill : kOffline});
                return;
            }
            self->loaded_ = true;
            // Each successful load counts as a new ad, so it may record an impression of its own.
            self->impressed_ = false;
            fire(self->onLoaded);
            // Comes after onLoaded, whose handler may already have hidden or destroyed the banner;
            // the queued check below catches that.
            self->queueImpression();
        });
    }
    void show() override {
        trace("[ads] banner show " + std::to_string(slot_));
        if (destroyed_) return;
        hidden_ = false;
        queueImpression();
    }
    void hide() override {
        trace("[ads] banner hide " + std::to_string(slot_));
        hidden_ = true;
    }
    void destroy() override {
        trace("[ads] banner destroy " + std::to_string(slot_));
        destroyed_ = true;
    }

private:
    // A loaded ad records its impression once it has been on screen for a frame.
    void queueImpression() {
        // Being hidden is not tested here but when the entry runs. The queued flag keeps load()
        // and repeated show() calls from recording one ad twice.
        if (!loaded_ || impressed_ || impressionQueued_) return;
        impressionQueued_ = true;
        network_.due_.add(network_.now(), [self = shared_from_this()] {
            // Cleared before the checks, so that a banner found hidden now can queue its
            // impression again at the next show().
            self->impressionQueued_ = false;
            if (self->destroyed_ || self->hidden_ || !self->loaded_ || self->impressed_) return;
            self->impressed_ = true;
            fire(self->onImpressionRecorded);
        });
    }

    AdNetworkStandIn& network_;
    int32_t slot_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;  // a loaded banner is on screen until hidden
    bool destroyed_ = false;
    bool impressed_ = false;
    bool impressionQueued_ = false;
};

// ---- a full-screen ad ----

class AdNetworkStandIn::Ad : public FullScreenAd, public std::enable_shared_from_this<Ad> {
public:
    // Needs a shared_ptr owner as well, since show() and queue() take shared_from_this().
    Ad(AdNetworkStandIn& network, AdFormat format, double loadedAt, uint64_t response)
        : network_(network), format_(format), loadedAt_(loadedAt), response_(response) {}

    AdFormat format() const override { return format_; }
    bool canShowAd() const override {
        const double lifetime =
            format_ == AdFormat::AppOpen ? kAppOpenLifetimeSeconds : kAdLifetimeSeconds;
        // The end of the lifetime is exclusive: an ad loaded at 100 can be shown until just before
        // 3700, an app-open ad until just before 14500.
        return !destroyed_ && !used_ && !expired_ && network_.now() < loadedAt_ + lifetime;
    }
    void show(std::function<void(const AdReward&)> onReward) override {
        trace(std::string("[ads] show ") + formatName(format_));
        if (destroyed_) return;
        const char* failure = nullptr;
        // Tested before canShowAd(), which is also false for a used ad and would have it reported
        // as expired.
        if (used_)
            failure = "ad already used";
        else if (!canShowAd())
            failure = "ad expired";
        else if (network_.onScreen_)
            failure = "another ad is on screen";
        auto self = shared_from_this();
        if (failure) {
            // A refusal is reported through the queue like the other events, not from within
            // show(). The ad is not marked used and onReward is dropped, so an ad refused because
            // another held the screen can be shown later.
            queue(network_.now(), [message = std::string(failure)](Ad& ad) {
                fire(ad.onFailedToOpen, AdError{message});
            });
            return;
        }
        used_ = true;
        shownAt_ = network_.now();
        onReward_ = std::move(onReward);
        // The screen is claimed at once, before onOpened is delivered, so another ad shown in the
        // meantime is refused.
        network_.onScreen_ = self;
        queue(network_.now(), [](Ad& ad) {
            // The driver can fail the ad between show() and this event; it must not then report
            // that it opened.
            if (ad.failed_) return;
            fire(ad.onOpened);
            // The autoclose setting is read at opening, so changing it later does not move a close
            // already queued. Passing true makes a rewarded ad that has not yet earned its reward
            // pay it as it closes, however short the delay.
            if (ad.network_.autoclose_)
                ad.network_.queueClose(ad.shared_from_this(), true,
                                       ad.network_.now() + *ad.network_.autoclose_);
        });
        queue(network_.now(), [](Ad& ad) {
            if (!ad.failed_) fire(ad.onImpressionRecorded);
        });
    }
    void destroy() override {
        trace(std::string("[ads] destroy ") + formatName(format_));
        destroyed_ = true;
        // Frees the slot for the next ad. onClosed does not follow, because queued events skip a
        // destroyed ad.
        if (network_.onScreen_.get() == this) network_.onScreen_.reset();
    }
    std::string responseInfo() const override {
        return "{ResponseId: standin-" + std::to_string(response_) +
               ", Format: " + formatName(format_) + "}";
    }

    bool rewarded() const {
        return format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
    }
    // Runs `event` at `due` unless the ad has been destroyed by then.
    void queue(double due, std::function<void(Ad&)> event) {
        network_.due_.add(due, [self = shared_from_this(), event = std::move(event)] {
            if (!self->destroyed_) event(*self);
        });
    }
    void payReward(const AdReward& reward) {
        // Marked as earned at once, though the callback is queued, so a second payment is refused
        // and the overlay shows the reward straight away. Callers check the flag first; this
        // method does not.
        rewardEarned_ = true;
        queue(network_.now(), [reward](Ad& ad) { fire(ad.onReward_, reward); });
    }

    AdNetworkStandIn& network_;
    AdFormat format_;
    double loadedAt_;
    double shownAt_ = 0;
    uint64_t response_;
    // Set by a successful show() and called when the reward is paid; may be empty, which fire()
    // tolerates.
    std::function<void(const AdReward&)> onReward_;
    bool used_ = false;
    // Set only by the driver's expire command; ageing is worked out in canShowAd().
    bool expired_ = false;
    bool destroyed_ = false;
    bool failed_ = false;
    bool rewardEarned_ = false;
};

// ---- the network ----

double AdNetworkStandIn::now() const {
    return world_ ? world_->clock().realTime : 0;
}

void AdNetworkStandIn::beginRun(World& world) {
    world_ = &world;
}

// Drops what belongs to the run and leaves the format settings, initLatency_ and autoclose_ for
// the next one. Response numbers start again at 1, so runs with the same loads get the same ids.
void AdNetworkStandIn::endRun() {
    world_ = nullptr;
    initDone_ = false;
    initPending_ = false;
    initWaiters_.clear();
    loaded_.clear();
    banners_.clear();
    onScreen_.reset();
    nextResponse_ = 1;
}

void AdNetworkStandIn::initialize(std::function<void()> onComplete) {
    trace("[ads] init");
    // Three cases: already initialised, the callback is queued for now; in progress, it joins the
    // waiters; otherwise it joins them and starts the one timer that answers them all.
    if (initDone_) {
        due_.add(now(), std::move(onComplete));
        return;
    }
    initWaiters_.push_back(std::move(onComplete));
    if (initPending_) return;
    initPending_ = true;
    due_.add(now() + initLatency_, [this] {
        initDone_ = true;
        initPending_ = false;
        std::vector<std::function<void()>> waiters;
        // The list is taken out and the flags are set before any callback runs. A callback that
        // calls initialize() again is therefore queued through due_ and does not change the list
        // being walked.
        waiters.swap(initWaiters_);
        for (auto& fn : waiters) fire(fn);
    });
}

std::shared_ptr<BannerAd> AdNetworkStandIn::createBanner(int32_t slot, const std::string& unitId,
                                                         const AdSize& size, AdPosition position) {
    trace("[ads] banner create " + std::to_string(slot) + " " + unitId + " " + size.toString() +
          " " + positionName(position));
    auto banner = std::make_shared<Banner>(*this, slot, unitId, size, position);
    // The list holds weak references, so it does not keep banners alive; entries of those already
    // gone are cleared here to stop it growing.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& w) { return w.expired(); });
    banners_.push_back(banner);
    return banner;
}

// GCC 12 at -O2 takes the text inside an empty std::optional<AdError> for uninitialised when the
// optional is copied into the callback; it is a known false positive of that compiler.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Takes the fill setting now and the connection when the answer falls due, as a banner's load
// does. The callback gets either an ad and no error, or a null ad and an error.
void AdNetworkStandIn::load(AdFormat format, const std::string& unitId, const AdRequest&,
                            LoadCallback onResult) {
    trace(std::string("[ads] load ") + formatName(format) + " " + unitId);
    if (format == AdFormat::Banner) {
        due_.add(now(), [onResult = std::move(onResult)] {
            fire(onResult, std::shared_ptr<FullScreenAd>(),
                 std::optional<AdError>(AdError{"banners load through their banner view"}));
        });
        return;
    }
    const bool fill = settings(format).fill;
    due_.add(now() + settings(format).latency,
             [this, format, fill, onResult = std::move(onResult)] {
                 if (!online() || !fill) {
                     fire(onResult, std::shared_ptr<FullScreenAd>(),
                          std::optional<AdError>(AdError{online() ? kNoFill : kOffline}));
                     return;
                 }
                 // The ad is made when the answer arrives, so its lifetime starts then and not at
                 // the request.
                 auto ad = std::make_shared<Ad>(*this, format, now(), nextResponse_++);
                 // Kept as a weak reference, only so that the expire command can find it; the
                 // caller owns the ad.
                 loaded_.push_back(ad);
                 fire(onResult, std::shared_ptr<FullScreenAd>(ad), std::optional<AdError>());
             });
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void AdNetworkStandIn::queueClose(const std::shared_ptr<Ad>& ad, bool payReward, double due) {
    due_.add(due, [this, ad, payReward] {
        // Does nothing if the ad has left the screen since, so an autoclose and a driver's close
        // cannot both report onClosed.
        if (onScreen_ != ad || ad->destroyed_) return;
        // Freed before the handlers run, so that they can show the next ad at once.
        onScreen_.reset();
        if (payReward && ad->rewarded() && !ad->rewardEarned_) {
            ad->rewardEarned_ = true;
            // Fired directly and not queued, which puts the reward ahead of onClosed.
            fire(ad->onReward_, AdReward{"coins", 10});
        }
        // Checked again because the reward handler may have destroyed the ad.
        if (!ad->destroyed_) fire(ad->onClosed);
    });
}

// ---- on screen ----

void AdNetworkStandIn::closeOnScreen() {
    // Passes false: closing by hand pays nothing, so a reward not earned by then is lost.
    if (onScreen_) queueClose(onScreen_, false, now());
}

void AdNetworkStandIn::payWatchedReward() {
    const std::shared_ptr<Ad>& ad = onScreen_;
    // Meant to be called repeatedly; rewardEarned_ lets it pay once. An ad shown at 20 pays at the
    // first call from 25 on.
    if (ad && ad->rewarded() && !ad->rewardEarned_ && !ad->failed_ &&
        now() - ad->shownAt_ >= kRewardedWatchSeconds)
        ad->payReward(AdReward{"coins", 10});
}

// Adds to `out` without clearing it, and leaves the cover fields as they were when no full-screen
// ad is up.
void AdNetworkStandIn::view(Vec2 canvas, AdOverlayView& out) const {
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->onScreen())
            out.banners.push_back({banner->slot(),
                                   bannerRect(banner->size(), banner->position(), canvas),
                                   banner->size().toString()});
    const std::shared_ptr<Ad>& ad = onScreen_;
    if (!ad) return;
    switch (ad->format_) {
        case AdFormat::Interstitial:
            out.cover = AdOverlayView::Cover::Interstitial;
            break;
        case AdFormat::AppOpen:
            out.cover = AdOverlayView::Cover::AppOpen;
            break;
        case AdFormat::Rewarded:
            out.cover = AdOverlayView::Cover::Rewarded;
            break;
        case AdFormat::RewardedInterstitial:
            out.cover = AdOverlayView::Cover::RewardedInterstitial;
            break;
        // load() refuses this format before making an Ad, so the case only completes the switch.
        case AdFormat::Banner:
            return;
    }
    out.rewardEarned = ad->rewardEarned_;
    out.watchSeconds = ad->rewarded() ? kRewardedWatchSeconds : 0.0;
    // Shown at 20, an ad has 3 seconds left at 22 and stays at 0 from 25 on; formats without a
    // reward report 0.
    out.secondsLeft =
        ad->rewarded() ? std::max(0.0, kRewardedWatchSeconds - (now() - ad->shownAt_)) : 0.0;
}

// ---- driver commands ----

std::string AdNetworkStandIn::command(const std::vector<std::string>& words) {
    // The words must not be empty. As in the helpers below, an empty answer means success and
    // other text says what was wrong.
    if (words[0] == "ad") return adCommand(words);
    if (words.size() < 2) return "ads: what to set?";
    const std::string& what = words[1];
    if (what == "init-latency") {
        const auto seconds = words.size() == 3 ? secondsIn(words[2]) : std::nullopt;
        if (!seconds) return "ads init-latency takes seconds";
        // Applies to the next initialisation that starts; one already pending keeps its time.
        initLatency_ = *seconds;
        return "";
    }
    if (what == "autoclose") {
        if (words.size() == 3 && words[2] == "off") {
            autoclose_.reset();
            return "";
        }
        const auto seconds = words.size() == 3 ? secondsIn(words[2]) : std::nullopt;
        if (!seconds) return "ads autoclose takes seconds or off";
        autoclose_ = *seconds;
        return "";
    }
    if (const auto format = formatNamed(what)) return formatCommand(*format, words);
    return "ads: unknown format or setting '" + what + "'";
}

std::string AdNetworkStandIn::formatCommand(AdFormat format,
                                            const std::vector<std::string>& words) {
    // words[1] is the format's name, already matched by command(); the setting follows it, and its
    // argument if it takes one.
    const std::string what = words.size() > 2 ? words[2] : "";
    if ((what == "fill" || what == "nofill" || what == "expire") && words.size() != 3)
        return "ads " + words[1] + " " + what + " takes no argument";
    if (what == "fill" || what == "nofill") {
        // Affects loads asked for from now on; those already waiting took their setting when they
        // were requested.
        settings(format).fill = what == "fill";
        return "";
    }
    if (what == "latency") {
        const auto seconds = words.size() == 4 ? secondsIn(words[3]) : std::nullopt;
        if (!seconds) return "ads " + words[1] + " latency takes seconds";
        settings(format).latency = *seconds;
        return "";
    }
    if (what == "expire") {
        if (format == AdFormat::Banner) return "ads banner expire: banners do not expire";
        std::erase_if(loaded_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
        for (const auto& weak : loaded_)
            if (auto ad = weak.lock(); ad && ad->format_ == format && !ad->used_)
                ad->expired_ = true;
        return "";
    }
    return "ads " + words[1] + ": expected fill, nofill, latency S or expire";
}

std::string AdNetworkStandIn::adCommand(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : "";
    if (what != "close" && what != "reward" && what != "fail" && what != "impression" &&
        what != "click" && what != "paid")
        return "ad: expected close, reward, fail, impression, click or paid";
    // A copy, not a reference, so the ad outlives the reset of onScreen_ in the fail branch.
    const std::shared_ptr<Ad> ad = onScreen_;
    if (!ad) return "ad " + what + ": no full-screen ad is on screen";
    if (what == "close") {
        closeOnScreen();
        return "";
    }
    if (what == "reward") {
        if (!ad->rewarded()) return "ad reward: the ad on screen is not a rewarded format";
        if (ad->rewardEarned_) return "ad reward: the ad on screen has already earned its reward";
        AdReward reward{"coins", 10};
        // Either both TYPE and AMOUNT or neither: two words pay 10 coins, four pay what they name,
        // three are refused. The countdown is not consulted.
        if (words.size() == 4) {
            double amount = 0;
            const std::string& text = words[3];
            const auto [end, ec] = fromChars(text.data(), text.data() + text.size(), amount);
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(amount))
                return "ad reward: the amount is not a number";
            reward = AdReward{words[2], amount};
        } else if (words.size() != 2) {
            return "ad reward takes no argument or TYPE AMOUNT";
        }
        ad->payReward(reward);
        return "";
    }
    if (what == "fail") {
        onScreen_.reset();
        // Makes the opened and impression events still queued by show() stay silent. The failure
        // itself goes through queue(), which tests only for destruction.
        ad->failed_ = true;
        ad->queue(now(), [message = restOf(words, 2)](Ad& a) {
            fire(a.onFailedToOpen, AdError{message});
        });
        return "";
    }
    if (what == "impression") {
        ad->queue(now(), [](Ad& a) { fire(a.onImpressionRecorded); });
        return "";
    }
    if (what == "click") {
        ad->queue(now(), [](Ad& a) { fire(a.onClicked); });
        return "";
    }
    // paid MICROS CODE
    int64_t micros = 0;
    // Left empty when the word count is wrong, so the one test below covers both that and a bad
    // number, and words[3] is read only when it exists. The number must be whole and fit 64 bits:
    // "1500" passes, "1.5" does not.
    const std::string text = words.size() == 4 ? words[2] : "";
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), micros);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "ad paid takes MICROS CODE";
    ad->queue(now(), [value = AdValue{micros, words[3]}](Ad& a) { fire(a.onPaid, value); });
    return "";
}

}  // namespace bl

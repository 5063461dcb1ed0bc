/*
 * Runs the hub of the menu scene: button handlers hide one panel and show the next, with ad calls
 * on some of the steps. The start method checks the editor lists, applies the stored sound and
 * driving controls, and sets off the blink, which then keeps restarting itself; update copies the
 * stored money into the money texts. Settings live in the preferences, so the handlers that change
 * one write it there as well as applying it at once. Panels and icons go through FieldCheck with
 * the field's name, while the blink skips missing elements silently.
 */
#include "menu/Mainmenu.h"

#include <array>
#include <charconv>
#include <span>
#include <string_view>

#include "ads/CallAds.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "menu/FieldCheck.h"
#include "packages/vehicle/MobileControlMode.h"
#include "packages/vehicle/VehicleController.h"
#include "services/AppServices.h"
#include "startup/PreferenceKeys.h"

namespace bl {

namespace {

constexpr const char* kOwner = "Mainmenu";

// One element of the blink: which group (imageon or imageoff), which element, and its state.
struct BlinkStep {
    bool off;
    int32_t index;
    bool active;
};

// The names on and off pick the list, not the state: on(8, false) deactivates imageon[8], and
// off(2, true) activates imageoff[2].
constexpr BlinkStep on(int32_t i, bool active) {
    return {false, i, active};
}
constexpr BlinkStep off(int32_t i, bool active) {
    return {true, i, active};
}

// The three pictures of the blink, each in the order its elements are set.
constexpr std::array kBlinkStage1{
    on(0, true), on(1, true),  on(2, true), on(3, true),   on(4, true),  on(5, true),   on(6, true),
    on(7, true), on(8, false), on(9, true), on(10, false), on(11, true), on(12, false),
};
// Reverses the imageon elements of the first stage: 0 to 7, 9 and 11 go inactive while 8, 10 and
// 12 become active. Of the other list only element 2 is touched.
constexpr std::array kBlinkStage2{
    on(0, false), on(1, false), on(2, false),  off(2, true), on(3, false),
    on(4, false), on(5, false), on(6, false),  on(7, false), on(8, true),
    on(9, false), on(10, true), on(11, false), on(12, true),
};
// Elements 0 to 8 of imageon are not listed, so they stay as the second stage left them. Elements
// 9 to 12 return to their first-stage state, and of the nine imageoff elements all but 2 and 8
// become active.
constexpr std::array kBlinkStage3{
    off(0, true),  off(1, true), off(2, false), off(3, true),  off(4, true),
    off(5, true),  off(6, true), off(7, true),  off(8, false), on(9, true),
    on(10, false), on(11, true), on(12, false),
};
constexpr double kBlinkStepSeconds = 0.5;

// Missing elements were reported once when the menu started; the blink runs on without them.
void applyBlink(std::span<const BlinkStep> stage, const std::vector<Ref<SceneObject>>& imageon,
                const std::vector<Ref<SceneObject>>& imageoff) {
    for (const BlinkStep& step : stage) {
        const auto& group = step.off ? imageoff : imageon;
        if (static_cast<std::size_t>(step.index) >= group.size()) continue;
        if (SceneObject* target = group[static_cast<std::size_t>(step.index)].get())
            target->setActive(step.active);
    }
}

CallAds* ads() {
    return CallAds::instance.get();
}

// Accepts an address only if it starts with one of the schemes and has something after the colon;
// "https:" alone fails the size test.
bool isOpenableAddress(std::string_view address) {
    for (std::string_view scheme : {"https:", "http:", "market:"}) {
        if (address.size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i) {
            char c = address[i];
            // Folds A to Z only, since the schemes are written in lower case: "HTTPS:" then
            // matches, and the loop stops at the first character that differs.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == scheme[i];
        }
        if (same) return true;
    }
    return false;
}

}  // namespace

Mainmenu* Mainmenu::Instance() {
    // The search runs only when the cached ref gives nothing, such as on the first call; a failed
    // search leaves the ref empty, so the next call looks again.
    if (Mainmenu* menu = _instance.get()) return menu;
    if (!World::hasCurrent()) return nullptr;
    _instance = World::current().findFirst<Mainmenu>();
    return _instance.get();
}

void Mainmenu::start() {
    reportMissing(imageon, kImageOnCount, "imageon");
    reportMissing(imageoff, kImageOffCount, "imageoff");
    for (int32_t i = 0; i < kMoneyTextCount; ++i) {
        if (!FieldCheck::inRange(kOwner, "ccount", i, ccount.size())) break;
        if (!ccount[static_cast<std::size_t>(i)]) FieldCheck::reportUnset(kOwner, "ccount", i);
    }

    SteeringControls1();

    // The flag is set along with the money reset, so later starts find it at 1 and keep the
    // balance.
    if (readPref(PrefKey::firstTime) == 0) {
        writePref(PrefKey::money, 0);
        writePref(PrefKey::firstTime, 1);
    }

    const int32_t sound = readPref(PrefKey::sound);
    // 0 means sound on and 1 means off; with another value both the music object and the icon stay
    // as the scene has them.
    if (sound == 0) {
        FieldCheck::setActive(meinmenusound, true, kOwner, "meinmenusound");
        showSound(true);
    } else if (sound == 1) {
        FieldCheck::setActive(meinmenusound, false, kOwner, "meinmenusound");
        showSound(false);
    }

    startRoutine(imagedelay());

    if (CallAds* facade = ads()) {
        facade->showTopBanner();
        facade->hideBottomLeftBanner();
    }
}

void Mainmenu::update() {
    const auto used = std::min<std::size_t>(ccount.size(), kMoneyTextCount);
    for (std::size_t i = 0; i < used; ++i) {
        Text* text = ccount[i].get();
        if (!text) continue;
        // Formatted on the stack and written only when it changed: a frame allocates nothing.
        std::array<char, 16> digits{};
        const auto result =
            std::to_chars(digits.data(), digits.data() + digits.size(), readPref(PrefKey::money));
        // to_chars writes no terminating null, so the length comes from the end pointer it
        // returns.
        const std::string_view shown(digits.data(),
                                     static_cast<std::size_t>(result.ptr - digits.data()));
        if (text->text() != shown) text->setText(std::string(shown));
    }
}

void Mainmenu::setPanel(const Ref<SceneObject>& panel, bool active, const char* field) const {
    FieldCheck::setActive(panel, active, kOwner, field);
}

void Mainmenu::play() {
    setPanel(mainmenu, false, "mainmenu");
    setPanel(garage, true, "garage");
}

void Mainmenu::gargeback() {
    setPanel(mainmenu, true, "mainmenu");
    setPanel(garage, false, "garage");
}

// Also reached from the garage through PlayerSelectionController::SelectVehicle. The interstitial
// is requested after the garage is hidden and before the mode panel is shown.
void Mainmenu::garagenext() {
    setPanel(garage, false, "garage");
    if (CallAds* facade = ads()) facade->showIntersitial();
    setPanel(modeselection, true, "modeselection");
}

void Mainmenu::modeback() {
    setPanel(garage, true, "garage");
    setPanel(modeselection, false, "modeselection");
}

void Mainmenu::carrermode() {
    setPanel(modeselection, false, "modeselection");
    setPanel(levelselection, true, "levelselection");
}

void Mainmenu::levelback() {
    setPanel(levelselection, false, "levelselection");
    setPanel(modeselection, true, "modeselection");
}

// The settings and exit panels turn the bottom-left banner on as they open, so settingback and
// exitback must turn it off again, or it would stay on in the main menu.
void Mainmenu::Setting() {
    setPanel(mainmenu, false, "mainmenu");
    if (CallAds* facade = ads()) facade->showBottomLeftBanner();
    setPanel(setting, true, "setting");
}

void Mainmenu::settingback() {
    setPanel(mainmenu, true, "mainmenu");
    if (CallAds* facade = ads()) facade->hideBottomLeftBanner();
    setPanel(setting, false, "setting");
}

// Opens the exit panel instead of returning to an earlier one; from there yes quits and exitback
// returns to the main menu.
void Mainmenu::back() {
    setPanel(mainmenu, false, "mainmenu");
    if (CallAds* facade = ads()) facade->showBottomLeftBanner();
    setPanel(exit, true, "exit");
}

void Mainmenu::exitback() {
    setPanel(exit, false, "exit");
    if (CallAds* facade = ads()) facade->hideBottomLeftBanner();
    setPanel(mainmenu, true, "mainmenu");
}

void Mainmenu::yes() {
    AppServices::current().quit();
}

void Mainmenu::showSound(bool on) {
    if (Image* icon = FieldCheck::get(IMG, kOwner, "IMG")) icon->setSprite(on ? s11 : s22);
}

void Mainmenu::soundcontrol() {
    // Both copies are read before anything is written, so one press runs one branch: from 0 it
    // stores 1 and deactivates the music object, from 1 it stores 0 and activates it. Other values
    // change nothing.
    const int32_t a = readPref(PrefKey::sound);
    const int32_t b = readPref(PrefKey::sound);
    if (a == 0) {
        writePref(PrefKey::sound, b + 1);
        FieldCheck::setActive(meinmenusound, false, kOwner, "meinmenusound");
        showSound(false);
    } else if (b == 1) {
        writePref(PrefKey::sound, readPref(PrefKey::sound) - 1);
        FieldCheck::setActive(meinmenusound, true, kOwner, "meinmenusound");
        showSound(true);
    }
}

void Mainmenu::showSteering(bool steering) {
    if (Image* wheel = FieldCheck::get(sTEERING_button, kOwner, "sTEERING_button"))
        wheel->setSprite(steering ? Steeringon : steeringoff);
    if (Image* touch = FieldCheck::get(Touchscreen_Button, kOwner, "Touchscreen_Button"))
        touch->setSprite(steering ? touchscreenoff : Tuchscreenon);
}

// Called from start to carry a level's choice back into the menu. Unlike the two button handlers
// it writes no preference, and a stored value that matches neither test leaves the icons and the
// control mode alone.
void Mainmenu::SteeringControls1() {
    // The menu applies only what a level stored; its own values are for the next level.
    if (readPref(PrefKey::controlMode) == ControlModeValue::levelTouch) {
        showSteering(false);
        setMobileControlMode(MobileControlMode::TouchScreen);
    }
    if (readPref(PrefKey::controlMode) == ControlModeValue::levelSteering) {
        showSteering(true);
        setMobileControlMode(MobileControlMode::SteeringWheel);
    }
}

void Mainmenu::SteeringControls() {
    showSteering(true);
    writePref(PrefKey::controlMode, ControlModeValue::menuSteering);
    setMobileControlMode(MobileControlMode::SteeringWheel);
}

void Mainmenu::Arrowcontrols() {
    showSteering(false);
    writePref(PrefKey::controlMode, ControlModeValue::menuTouch);
    setMobileControlMode(MobileControlMode::TouchScreen);
}

void Mainmenu::images() {
    startRoutine(imagedelay());
}

// A pass holds the first two stages for half a second each, then ends by starting the next pass as
// a new routine, which keeps the blink going without a loop. A call to images therefore adds a
// second chain that also repeats.
Routine Mainmenu::imagedelay() {
    applyBlink(kBlinkStage1, imageon, imageoff);
    co_await wait(kBlinkStepSeconds);
    applyBlink(kBlinkStage2, imageon, imageoff);
    co_await wait(kBlinkStepSeconds);
    // This stage has no wait of its own. The next pass begins with a stage that sets imageon
    // alone, so what is done to imageoff here lasts through it.
    applyBlink(kBlinkStage3, imageon, imageoff);
    startRoutine(imagedelay());
}

// All four link handlers pass through here, so the scheme test holds for each. A rejected address,
// an empty one included, is logged under its field name and nothing is opened.
void Mainmenu::openLink(const std::string& address, const char* field) const {
    if (!isOpenableAddress(address)) {
        Log::error(std::string(kOwner) + ": " + field + " \"" + address +
                   "\" is not an https:, http: or market: address; not opened");
        return;
    }
    AppServices::current().openUrl(address);
}

void Mainmenu::MOREGAME() {
    openLink(moreGameAddress, "moreGameAddress");
}
void Mainmenu::privacy() {
    openLink(privacyAddress, "privacyAddress");
}
void Mainmenu::RATEUS() {
    openLink(rateUsAddress, "rateUsAddress");
}
void Mainmenu::bus() {
    openLink(busAddress, "busAddress");
}

void Mainmenu::reportMissing(const std::vector<Ref<SceneObject>>& refs, int32_t used,
                             const char* field) const {
    for (int32_t i = 0; i < used; ++i) {
        if (!FieldCheck::inRange(kOwner, field, i, refs.size())) return;
        if (!refs[static_cast<std::size_t>(i)]) FieldCheck::reportUnset(kOwner, field, i);
    }
}

// The reset hook at the end empties the static cached menu, so that Instance searches again
// afterwards.
void Mainmenu::registerClass(Registry& r) {
    r.addClass<Mainmenu>("Mainmenu")
        .field("mainmenu", &Mainmenu::mainmenu)
        .field("garage", &Mainmenu::garage)
        .field("exit", &Mainmenu::exit)
        .field("setting", &Mainmenu::setting)
        .field("modeselection", &Mainmenu::modeselection)
        .field("levelselection", &Mainmenu::levelselection)
        .field("IMG", &Mainmenu::IMG)
        .field("s11", &Mainmenu::s11)
        .field("s22", &Mainmenu::s22)
        .field("sTEERING_button", &Mainmenu::sTEERING_button)
        .field("Touchscreen_Button", &Mainmenu::Touchscreen_Button)
        .field("Steeringon", &Mainmenu::Steeringon)
        .field("steeringoff", &Mainmenu::steeringoff)
        .field("Tuchscreenon", &Mainmenu::Tuchscreenon)
        .field("touchscreenoff", &Mainmenu::touchscreenoff)
        .field("meinmenusound", &Mainmenu::meinmenusound)
        .field("imageon", &Mainmenu::imageon)
        .field("imageoff", &Mainmenu::imageoff)
        .field("ccount", &Mainmenu::ccount)
        .field("moreGameAddress", &Mainmenu::moreGameAddress)
        .field("privacyAddress", &Mainmenu::privacyAddress)
        .field("rateUsAddress", &Mainmenu::rateUsAddress)
        .field("busAddress", &Mainmenu::busAddress)
        .op("play", &Mainmenu::play)
        .op("back", &Mainmenu::back)
        .op("yes", &Mainmenu::yes)
        .op("exitback", &Mainmenu::exitback)
        .op("Setting", &Mainmenu::Setting)
        .op("settingback", &Mainmenu::settingback)
        .op("gargeback", &Mainmenu::gargeback)
        .op("modeback", &Mainmenu::modeback)
        .op("levelback", &Mainmenu::levelback)
        .op("garagenext", &Mainmenu::garagenext)
        .op("carrermode", &Mainmenu::carrermode)
        .op("soundcontrol", &Mainmenu::soundcontrol)
        .op("SteeringControls", &Mainmenu::SteeringControls)
        .op("Arrowcontrols", &Mainmenu::Arrowcontrols)
        .op("images", &Mainmenu::images)
        .op("MOREGAME", &Mainmenu::MOREGAME)
        .op("privacy", &Mainmenu::privacy)
        .op("RATEUS", &Mainmenu::RATEUS)
        .op("bus", &Mainmenu::bus)
        .onReset([] { _instance = nullptr; });
}

}  // namespace bl

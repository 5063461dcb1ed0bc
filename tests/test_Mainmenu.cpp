/*
 * Drives a Mainmenu in a small World: its blinking decorations, sound button, money texts and
 * links. The fixture fills the menu's fields by hand and replaces the store and the services with
 * its own. begin() activates the objects and runs the first frame, so tests that depend on frames
 * prepare their starting state before calling it. The button and link tests call the menu's
 * methods directly, without begin().
 */
#include "menu/Mainmenu.h"

#include <gtest/gtest.h>

#include "FixtureAccess.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "prefs/PreferenceStore.h"
#include "services/AppServices.h"

namespace bl {
namespace {

// A quarter second is exact in binary, so two frames add up to exactly 0.5 s with no rounding
// drift.
constexpr double kFrame = 0.25;

// Remembers the addresses it was asked to open.
class RecordingServices : public AppServices {
public:
    std::vector<std::string> opened;
    bool networkReachable() const override { return true; }
    void openUrl(const std::string& address) override { opened.push_back(address); }
    void quit() override {}
};

class MainmenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::setCurrent(&store);
        AppServices::setCurrent(&services);
        Mainmenu::_instance = nullptr;
        // Keeps errors only, so that the link test can compare the full list without information
        // lines in it.
        Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        SceneObject& root = world.createObject("Controllers");
        menu = root.addComponent<Mainmenu>();
        for (int i = 0; i < Mainmenu::kImageOnCount; ++i)
            menu->imageon.emplace_back(&world.createObject("On" + std::to_string(i), &root));
        for (int i = 0; i < Mainmenu::kImageOffCount; ++i)
            menu->imageoff.emplace_back(&world.createObject("Off" + std::to_string(i), &root));
        for (int i = 0; i < Mainmenu::kMoneyTextCount; ++i)
            menu->ccount.emplace_back(
                world.createObject("Coins" + std::to_string(i), &root).addComponent<Text>());
        menu->meinmenusound = &world.createObject("MenuMusic", &root);
        menu->IMG = world.createObject("Sound", &root).addComponent<Image>();
        menu->s11 = {"sound_on"};
        menu->s22 = {"sound_off"};
        // A name the menu does not use itself, which shows whether the icon was touched.
        the(menu->IMG).setSprite({"editor"});
        menu->sTEERING_button = world.createObject("Wheel", &root).addComponent<Image>();
        menu->Touchscreen_Button = world.createObject("Touch", &root).addComponent<Image>();
        root_ = &root;
    }
    void TearDown() override {
        // The sink points at this fixture, so it goes first; the static pointers follow before the
        // store, services and World are destroyed.
        Log::setSink({});
        AppServices::setCurrent(nullptr);
        PreferenceStore::setCurrent(nullptr);
        Mainmenu::_instance = nullptr;
    }

    void begin() {
        world.activate(*root_);
        world.step(kFrame);
    }
    // The decorations as a string: imageon then imageoff, 1 for active.
    std::string lights() const {
        std::string s;
        for (const auto& o : menu->imageon) s += the(o).activeSelf() ? '1' : '0';
        s += ' ';
        for (const auto& o : menu->imageoff) s += the(o).activeSelf() ? '1' : '0';
        return s;
    }

    PreferenceStore store{std::filesystem::path{}};
    RecordingServices services;
    // Declared after the store and the services, so it is destroyed before them.
    World world;
    Mainmenu* menu = nullptr;
    SceneObject* root_ = nullptr;
    std::vector<std::string> errors;
};

TEST_F(MainmenuTest, BlinkRepeatsItsThreePicturesEverySecond) {
    // Stage 1 leaves imageoff alone. With just the last light on beforehand, the first expected
    // string shows that it was not touched.
    for (const auto& o : menu->imageoff) the(o).setActive(false);
    the(menu->imageoff[8]).setActive(true);
    begin();
    // Stage 1 at once; stage 2 after 0.5 s; stage 3 and the next run's stage 1 after 1 s.
    EXPECT_EQ(lights(), "1111111101010 000000001");
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(lights(), "0000000010101 001000001");
    world.step(kFrame);
    world.step(kFrame);
    // Two stages land in this frame: stage 3 sets the imageoff group, then stage 1 of the next run
    // gives the imageon group its first picture again.
    EXPECT_EQ(lights(), "1111111101010 110111110");
    world.step(kFrame);
    world.step(kFrame);
    // Differs from the first run's stage 2 because that stage only switches on the third imageoff
    // light and keeps the rest: 000000001 became 001000001, and 110111110 becomes 111111110.
    EXPECT_EQ(lights(), "0000000010101 111111110");
}

TEST_F(MainmenuTest, SoundButtonTogglesOnlyBetweenZeroAndOne) {
    // In the store 0 means sound on and 1 means off: a press at 0 stores 1, stops the music and
    // shows "sound_off".
    struct Case {
        int32_t stored;
        int32_t after;
        bool music;
        const char* icon;
    };
    // 2 is no value the game writes: the start and the button both leave everything alone.
    for (const Case& c : {Case{0, 1, false, "sound_off"}, Case{1, 0, true, "sound_on"},
                          Case{2, 2, true, "editor"}}) {
        SCOPED_TRACE(c.stored);
        store.setInt("gamesound", c.stored);
        // Music and icon are reset for each case, so the row with 2 proves that they were left
        // alone and not merely left over.
        the(menu->meinmenusound).setActive(true);
        the(menu->IMG).setSprite({"editor"});
        menu->soundcontrol();
        EXPECT_EQ(store.getInt("gamesound"), c.after);
        EXPECT_EQ(the(menu->meinmenusound).activeSelf(), c.music);
        EXPECT_EQ(the(menu->IMG).sprite().name, c.icon);
    }
}

TEST_F(MainmenuTest, MoneyTextsFollowTheStoreEveryFrame) {
    store.setInt("GamePlayFirstTime", 1);
    store.setInt("money", -100);
    begin();
    for (const auto& text : menu->ccount) EXPECT_EQ(the(text).text(), "-100");
    store.setInt("money", 2147483647);
    // Nothing tells the menu about the new amount; one frame is enough for it to be read again.
    // The values also show that a negative balance and the largest 32-bit one are written out in
    // full.
    world.step(kFrame);
    for (const auto& text : menu->ccount) EXPECT_EQ(the(text).text(), "2147483647");
}

TEST_F(MainmenuTest, LinksOpenOnlyWebAndStoreAddresses) {
    // The scheme is matched without regard to case, and the address is passed on as written, with
    // its capitals.
    menu->moreGameAddress = "market://search?q=pub:Bluelight";
    menu->privacyAddress = "HTTPS://bluelight.example/privacy";
    menu->rateUsAddress = "file:///etc/passwd";
    menu->busAddress = "";
    menu->MOREGAME();
    menu->privacy();
    menu->RATEUS();
    menu->bus();
    // Opened in the order of the calls. The file: address and the empty one never reach the
    // services; each leaves one error naming its field.
    EXPECT_EQ(services.opened, (std::vector<std::string>{"market://search?q=pub:Bluelight",
                                                         "HTTPS://bluelight.example/privacy"}));
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "Mainmenu: rateUsAddress \"file:///etc/passwd\" is not an https:, http: or "
                  "market: address; not opened",
                  "Mainmenu: busAddress \"\" is not an https:, http: or market: address; not "
                  "opened"}));
}

}  // namespace
}  // namespace bl

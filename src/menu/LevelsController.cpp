/*
 * Locks the level buttons, opens those up to the stored progress, and takes the player from a
 * chosen level to the gameplay scene. The unlock pass runs in start, so the buttons show the
 * progress as it stood then. SelectLevel stores the choice and hands over to the LOD routine,
 * which swaps the level panel for the loading screen, asks for the ads and loads the scene after a
 * wait.
 */
#include "menu/LevelsController.h"

#include <string>

#include "ads/CallAds.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "menu/FieldCheck.h"
#include "menu/Mainmenu.h"
#include "startup/PreferenceKeys.h"
#include "ui/Widgets.h"

namespace bl {

namespace {
constexpr const char* kOwner = "LevelsController";
constexpr double kLoadingSeconds = 4.0;
}  // namespace

void LevelsController::start() {
    // Every button is locked first, because the second pass only opens buttons and never closes
    // one.
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        SceneObject* button =
            FieldCheck::at(levelButtons, static_cast<int64_t>(i), kOwner, "levelButtons");
        if (Button* control = button ? button->getComponent<Button>() : nullptr)
            control->setInteractable(false);
    }
    levelsUnlockedGameplay = readPref(PrefKey::unlockedLevel);
    if (levelsUnlockedGameplay < 0) return;
    // The bound is inclusive and capped by the list: with 2 stored and five buttons, 0, 1 and 2
    // open; with 9 stored, the loop ends after 4.
    for (int64_t i = 0;
         i <= levelsUnlockedGameplay && i < static_cast<int64_t>(levelButtons.size()); ++i) {
        SceneObject* button = levelButtons[static_cast<std::size_t>(i)].get();
        if (!button) continue;  // reported above
        if (Button* control = button->getComponent<Button>()) control->setInteractable(true);
        if (const Sprite* sprite =
                FieldCheck::value(levelButtonSprite, i, kOwner, "levelButtonSprite")) {
            if (Image* image = button->getComponent<Image>()) image->setSprite(*sprite);
        }
        if (SceneObject* marker = button->child(0))
            marker->setActive(true);
        else
            Log::error(std::string(kOwner) + ": levelButtons[" + std::to_string(i) +
                       "] has no child to mark it open");
    }
}

void LevelsController::SelectLevel(int32_t level) {
    // Stored before the routine starts, so the choice is in the preferences by the time the
    // gameplay scene loads.
    writePref(PrefKey::currentLevel, level);
    startRoutine(LOD());
}

Routine LevelsController::LOD() {
    if (Mainmenu* menu = Mainmenu::Instance())
        FieldCheck::setActive(menu->levelselection, false, "Mainmenu", "levelselection");
    else
        Log::error(std::string(kOwner) + ": no Mainmenu in the loaded scenes");
    // Without a CallAds instance both ad calls are skipped and the level still loads.
    if (CallAds* ads = CallAds::instance.get()) ads->showIntersitial();
    FieldCheck::setActive(loading, true, kOwner, "loading");
    if (CallAds* ads = CallAds::instance.get()) ads->showBottomLeftBanner();
    co_await wait(kLoadingSeconds);
    Time::setTimeScale(1);
    World::current().loadScene("Gameplay");
}

void LevelsController::registerClass(Registry& r) {
    r.addClass<LevelsController>("LevelsController")
        .field("levelButtons", &LevelsController::levelButtons)
        .field("levelButtonSprite", &LevelsController::levelButtonSprite)
        .field("levelsUnlockedGameplay", &LevelsController::levelsUnlockedGameplay)
        .field("loading", &LevelsController::loading)
        .op("SelectLevel", &LevelsController::SelectLevel)
        .loadsScene("Gameplay");
}

}  // namespace bl

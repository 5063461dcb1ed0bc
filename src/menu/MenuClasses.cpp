/*
 * Registers the menu classes by calling each one's own registerClass on the registry passed in.
 */
#include "menu/MenuClasses.h"
#include "engine/Registry.h"
#include "menu/CameraGarageController.h"
#include "menu/GarageDisplay.h"
#include "menu/LevelDoneMark.h"
#include "menu/LevelsController.h"
#include "menu/Mainmenu.h"
#include "menu/PlayerSelectionController.h"

namespace bl {

void registerMenuClasses(Registry& registry) {
    Mainmenu::registerClass(registry);
    CameraGarageController::registerClass(registry);
    // Besides its fields and operations, this one installs the garage's payout as
    // AdmobAdManager::payReward.
    PlayerSelectionController::registerClass(registry);
    GarageDisplay::registerClass(registry);
    LevelsController::registerClass(registry);
    LevelDoneMark::registerClass(registry);
}

}  // namespace bl

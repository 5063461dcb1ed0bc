#pragma once

#include <cstdint>
#include <string_view>

namespace bl {

// Every key the game keeps in the preference store, in one place. The per-vehicle owned flags
// are the garage's own texts (PlayerSelectionController::CarPrefName), not listed here.
namespace PrefKey {
// The balance of game money; any 32-bit value, negative too.
inline constexpr std::string_view money = "money";
// 0 until the main menu has started once on this install, then 1.
inline constexpr std::string_view firstTime = "GamePlayFirstTime";
// The highest level index that may be played (0: only the first level).
inline constexpr std::string_view unlockedLevel = "UnlockLevelGamePLay";
// The level the gameplay scene plays; 5 after the last level's next.
inline constexpr std::string_view currentLevel = "CurrentLevelGameplay";
// The vehicle last shown in the garage; written, never read back.
inline constexpr std::string_view currentPlayer = "CurrentPlayer";
// 0 music on, 1 music off; any other value applies neither.
inline constexpr std::string_view sound = "gamesound";
// Driving controls: 0 and 3 steering wheel, 1 and 2 touch buttons. The menu writes 0 / 1 and
// applies 2 / 3; a level writes 2 / 3 and applies 0 / 1.
inline constexpr std::string_view controlMode = "MobileControl";
// How well the 3D view is drawn, as the player chose it in the settings (QualityValue).
inline constexpr std::string_view quality = "GraphicsQuality";
}  // namespace PrefKey

namespace ControlModeValue {
inline constexpr int32_t menuSteering = 0;
inline constexpr int32_t menuTouch = 1;
inline constexpr int32_t levelTouch = 2;
inline constexpr int32_t levelSteering = 3;
}  // namespace ControlModeValue

// The graphics quality: automatic (picked from how fast this machine draws the first frames),
// or the player's fixed low, medium or high.
namespace QualityValue {
inline constexpr int32_t automatic = 0;
inline constexpr int32_t low = 1;
inline constexpr int32_t medium = 2;
inline constexpr int32_t high = 3;
}  // namespace QualityValue

// A stored graphics quality as a choice: a value out of range (written by hand, or by a later
// version of the game) is refused with an error line and read as automatic.
int32_t qualityChoice(int32_t stored);

// Reads a key of the current preference store (0 when absent).
int32_t readPref(std::string_view key);
void writePref(std::string_view key, int32_t value);

// Adds `delta` (negative to take) to "money", saturating at the 32-bit limits instead of
// wrapping round. The delta is 64-bit so that every movement, even taking a price of the lowest
// 32-bit value, goes through here exactly. Returns the new balance.
int32_t changeMoney(int64_t delta);

}  // namespace bl

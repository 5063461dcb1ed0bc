#pragma once

namespace bl {

class Registry;

// The menus' classes: main menu, garage and level selection.
void registerMenuClasses(Registry& registry);

}  // namespace bl

#pragma once

namespace bl {

class Registry;

// The start-up's classes: preference keys and the splash screen.
void registerStartupClasses(Registry& registry);

}  // namespace bl

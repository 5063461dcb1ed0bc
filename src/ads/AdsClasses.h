#pragma once

namespace bl {

class Registry;

// The ads' classes: the ad manager, banner slots and the consent start-up.
void registerAdsClasses(Registry& registry);

}  // namespace bl
